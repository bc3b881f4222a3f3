// Makes sure the dialogs' embedded pictures and help text are registered. The library is
// static, so its resource data is only linked in when something refers to it.
#pragma once

namespace lumora::dialogs {

void EnsureResources();

}  // namespace lumora::dialogs
