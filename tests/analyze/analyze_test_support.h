// What the tests of lumora-analyze share: the command run in-process with its streams, and saved
// games written into a folder of their own for each test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "tools/analyze/analyze.h"

namespace lumora::testing {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

inline Outcome analyze(std::vector<std::string> args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = runAnalyze(args, out, err, 12345);
    return {status, out.str(), err.str()};
}

inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Saved games written into a folder of their own for each test.
class AnalyzeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("lumora-analyze-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string file(const std::string& name, std::vector<int> bytes) {
        const std::filesystem::path path = dir_ / name;
        std::ofstream out(path, std::ios::binary);
        for (int b : bytes) out.put(static_cast<char>(b));
        return path.string();
    }
    // A game of (column, row, flag) stones with the human opening.
    std::string game(const std::string& name, std::initializer_list<std::array<int, 3>> stones,
                     int computerFirst = 0) {
        std::vector<int> bytes = {static_cast<int>(stones.size()), computerFirst};
        for (const auto& s : stones) bytes.insert(bytes.end(), s.begin(), s.end());
        return file(name, bytes);
    }

    // The person has won with five along the top row.
    std::string personsFive() {
        return game("five.wzq", {{1, 1, 1},
                                 {1, 2, 0},
                                 {2, 1, 1},
                                 {2, 2, 0},
                                 {3, 1, 1},
                                 {3, 2, 0},
                                 {4, 1, 1},
                                 {4, 2, 0},
                                 {5, 1, 1}});
    }

    std::filesystem::path dir_;
};

}  // namespace lumora::testing
