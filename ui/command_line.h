// The desktop program's command line: a saved game to open, or a request for the usage or the
// version.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdio>
#include <optional>

namespace lumora::ui {

struct CommandLine {
    enum class Request { Play, Help, Version, BadOption };
    Request request = Request::Play;
    // Play: the saved game to open at start-up (a path, or a file: URL made a path); empty for
    // none.
    QString startFile;
    // BadOption: the argument that was refused.
    QString badOption;
};

// Reads the arguments, the program's name first. The first option decides: --help, --version, or
// any other argument that starts with "-", a bad option; "--" makes every argument after it a file
// name. Without one, the first file is the saved game; the files after it are ignored (a file
// manager may pass several).
CommandLine readCommandLine(const QStringList& arguments);
// The same for the raw argv, before the QApplication exists: Qt's own options are set aside first
// (withoutQtOptions), so the answer needs no screen.
CommandLine readCommandLine(int argc, char** argv);

// The arguments less Qt's own options and their values, as QApplication takes them out: -platform,
// -style, -qwindowgeometry and the others of Qt's core, GUI and widgets, with one dash or two,
// wherever they stand ("--" means nothing to Qt). Those of the X11 platform (-display, -geometry,
// -name, ...) are set aside whatever the platform; where the platform leaves one, it is still
// there for the judgement after the QApplication is made.
QStringList withoutQtOptions(const QStringList& arguments);

// The usage and the version, in Chinese, each ending in a newline.
QString usageText();
QString versionText();

// Prints what a request other than Play asks for: the usage or the version on `out`, or the bad
// option and the usage on `err`. Returns the exit status (0; 1 when `out` cannot take it all, said
// on `err`; 2 for a bad option); nothing for Play.
std::optional<int> answerRequest(const CommandLine& commandLine, std::FILE* out, std::FILE* err);

}  // namespace lumora::ui
