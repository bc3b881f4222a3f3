// Reading the command-line programs' arguments: whole numbers and the option reader of the
// benchmarks, its values and its first fault.
#include "tools/common/command_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumora {
namespace {

TEST(ParseWholeNumber, TakesDigitsInRangeOnly) {
    const struct {
        const char* text;
        std::uint64_t least, most;
        std::optional<std::uint64_t> read;
    } cases[] = {
        {"42", 0, 100, 42},
        {"007", 0, 100, 7},
        {"0", 1, 100, std::nullopt},
        {"101", 0, 100, std::nullopt},
        {"", 0, 100, std::nullopt},
        {"-1", 0, 100, std::nullopt},
        {"+1", 0, 100, std::nullopt},
        {" 1", 0, 100, std::nullopt},
        {"1x", 0, 100, std::nullopt},
        {"18446744073709551615", 0, UINT64_MAX, UINT64_MAX},
        {"18446744073709551616", 0, UINT64_MAX, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseWholeNumber(c.text, c.least, c.most), c.read) << c.text;
}

// The options of a made-up benchmark: --ms N (1 to 1000), --name TEXT, --verbose, files.
struct Read {
    int ms = 300;
    std::string name;
    bool verbose = false;
    std::vector<std::string> files;
    std::optional<std::string> error;
};

Read readOptions(std::vector<const char*> args) {
    args.insert(args.begin(), "bench");
    OptionReader reader(static_cast<int>(args.size()), args.data());
    Read read;
    while (const auto arg = reader.next()) {
        if (*arg == "--ms")
            reader.number(read.ms, 1, 1000);
        else if (*arg == "--name")
            read.name = reader.text();
        else if (*arg == "--verbose")
            read.verbose = true;
        else if (arg->starts_with("--"))
            reader.unknown();
        else
            read.files.push_back(*arg);
    }
    read.error = reader.error();
    return read;
}

TEST(OptionReader, ReadsValuesFlagsAndOtherArguments) {
    const Read read = readOptions({"a.wzq", "--ms", "250", "--verbose", "--name", "--x", "b"});
    EXPECT_EQ(read.error, std::nullopt);
    EXPECT_EQ(read.ms, 250);
    EXPECT_EQ(read.name, "--x");  // a value is taken as it stands
    EXPECT_TRUE(read.verbose);
    EXPECT_EQ(read.files, (std::vector<std::string>{"a.wzq", "b"}));
    EXPECT_EQ(readOptions({}).ms, 300);
}

TEST(OptionReader, StopsAtTheFirstFault) {
    const struct {
        std::vector<const char*> args;
        const char* error;
    } cases[] = {
        {{"--ms"}, "--ms needs a value"},
        {{"--name"}, "--name needs a value"},
        {{"--ms", "0"}, "--ms takes a whole number from 1 to 1000, not '0'"},
        {{"--ms", "abc", "--ms", "5"}, "--ms takes a whole number from 1 to 1000, not 'abc'"},
        {{"--fast", "--ms", "x"}, "unknown option --fast"},
    };
    for (const auto& c : cases) {
        const Read read = readOptions(c.args);
        EXPECT_EQ(read.error, c.error);
        EXPECT_EQ(read.ms, 300) << c.error;  // a bad value changes nothing, nor do later ones
    }
}

}  // namespace
}  // namespace lumora
