// The text the error box shows for a failure, in the main window and the review alike.
#pragma once

#include <QString>

namespace lumora::ui {

// The failure's message, with a full stop appended when its last character sorts after ".". An
// ASCII full stop, and none after a message that ends in a character sorting before it (a space,
// "-", ...): the error texts people know, which the widget and end-to-end tests compare byte for
// byte, are made this way.
inline QString errorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back() > QChar(u'.')) return message + u'.';
    return message;
}

}  // namespace lumora::ui
