// Runs a built program as a person or a script would: arguments, environment, standard input
// (bytes through a pipe, or a terminal), and what it writes and returns. POSIX only.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lumora::testing {

struct ProgramRun {
    int status = -1;  // the exit status; -1 when it did not exit by itself
    std::string out;
    std::string err;
};

struct ProgramInput {
    std::string bytes;      // written to its standard input, which is then closed
    bool terminal = false;  // standard input is a terminal (the bytes are typed into it)
    // Variables set (a value) or removed (none) for the program.
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;
    // A file its standard output goes to (say /dev/full) in place of ProgramRun::out.
    std::string outFile;
};

inline ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                             const ProgramInput& input = {}) {
    ProgramRun run;
    int out[2], err[2], in[2] = {-1, -1};
    int terminal = -1;
    if (pipe(out) != 0 || pipe(err) != 0) return run;
    if (input.terminal) {
        terminal = posix_openpt(O_RDWR | O_NOCTTY);
        if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) return run;
    } else if (pipe(in) != 0) {
        return run;
    }
    std::string terminalName = input.terminal ? ptsname(terminal) : "";
    signal(SIGPIPE, SIG_IGN);
    const pid_t pid = fork();
    if (pid == 0) {
        if (input.terminal) {
            setsid();
            const int typed = open(terminalName.c_str(), O_RDWR);
            dup2(typed, 0);
            close(typed);
            close(terminal);
        } else {
            dup2(in[0], 0);
            close(in[0]);
            close(in[1]);
        }
        if (input.outFile.empty()) {
            dup2(out[1], 1);
        } else {
            const int file = open(input.outFile.c_str(), O_WRONLY);
            dup2(file, 1);
            close(file);
        }
        dup2(err[1], 2);
        for (int fd : {out[0], out[1], err[0], err[1]}) close(fd);
        for (const auto& [name, value] : input.environment) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::vector<std::string> words = {program};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    if (input.terminal) {
        // In a terminal a line is read when its Enter comes; the typed bytes echo back unread.
        if (!input.bytes.empty()) (void)!write(terminal, input.bytes.data(), input.bytes.size());
    } else {
        close(in[0]);
        if (!input.bytes.empty()) (void)!write(in[1], input.bytes.data(), input.bytes.size());
        close(in[1]);
    }
    // Both streams at once, so that neither fills its pipe while the other is read; the guard
    // time only stops a program that hangs.
    pollfd streams[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* texts[2] = {&run.out, &run.err};
    int open = 2;
    while (open > 0 && poll(streams, 2, 30000) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (streams[i].fd < 0 || streams[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t n = read(streams[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                texts[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                close(streams[i].fd);
                streams[i].fd = -1;
                --open;
            }
        }
    }
    if (open > 0) kill(pid, SIGKILL);
    for (const pollfd& stream : streams)
        if (stream.fd >= 0) close(stream.fd);
    int status = 0;
    waitpid(pid, &status, 0);
    if (terminal >= 0) close(terminal);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace lumora::testing
