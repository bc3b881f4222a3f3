// The desktop program's command line, run as a person runs it: --help and --version answer in
// Chinese and end, without needing a screen; any other option is refused with the usage; Qt's
// own options are Qt's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace lumora::testing {
namespace {

ProgramRun lumora(const std::vector<std::string>& args, ProgramInput input = {}) {
    if (input.environment.empty()) input.environment = {{"QT_QPA_PLATFORM", "offscreen"}};
    return runProgram(LUMORA_PROGRAM, args, input);
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(LumoraCommandLine, HelpAndVersionAnswerAndEnd) {
    // Where no screen can be reached too: a terminal over ssh, a packaging script.
    ProgramInput noScreen;
    noScreen.environment = {
        {"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};
    for (const ProgramInput& input : {ProgramInput{}, noScreen}) {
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
    ProgramInput full;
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
        {"--bogus"}, {"-h"}, {"-"}, {"对局.wzq", "--hlep"}, {"-platform", "offscreen", "-x"}};
    for (const auto& args : cases) {
        const ProgramRun run = lumora(args);
        SCOPED_TRACE(args.back());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // After whatever Qt itself may have said.
        EXPECT_TRUE(contains(run.err, "lumora: 未知的选项 " + args.back() + "\n用法: lumora"))
            << run.err;
    }
}

// Qt takes its options (and their values) first, in either spelling; what remains is judged.
TEST(LumoraCommandLine, QtsOwnOptionsAreLeftToQt) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-platform", "offscreen", "--help"},
          {"--platform", "offscreen", "--version"},
          {"-style", "fusion", "--version"}}) {
        SCOPED_TRACE(args.front());
        EXPECT_EQ(lumora(args).status, 0);
    }
}

}  // namespace
}  // namespace lumora::testing
