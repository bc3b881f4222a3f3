// The pbrain-lumora program itself, driven through pipes the way a tournament manager drives it:
// each reply must arrive before the next command is sent.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace {

class BrainProcess {
  public:
    explicit BrainProcess(std::vector<std::string> args) {
        int toChild[2];
        int fromChild[2];
        int errors[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0 || pipe(errors) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(toChild[0], 0);
            dup2(fromChild[1], 1);
            dup2(errors[1], 2);
            for (int fd :
                 {toChild[0], toChild[1], fromChild[0], fromChild[1], errors[0], errors[1]})
                close(fd);
            std::vector<char*> argv;
            std::string program = PBRAIN_PATH;
            argv.push_back(program.data());
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(toChild[0]);
        close(fromChild[1]);
        close(errors[1]);
        in_ = toChild[1];
        out_ = fromChild[0];
        err_ = errors[0];
        signal(SIGPIPE, SIG_IGN);
    }

    ~BrainProcess() {
        if (in_ >= 0) close(in_);
        if (out_ >= 0) close(out_);
        if (err_ >= 0) close(err_);
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    bool started() const { return pid_ > 0; }

    void send(const std::string& bytes) {
        ASSERT_EQ(write(in_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // One reply line without its LF; empty when none comes within the guard time (the brain
    // never blocks on input that is already complete, so the guard only stops a hung test).
    std::string readLine() {
        std::string line;
        while (true) {
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, 20000) <= 0) return line;
            char c;
            if (read(out_, &c, 1) != 1) return line;
            if (c == '\n') return line;
            line.push_back(c);
        }
    }

    std::string readAll(int fd) {
        std::string text;
        char buffer[256];
        ssize_t n;
        while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, n);
        return text;
    }

    // Closes the input and returns the exit status, with everything else written to stdout and
    // stderr.
    int finish(std::string& rest, std::string& errors) {
        close(in_);
        in_ = -1;
        rest = readAll(out_);
        errors = readAll(err_);
        int status = 0;
        waitpid(pid_, &status, 0);
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    int err_ = -1;
    bool reaped_ = false;
};

TEST(BrainProgram, RepliesEachCommandAtOnceAndEndsWithZero) {
    BrainProcess brain({"--level", "1", "--seed", "5"});
    ASSERT_TRUE(brain.started());
    // A bare CR ends the line: the brain must not wait for an LF that never comes.
    brain.send("START 15\r");
    EXPECT_EQ(brain.readLine(), "OK");
    brain.send("\nBEGIN\r\n");
    EXPECT_EQ(brain.readLine(), "7,7");
    brain.send("TURN 7,7\n");
    EXPECT_EQ(brain.readLine(), "ERROR cell already taken");
    brain.send("TURN 8,8\n");
    const std::string move = brain.readLine();
    EXPECT_NE(move.find(','), std::string::npos) << move;
    brain.send("END\nABOUT\n");
    std::string rest, errors;
    EXPECT_EQ(brain.finish(rest, errors), 0);
    EXPECT_EQ(rest, "");
}

// Managers start brains without options: they get the master level.
TEST(BrainProgram, EndOfInputEndsQuietlyAndTheDefaultIsMaster) {
    BrainProcess brain({});
    brain.send("ABOUT\n");
    std::string rest, errors;
    EXPECT_EQ(brain.finish(rest, errors), 0);
    EXPECT_EQ(rest.rfind("name=\"Lumora-master\"", 0), 0u) << rest;
}

TEST(BrainProgram, MasterLevelByNameWithEitherEvaluation) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--level", "master"},
          std::vector<std::string>{"--level", "master", "--eval", "hand"},
          std::vector<std::string>{"--eval", "learned"}}) {
        BrainProcess brain(args);
        brain.send("START 15\nBEGIN\nABOUT\n");
        std::string rest, errors;
        EXPECT_EQ(brain.finish(rest, errors), 0) << args.back();
        EXPECT_NE(rest.find("OK\n7,7\nname=\"Lumora-master\""), std::string::npos) << rest;
    }
}

TEST(BrainProgram, BadOptionsAreRefused) {
    const std::vector<std::vector<std::string>> cases = {
        {"--level", "3"},  {"--level"},           {"--seed", "x"},      {"--depth", "5"},
        {"--level", "-1"}, {"--level", "Master"}, {"--eval", "neural"}, {"--eval"}};
    for (const auto& args : cases) {
        BrainProcess brain(args);
        std::string rest, errors;
        EXPECT_EQ(brain.finish(rest, errors), 2) << args[0];
        EXPECT_NE(errors.find("usage: pbrain-lumora"), std::string::npos) << errors;
        EXPECT_EQ(rest, "");
    }
}

// --help and --version answer and end; a person who starts the brain in a terminal is told what
// to type, on standard error, while a manager's pipe hears nothing of it.
TEST(BrainProgram, HelpVersionAndAWordForAPersonAtATerminal) {
    using lumora::testing::runProgram;
    const lumora::testing::ProgramRun help = runProgram(PBRAIN_PATH, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: pbrain-lumora", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos);
    EXPECT_EQ(help.err, "");

    const lumora::testing::ProgramRun version = runProgram(PBRAIN_PATH, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "pbrain-lumora (Lumora) " LUMORA_VERSION "\n");
    EXPECT_EQ(version.err, "");

    lumora::testing::ProgramInput typed;
    typed.terminal = true;
    typed.bytes = "START 15\nEND\n";
    const lumora::testing::ProgramRun person = runProgram(PBRAIN_PATH, {"--level", "1"}, typed);
    EXPECT_EQ(person.status, 0);
    EXPECT_EQ(person.out, "OK\n");
    EXPECT_EQ(std::count(person.err.begin(), person.err.end(), '\n'), 1) << person.err;
    for (const char* words : {"Gomocup", "START 15", "BEGIN", "END"})
        EXPECT_NE(person.err.find(words), std::string::npos) << words;

    lumora::testing::ProgramInput piped;
    piped.bytes = "START 15\nEND\n";
    const lumora::testing::ProgramRun manager = runProgram(PBRAIN_PATH, {"--level", "1"}, piped);
    EXPECT_EQ(manager.status, 0);
    EXPECT_EQ(manager.out, "OK\n");
    EXPECT_EQ(manager.err, "");
}

TEST(BrainProgram, SameSeedSameGame) {
    std::string games[2];
    for (std::string& game : games) {
        BrainProcess brain({"--level", "5", "--seed", "99"});
        brain.send("BOARD\n7,7,2\n8,8,1\n8,7,2\n6,7,2\n9,9,1\nDONE\nTURN 0,14\nTURN 14,0\nEND\n");
        std::string errors;
        EXPECT_EQ(brain.finish(game, errors), 0);
    }
    EXPECT_EQ(games[0], games[1]);
    EXPECT_EQ(std::count(games[0].begin(), games[0].end(), '\n'), 3) << games[0];
}

}  // namespace
