/*
 * Converts pattern tables between their text form and rows in memory. Reading goes line by line,
 * carrying the open table and the last code and set seen, and stops at the first fault with its
 * line number. Writing sorts copies of the rows and emits them in the rising order that reading
 * demands. Both build table lines with the same helper, so the names cannot drift apart.
 */
#include "ai/master/eval/pattern_file.h"

#include <algorithm>
#include <charconv>
#include <istream>
#include <sstream>

namespace lumora::master::eval {
namespace {

constexpr const char* RuleNames[] = {"lumora", "exact", "freestyle", "renju"};
constexpr const char* ColourNames[] = {"black", "white"};

// A whole number within [least, most] spelt as the whole of `text`.
bool readNumber(const std::string& text, int least, int most, int& value) {
    // from_chars skips no blanks and takes no plus sign, and reports overflow as a fault; the test
    // of `at` against `end` refuses trailing text such as "12x".
    const char* end = text.data() + text.size();
    const auto [at, fault] = std::from_chars(text.data(), end, value);
    return fault == std::errc() && at == end && value >= least && value <= most;
}

// The table number holds the rule in its half and the colour in its remainder: table 3 is rule 1,
// colour 1, so "table 3 exact white".
std::string tableLine(int table) {
    return "table " + std::to_string(table) + ' ' + RuleNames[table / 2] + ' ' +
           ColourNames[table % 2];
}

}  // namespace

// Empties `file` first; on failure it keeps the rows read so far, so use it only when the result
// is true.
bool readPatternFile(std::istream& in, PatternFile& file, std::string& error) {
    file = {};
    std::string line;
    if (!std::getline(in, line) || line != PatternFileHeader) {
        error = "line 1: not a pattern file (it starts with \"" + std::string(PatternFileHeader) +
                "\")";
        return false;
    }
    // -1 stands for none yet, so that table, code or set 0 passes the rising tests.
    int table = -1;
    int lastCode = -1;
    int lastSet = -1;
    bool ended = false;
    int number = 2;
    for (; std::getline(in, line); ++number) {
        // Returns false so that a caller can set the message and leave in one statement.
        const auto fault = [&](const std::string& what) {
            error = "line " + std::to_string(number) + ": " + what;
            return false;
        };
        std::istringstream words(line);
        std::vector<std::string> field;
        for (std::string w; words >> w;) field.push_back(w);
        // The empty test comes first because field[0] is read next. Skipping here, before the test
        // of `ended`, lets blank lines and comments follow the end line.
        if (field.empty() || field[0][0] == '#') continue;
        if (ended) return fault("a line after the end line");
        const std::string& kind = field[0];
        // Runs parallel to `field`: n[k] is the number spelt by field[k].
        std::vector<int> n(field.size(), 0);
        if (kind == "table") {
            if (field.size() != 4) return fault("a table line is: table T RULE COLOUR");
            if (!readNumber(field[1], 0, PatternTableCount - 1, n[1]))
                return fault("the table is not a number from 0 to " +
                             std::to_string(PatternTableCount - 1) + ": " + field[1]);
            if (n[1] <= table)
                return fault("table " + field[1] + " after table " + std::to_string(table) +
                             " (the tables rise)");
            // Compared after rejoining the words with single spaces, so the spacing in the file
            // does not matter. In the message, substr(8) drops "table ", one digit and a space.
            if (tableLine(n[1]) != field[0] + ' ' + field[1] + ' ' + field[2] + ' ' + field[3])
                return fault("table " + field[1] + " is " + tableLine(n[1]).substr(8));
            table = n[1];
            // Codes and sets start over in each table.
            lastCode = lastSet = -1;
            continue;
        }
        if (kind == "end") {
            if (field.size() != 3) return fault("the end line is: end CODES SETS");
            int codes = 0;
            int sets = 0;
            if (!readNumber(field[1], 0, PatternTableCount * PatternCodeCount, codes) ||
                !readNumber(field[2], 0, PatternTableCount * ThreatSetCount, sets))
                return fault("the end line's counts are not numbers");
            // Rows removed from the middle of the file show up here, even with the end line in
            // place.
            if (static_cast<std::size_t>(codes) != file.cells.size() ||
                static_cast<std::size_t>(sets) != file.threats.size())
                return fault("the end line counts " + field[1] + " codes and " + field[2] +
                             " sets, the file has " + std::to_string(file.cells.size()) + " and " +
                             std::to_string(file.threats.size()));
            ended = true;
            continue;
        }
        if (kind != "c" && kind != "t") return fault("not a table line, a row (c or t) or the end");
        if (table < 0) return fault("a row before the first table line");
        const bool cell = kind == "c";
        if (field.size() != (cell ? 6u : 3u))
            return fault(cell ? "a code's row is: c CODE MOVER WAITER ATTACK DEFEND"
                              : "a threat set's row is: t SET VALUE");
        const int count = cell ? PatternCodeCount : ThreatSetCount;
        if (!readNumber(field[1], 0, count - 1, n[1]))
            return fault(std::string(cell ? "the code" : "the set") +
                         " is not a number from 0 to " + std::to_string(count - 1) + ": " +
                         field[1]);
        // A reference to the counter of this row's kind: codes and sets rise independently, so
        // their rows may be mixed.
        int& last = cell ? lastCode : lastSet;
        // Equal numbers fail too, which rules out duplicates within a table.
        if (n[1] <= last)
            return fault(std::string(cell ? "code " : "set ") + field[1] + " after " +
                         std::to_string(last) + " (they rise within a table)");
        last = n[1];
        for (std::size_t k = 2; k < field.size(); ++k)
            if (!readNumber(field[k], -PatternValueBound, PatternValueBound, n[k]))
                return fault("a value is not a whole number from " +
                             std::to_string(-PatternValueBound) + " to " +
                             std::to_string(PatternValueBound) + ": " + field[k]);
        // Slot 0 belongs to the row's letter and has no number, so it carries the table into the
        // row built below.
        n[0] = table;
        const auto v = [&](std::size_t k) { return static_cast<std::int16_t>(n[k]); };
        if (cell)
            file.cells.push_back({v(0), v(1), v(2), v(3), v(4), v(5)});
        else
            file.threats.push_back({v(0), v(1), v(2)});
    }
    if (!ended) {
        error = "line " + std::to_string(number) + ": the file ends before its end line";
        return false;
    }
    return true;
}

// Each row's table must lie from 0 to PatternTableCount - 1, as the loop writes no others while
// the end line counts them all. A comment must hold no line break, since only its start gets the
// '#'.
std::string formatPatternFile(const PatternFile& tables, const std::vector<std::string>& comments) {
    std::ostringstream out;
    out << PatternFileHeader << '\n';
    for (const std::string& c : comments) out << "# " << c << '\n';
    auto cells = tables.cells;
    auto threats = tables.threats;
    std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) {
        return a.table != b.table ? a.table < b.table : a.code < b.code;
    });
    std::stable_sort(threats.begin(), threats.end(), [](const auto& a, const auto& b) {
        return a.table != b.table ? a.table < b.table : a.set < b.set;
    });
    // These cursors run on across the tables, so one pass over the sorted rows is enough; a table
    // without rows moves neither.
    std::size_t c = 0;
    std::size_t t = 0;
    for (int table = 0; table < PatternTableCount; ++table) {
        out << tableLine(table) << '\n';
        for (; c < cells.size() && cells[c].table == table; ++c)
            out << "c " << cells[c].code << ' ' << cells[c].mover << ' ' << cells[c].waiter << ' '
                << cells[c].attack << ' ' << cells[c].defend << '\n';
        for (; t < threats.size() && threats[t].table == table; ++t)
            out << "t " << threats[t].set << ' ' << threats[t].value << '\n';
    }
    out << "end " << cells.size() << ' ' << threats.size() << '\n';
    return out.str();
}

}  // namespace lumora::master::eval
