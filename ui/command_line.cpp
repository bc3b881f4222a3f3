#include "ui/command_line.h"

#include <QUrl>
#include <cerrno>
#include <cstring>

#include "lumora/version.h"
#include "ui/file_names.h"

namespace lumora::ui {

namespace {

// What one of Qt's options takes after its name.
enum class QtValue {
    None,         // nothing: a switch
    Next,         // the next argument, when there is one; the option goes either way
    NextIfThere,  // the next argument; with none after it, Qt leaves the option where it stands
};

struct QtOption {
    const char* name;  // with one dash
    QtValue value;
    bool joined = false;  // also as -name=value, in one argument
};

// Qt 6's options, as QCoreApplication, QGuiApplication, QApplication and the X11 platform take them
// out of the arguments.
constexpr QtOption QtOptions[] = {
    {"-platform", QtValue::Next},
    {"-platformpluginpath", QtValue::Next},
    {"-platformtheme", QtValue::Next},
    {"-plugin", QtValue::Next},
    {"-qwindowgeometry", QtValue::Next},
    {"-qwindowtitle", QtValue::Next},
    {"-qwindowicon", QtValue::Next},
    {"-session", QtValue::NextIfThere},
    {"-style", QtValue::NextIfThere, true},
    {"-stylesheet", QtValue::NextIfThere, true},
    {"-qmljsdebugger", QtValue::NextIfThere, true},
    {"-reverse", QtValue::None},
    {"-testability", QtValue::None},
    {"-widgetcount", QtValue::None},
    {"-qdevel", QtValue::None},
    {"-qdebug", QtValue::None},
    // The X11 platform's; Qt takes -geometry, -title and -icon only while X11 is the platform.
    {"-display", QtValue::NextIfThere},
    {"-name", QtValue::NextIfThere},
    {"-visual", QtValue::NextIfThere},
    {"-geometry", QtValue::Next},
    {"-title", QtValue::Next},
    {"-icon", QtValue::Next},
    {"-nograb", QtValue::None},
    {"-dograb", QtValue::None},
};

// The path a file: URL names, with the bytes its escapes give ("%FF" is the byte 0xff, whatever
// the name's encoding); bytes beyond ASCII written unescaped count as escaped.
QString localFileOf(const QString& url) {
    QByteArray escaped;
    for (const char c : pathBytes(url)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            escaped += c;
        else
            escaped += '%' + QByteArray::number(byte, 16).toUpper();
    }
    const QUrl parsed(QString::fromLatin1(escaped));
    if (!parsed.isLocalFile() || !parsed.host().isEmpty()) return parsed.toLocalFile();
    return pathFromBytes(
        QByteArray::fromPercentEncoding(parsed.path(QUrl::FullyEncoded).toLatin1()).toStdString());
}

}  // namespace

CommandLine readCommandLine(const QStringList& arguments) {
    CommandLine line;
    bool filesOnly = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (!filesOnly && argument == QStringLiteral("--")) {
            filesOnly = true;
            continue;
        }
        if (!filesOnly && argument.startsWith(u'-')) {
            if (argument == QStringLiteral("--help"))
                line.request = CommandLine::Request::Help;
            else if (argument == QStringLiteral("--version"))
                line.request = CommandLine::Request::Version;
            else {
                line.request = CommandLine::Request::BadOption;
                line.badOption = argument;
            }
            return line;
        }
        // The first file is the game to open; an empty argument names nothing.
        if (!line.startFile.isEmpty() || argument.isEmpty()) continue;
        line.startFile =
            argument.startsWith(QStringLiteral("file:")) ? localFileOf(argument) : argument;
    }
    return line;
}

CommandLine readCommandLine(int argc, char** argv) {
    QStringList arguments;
    // Every name's bytes are kept, UTF-8 or not (see file_names.h).
    for (int i = 0; i < argc; ++i) arguments.append(pathFromBytes(argv[i]));
    return readCommandLine(withoutQtOptions(arguments));
}

QStringList withoutQtOptions(const QStringList& arguments) {
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // Qt reads --name as -name.
        const QString name = argument.startsWith(QStringLiteral("--")) ? argument.mid(1) : argument;
        const QtOption* option = nullptr;
        for (const QtOption& qt : QtOptions) {
            const QLatin1String qtName(qt.name);
            if (name == qtName || (qt.joined && name.startsWith(qtName + u'='))) {
                option = &qt;
                break;
            }
        }
        if (i == 0 || option == nullptr) {
            kept.append(argument);
            continue;
        }
        if (name.contains(u'=') || option->value == QtValue::None) continue;
        if (option->value == QtValue::NextIfThere && i + 1 == arguments.size())
            kept.append(argument);
        else
            ++i;  // its value
    }
    return kept;
}

QString usageText() {
    return QStringLiteral(
        "用法: lumora [棋谱文件.wzq]\n"
        "      lumora --help | --version\n"
        "\n"
        "Lumora 五子棋: 在窗口中与电脑下五子棋(15 × 15 的棋盘,恰好五子连珠者胜,长连判负)。\n"
        "给出一个棋谱文件(.wzq,也可以是 file:// 网址)时,程序启动后立即打开这局棋。\n"
        "\n"
        "选项:\n"
        "  --help      显示本说明并退出\n"
        "  --version   显示版本并退出\n"
        "  --          其后的参数都是文件名,即使以 - 开头\n"
        "其他以 - 开头的参数都是错误。Qt 的通用选项(例如 -platform、-style)先由 Qt 处理。\n");
}

QString versionText() {
    return QStringLiteral("Lumora 五子棋 ") + QString::fromLatin1(Version.data(), Version.size()) +
           u'\n';
}

std::optional<int> answerRequest(const CommandLine& commandLine, std::FILE* out, std::FILE* err) {
    QString answer;
    switch (commandLine.request) {
        case CommandLine::Request::Play:
            return std::nullopt;
        case CommandLine::Request::Help:
            answer = usageText();
            break;
        case CommandLine::Request::Version:
            answer = versionText();
            break;
        case CommandLine::Request::BadOption: {
            const QString problem =
                QStringLiteral("lumora: 未知的选项 %1\n").arg(commandLine.badOption) + usageText();
            std::fputs(problem.toUtf8().constData(), err);
            return 2;
        }
    }
    // An answer that never reached its reader (a full disk, a closed output) is no success.
    errno = 0;
    if (std::fputs(answer.toUtf8().constData(), out) >= 0 && std::fflush(out) == 0) return 0;
    const int reason = errno;
    std::fputs("lumora: 无法写入标准输出", err);
    if (reason != 0) std::fprintf(err, ": %s", std::strerror(reason));
    std::fputs("\n", err);
    return 1;
}

}  // namespace lumora::ui
