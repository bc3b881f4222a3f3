// The pbrain-lumora program itself, driven through pipes the way a tournament manager drives it:
// each reply must arrive before the next command is sent.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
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

    // Sends the lines of one command (ending in an LF) and returns its reply, as a manager waits
    // for it before the next command.
    std::string ask(const std::string& command) {
        send(command);
        return readLine();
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
        closeInput();
        rest = readAll(out_);
        errors = readAll(err_);
        return reap();
    }

    void closeInput() {
        close(in_);
        in_ = -1;
    }

    // The exit status once the brain has closed its output by itself, with what it wrote until
    // then; -1 when it has not within `guardMs` (it is then killed).
    int exitWithin(int guardMs, std::string& rest) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(guardMs);
        while (true) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p{out_, POLLIN, 0};
            if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) {
                kill(pid_, SIGKILL);
                reap();
                return -1;
            }
            char buffer[256];
            const ssize_t n = read(out_, buffer, sizeof buffer);
            if (n <= 0) break;
            rest.append(buffer, static_cast<std::size_t>(n));
        }
        return reap();
    }

  private:
    int reap() {
        int status = 0;
        waitpid(pid_, &status, 0);
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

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

// A manager may send END while the brain thinks, and then wants it gone at once; a manager that
// closes the pipe mid-think, the same. The search under way still answers, from what it found so
// far, and a command that came after the request (which a manager does not send) waits for that
// answer. These searches would go on for minutes; the guard only stops a test that hangs.
TEST(BrainProgram, EndOrTheEndOfInputStopsTheSearchUnderWay) {
    for (const bool end : {true, false}) {
        SCOPED_TRACE(end ? "END" : "end of input");
        BrainProcess brain({"--level", "master", "--seed", "3"});
        brain.send("START 15\n");
        ASSERT_EQ(brain.readLine(), "OK");
        brain.send("INFO timeout_turn 600000\nTURN 7,7\nABOUT\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // well into the search
        if (end)
            brain.send("END\n");
        else
            brain.closeInput();
        std::string rest;
        EXPECT_EQ(brain.exitWithin(10000, rest), 0) << rest;
        const std::size_t about = rest.find("\nname=\"Lumora-master\"");
        ASSERT_NE(about, std::string::npos) << rest;
        const std::string move = rest.substr(0, about);
        EXPECT_NE(move.find(','), std::string::npos) << rest;
        EXPECT_EQ(std::count(rest.begin(), rest.end(), '\n'), 2) << rest;
    }
}

// A memory limit below what the program needs gets a MESSAGE with the least it needs, as the
// program measures itself; the brain plays on all the same.
TEST(BrainProgram, SaysWhenMaxMemoryIsBelowWhatItNeeds) {
    for (const char* level : {"master", "1"}) {
        SCOPED_TRACE(level);
        BrainProcess brain({"--level", level, "--seed", "1"});
        EXPECT_EQ(brain.ask("START 15\nINFO max_memory 1000\nINFO timeout_turn 50\n"), "OK");
        const std::string message = brain.ask("TURN 7,7\n");
        const std::string start = "MESSAGE max_memory 1000 is less than the ";
        ASSERT_EQ(message.rfind(start, 0), 0u) << message;
        const std::size_t bytes = std::stoul(message.substr(start.size()));
        EXPECT_GT(bytes, std::size_t{1} << 20) << message;
        EXPECT_LT(bytes, std::size_t{1} << 30) << message;
        EXPECT_NE(brain.readLine().find(','), std::string::npos);
        EXPECT_NE(brain.ask("TURN 0,14\n").find(','), std::string::npos) << "said only once";
        std::string rest, errors;
        EXPECT_EQ(brain.finish(rest, errors), 0);
    }
}

// Managers start brains without options: they get the master level.
TEST(BrainProgram, EndOfInputEndsQuietlyAndTheDefaultIsMaster) {
    BrainProcess brain({});
    brain.send("ABOUT\n");
    std::string rest, errors;
    EXPECT_EQ(brain.finish(rest, errors), 0);
    EXPECT_EQ(rest.rfind("name=\"Lumora-master\"", 0), 0u) << rest;
}

TEST(BrainProgram, MasterLevelByNameWithEachEvaluation) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--level", "master"},
          std::vector<std::string>{"--level", "master", "--eval", "hand"},
          std::vector<std::string>{"--level", "master", "--strength", "30"},
          std::vector<std::string>{"--eval", "features"},
          std::vector<std::string>{"--eval", "learned"}}) {
        BrainProcess brain(args);
        EXPECT_EQ(brain.ask("START 15\n"), "OK");
        EXPECT_EQ(brain.ask("BEGIN\n"), "7,7");
        EXPECT_EQ(brain.ask("ABOUT\n").rfind("name=\"Lumora-master\"", 0), 0u);
        std::string rest, errors;
        EXPECT_EQ(brain.finish(rest, errors), 0) << args.back();
        EXPECT_EQ(rest, "");
    }
}

TEST(BrainProgram, BadOptionsAreRefused) {
    const std::vector<std::vector<std::string>> cases = {
        {"--level", "3"},      {"--level"},           {"--seed", "x"},      {"--depth", "5"},
        {"--level", "-1"},     {"--level", "Master"}, {"--eval", "neural"}, {"--eval"},
        {"--strength", "101"}, {"--strength", "-1"},  {"--strength", "x"},  {"--strength"}};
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
        for (const char* command :
             {"BOARD\n7,7,2\n8,8,1\n8,7,2\n6,7,2\n9,9,1\nDONE\n", "TURN 0,14\n", "TURN 14,0\n"})
            game += brain.ask(command) + "\n";
        brain.send("END\n");
        std::string rest, errors;
        EXPECT_EQ(brain.finish(rest, errors), 0);
        EXPECT_EQ(rest, "");
    }
    EXPECT_EQ(games[0], games[1]);
    EXPECT_EQ(std::count(games[0].begin(), games[0].end(), ','), 3) << games[0];
}

}  // namespace
