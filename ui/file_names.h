// File names between Qt and the game. The game opens and saves a path as the bytes the system
// knows the file by; Qt holds a name as text, and Qt 6 on Linux decodes every name as UTF-8
// (QFile::decodeName included), each byte that is no part of a well-formed character becoming
// U+FFFD, so a name that is not UTF-8 (written under an older locale, copied from another
// system's disk) has no QString that QFile::encodeName or toStdString turns back into its bytes:
// "bad\xff\xfename.wzq" came back as a file that does not exist. These keep every name's bytes.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace lumora::ui {

// The name of `bytes` as text: well-formed UTF-8 decoded as Qt decodes it, and each other byte
// (0x80 to 0xff) as the lone surrogate U+DC00 + byte, which no decoded name holds (as Python's
// "surrogateescape" does). pathBytes gives the bytes back for every name.
QString pathFromBytes(std::string_view bytes);

// The bytes of a name: its text in UTF-8, each lone surrogate U+DC80..U+DCFF the byte it stands
// for. Any other lone surrogate, which no name holds, is written as U+FFFD.
std::string pathBytes(const QString& path);

// The name as a person reads it: each byte kept by pathFromBytes shown as U+FFFD.
QString shownPath(const QString& path);

}  // namespace lumora::ui
