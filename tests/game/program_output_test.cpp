// Both command-line programs end with a failure when their output cannot be written: a reply, an
// analysis, the usage or the version that never reached its reader is no success.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct Outcome {
    int status;
    std::string err;
};

// Runs a shell command with standard output on /dev/full; catches standard error.
Outcome withFullOutput(const std::string& command) {
    FILE* pipe = ::popen((command + " 2>&1 >/dev/full").c_str(), "r");
    Outcome run{-1, ""};
    if (pipe == nullptr) return run;
    char buffer[256];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        run.err.append(buffer, n);
    run.status = ::pclose(pipe);
    return run;
}

// The one line that says so, with the system's reason where the last write met the fault.
bool saysItCannotWrite(const std::string& err, const std::string& program) {
    const std::string line = program + ": cannot write standard output";
    return err == line + "\n" || err == line + ": No space left on device\n";
}

TEST(ProgramOutput, AnalyzeFailsWhenItsOutputCannotBeWritten) {
    const Outcome run = withFullOutput(std::string("'") + LUMORA_ANALYZE_PROGRAM + "' --result '" +
                                       LUMORA_TEST_DATA + "/sample.wzq'");
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 2);
    EXPECT_TRUE(saysItCannotWrite(run.err, "lumora-analyze")) << run.err;
}

TEST(ProgramOutput, TheUsageAndTheVersionFailWhenTheyCannotBeWritten) {
    const struct {
        const char* program;
        const char* name;
        int status;
    } programs[] = {{LUMORA_ANALYZE_PROGRAM, "lumora-analyze", 2},
                    {LUMORA_PBRAIN_PROGRAM, "pbrain-lumora", 1}};
    for (const auto& p : programs) {
        for (const char* option : {"--help", "--version"}) {
            SCOPED_TRACE(std::string(p.name) + " " + option);
            const Outcome run = withFullOutput(std::string("'") + p.program + "' " + option);
            ASSERT_TRUE(WIFEXITED(run.status));
            EXPECT_EQ(WEXITSTATUS(run.status), p.status);
            EXPECT_TRUE(saysItCannotWrite(run.err, p.name)) << run.err;
        }
    }
}

TEST(ProgramOutput, BrainFailsWhenItsRepliesCannotBeWritten) {
    for (const char* input : {"START 15\\nBEGIN\\nEND\\n", "START 15\\n"}) {
        SCOPED_TRACE(input);
        const Outcome run = withFullOutput(std::string("printf '") + input + "' | '" +
                                           LUMORA_PBRAIN_PROGRAM + "' --level 1 --seed 1");
        ASSERT_TRUE(WIFEXITED(run.status));
        EXPECT_EQ(WEXITSTATUS(run.status), 1);
        EXPECT_TRUE(saysItCannotWrite(run.err, "pbrain-lumora")) << run.err;
    }
}

}  // namespace
