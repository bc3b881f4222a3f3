// The pattern tables' file (pattern_tables.h), a text file of one row a line, written by
// lumora-tune fit-patterns and read by the build (version 1):
//
//   lumora-patterns 1
//   # a comment
//   table 0 lumora black
//   c 12 -333 -151 0 -4
//   t 5 -120
//   table 1 lumora white
//   ...
//   end 3008 695
//
// The first line names the format and its version. Then each line is empty, a comment ('#'
// first), a table line, a row of the table above, or the end line. "table T RULE COLOUR" opens
// table T (patternTable: 2 rule + colour; RULE lumora, exact, freestyle or renju, COLOUR black or
// white), the tables rising; "c CODE MOVER WAITER ATTACK DEFEND" gives a pattern code's four
// values, "t SET VALUE" a threat set's, the codes and the sets each rising within a table; the
// values are whole numbers within PatternValueBound. "end CODES SETS" closes the file with the
// number of rows of each kind, so that a file cut short is known; nothing follows it. A code or
// set left out is worth nothing.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "ai/master/eval/pattern_tables.h"

namespace lumora::master::eval {

inline constexpr std::string_view PatternFileHeader = "lumora-patterns 1";

struct PatternFile {
    std::vector<PatternCellRow> cells;
    std::vector<PatternThreatRow> threats;
};

// Reads a pattern file. False, with a message naming the line ("line N: ..."), on anything the
// format above does not allow.
bool readPatternFile(std::istream& in, PatternFile& file, std::string& error);

// The file of `tables` (rows in the order of the tables, then of the codes and sets), each of
// `comments` a '#' line after the header. Every table gets its line, rows or none.
std::string formatPatternFile(const PatternFile& tables, const std::vector<std::string>& comments);

}  // namespace lumora::master::eval
