// Pieces of a file quoted in a record format's message, made safe to show: whatever the bytes
// are, the error box gets printable text of a bounded length.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lumora::records {

// A piece of a file quoted in a format's message: at most `limit` bytes, printable ASCII kept
// and every other byte shown as '?', so that no broken or invisible character reaches the box;
// "..." marks a piece cut short.
std::string shownFragment(std::string_view text, std::size_t limit = 16);

// The same for a name that is shown as text (a rule a record names): well-formed UTF-8 beyond
// ASCII is kept as well, whole characters only, up to `limit` bytes; a control character or a
// byte that is no part of a well-formed character is shown as '?'.
std::string shownText(std::string_view text, std::size_t limit = 40);

}  // namespace lumora::records
