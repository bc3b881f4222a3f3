// The desktop program's command line, run as a person runs it: --help and --version answer in
// Chinese and end, and any other option is refused with the usage, all without needing a screen;
// Qt's own options are Qt's.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QStringList>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "ui/command_line.h"

namespace lumora::testing {
namespace {

ProgramRun lumora(const std::vector<std::string>& args, ProgramInput input = {}) {
    if (input.environment.empty()) input.environment = {{"QT_QPA_PLATFORM", "offscreen"}};
    return runProgram(LUMORA_PROGRAM, args, input);
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Where no screen can be reached: a terminal over ssh, a packaging script. Qt would abort there.
ProgramInput noScreen() {
    ProgramInput input;
    input.environment = {
        {"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};
    return input;
}

TEST(LumoraCommandLine, HelpAndVersionAnswerAndEnd) {
    for (const ProgramInput& input : {ProgramInput{}, noScreen()}) {
        const ProgramRun help = lumora({"--help"}, input);
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.out.rfind("用法: lumora [棋谱文件.wzq]\n", 0), 0u) << help.out;
        for (const char* part : {"--help", "--version", "file://", "显示版本并退出"})
            EXPECT_TRUE(contains(help.out, part)) << part;
        EXPECT_EQ(help.err, "");

        const ProgramRun version = lumora({"--version"}, input);
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.out, "Lumora 五子棋 " LUMORA_VERSION "\n");
        EXPECT_EQ(version.err, "");
    }
}

// As GNU programs do: an answer that could not be written is a failure, said in one line.
TEST(LumoraCommandLine, AnAnswerThatCannotBeWrittenFails) {
    ProgramInput full = noScreen();
    full.outFile = "/dev/full";
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        const ProgramRun run = lumora({option}, full);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err.rfind("lumora: 无法写入标准输出: ", 0), 0u) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
}

TEST(LumoraCommandLine, AnyOtherOptionIsRefusedWithTheUsage) {
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"-h"},
        {"-"},
        {"对局.wzq", "--hlep"},
        {"-platform", "offscreen", "-x"},
        {"-style", "fusion", "--qwindowtitle", "Lumora", "-reverse", "--bogus"},
        {"-display", ":65000", "-geometry", "10x10", "--help=all"}};
    for (const ProgramInput& input : {ProgramInput{}, noScreen()}) {
        for (const auto& args : cases) {
            SCOPED_TRACE(args.back());
            const ProgramRun run = lumora(args, input);
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err,
                      "lumora: 未知的选项 " + args.back() + "\n" + ui::usageText().toStdString());
        }
    }
}

// Qt's options (and their values) are set aside, in either spelling, before ours are judged.
TEST(LumoraCommandLine, QtsOwnOptionsAreLeftToQt) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-platform", "offscreen", "--help"},
          {"--platform", "offscreen", "--version"},
          {"-style", "fusion", "--version"},
          {"-style=fusion", "-reverse", "-qwindowgeometry", "605x425+5+5", "--version"},
          {"-display", ":65000", "-name", "lumora", "--title", "Lumora", "--version"}}) {
        SCOPED_TRACE(args.front());
        for (const ProgramInput& input : {ProgramInput{}, noScreen()})
            EXPECT_EQ(lumora(args, input).status, 0);
    }
}

// What QApplication leaves of the arguments (the program's name first) on the offscreen
// platform, found in a child process (there is one QApplication a process).
QStringList leftByQt(const QStringList& arguments) {
    int channel[2];
    if (pipe(channel) != 0) return {QStringLiteral("(no pipe)")};
    const pid_t pid = fork();
    if (pid == 0) {
        close(channel[0]);
        const int quiet = open("/dev/null", O_WRONLY);  // for Qt's remarks on the values given
        dup2(quiet, 2);
        close(quiet);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        std::vector<QByteArray> words;
        for (const QString& argument : arguments) words.push_back(argument.toLocal8Bit());
        std::vector<char*> argv;
        for (QByteArray& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        int argc = static_cast<int>(words.size());
        QByteArray left;
        {
            QApplication application(argc, argv.data());
            left = QCoreApplication::arguments().join(u'\n').toLocal8Bit();
        }
        const bool written = write(channel[1], left.constData(), left.size()) == left.size();
        _exit(written ? 0 : 1);
    }
    close(channel[1]);
    QByteArray left;
    char buffer[1024];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        left.append(buffer, static_cast<qsizetype>(n));
    close(channel[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {QStringLiteral("(Qt failed)")};
    return QString::fromLocal8Bit(left).split(u'\n');
}

// The options set aside before Qt starts are those Qt takes, with their values, and no others;
// the X11 platform's are set aside on any platform (the judgement after Qt still sees them where
// Qt leaves them).
TEST(LumoraCommandLine, QtsOptionsAreSetAsideAsQtTakesThem) {
    const struct {
        QStringList arguments;  // after the program's name
        QStringList leftByQt;
        QStringList leftByUs;
    } cases[] = {
        {{"-platform", "offscreen", "a.wzq"}, {"a.wzq"}, {"a.wzq"}},
        {{"--platform", "offscreen", "--platformtheme", "none", "-platformpluginpath", "/none",
          "-plugin", "none", "--version"},
         {"--version"},
         {"--version"}},
        {{"-style", "fusion", "-style=windows", "--style=fusion", "-stylesheet", "none.qss",
          "--stylesheet=none.qss", "a.wzq"},
         {"a.wzq"},
         {"a.wzq"}},
        {{"-qwindowgeometry", "605x425", "-qwindowtitle", "Lumora", "--qwindowicon", "none",
          "-session", "one_two", "-qmljsdebugger=port:1", "-qmljsdebugger", "port:2", "-"},
         {"-"},
         {"-"}},
        {{"-reverse", "--widgetcount", "-qdebug", "-qdevel", "-testability", "--"}, {"--"}, {"--"}},
        // Qt knows nothing of "--" and takes what follows it all the same.
        {{"--", "-style", "fusion", "-x"}, {"--", "-x"}, {"--", "-x"}},
        // Without a value some stay, others go.
        {{"a.wzq", "-style"}, {"a.wzq", "-style"}, {"a.wzq", "-style"}},
        {{"a.wzq", "-session"}, {"a.wzq", "-session"}, {"a.wzq", "-session"}},
        {{"a.wzq", "-platformtheme"}, {"a.wzq"}, {"a.wzq"}},
        // Not Qt's.
        {{"-reverse=1", "-platform=offscreen", "---style", "x", "-Style"},
         {"-reverse=1", "-platform=offscreen", "---style", "x", "-Style"},
         {"-reverse=1", "-platform=offscreen", "---style", "x", "-Style"}},
        // The X11 platform's.
        {{"-display", ":0", "--name", "lumora", "-visual", "33", "-nograb", "-dograb", "a.wzq"},
         {"-display", ":0", "--name", "lumora", "-visual", "33", "-nograb", "-dograb", "a.wzq"},
         {"a.wzq"}},
        {{"-geometry", "10x10", "-title", "Lumora", "-icon", "none", "a.wzq"},
         {"-geometry", "10x10", "-title", "Lumora", "-icon", "none", "a.wzq"},
         {"a.wzq"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const QStringList arguments = QStringList{"lumora"} + c.arguments;
        EXPECT_EQ(leftByQt(arguments), QStringList{"lumora"} + c.leftByQt);
        EXPECT_EQ(ui::withoutQtOptions(arguments), QStringList{"lumora"} + c.leftByUs);
    }
}

}  // namespace
}  // namespace lumora::testing
