#include "game/records/sgf_format.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "game/records/colour_record.h"
#include "game/records/shown_text.h"

namespace lumora::records {

namespace {

platform::FileError invalidSgf(const std::string& fault) {
    return platform::FileError{platform::InvalidContents, InvalidSgfPrefix + fault};
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

bool isLetter(char c) {
    return isUpper(c) || (c >= 'a' && c <= 'z');
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// What the main line of the first game says, gathered while the file is scanned.
class MainLine {
  public:
    // One property of a node on the main line, its values unescaped.
    std::optional<platform::FileError> take(const std::string& id,
                                            const std::vector<std::string>& values) {
        if (id == "B" || id == "W") return takeMove(id, values);
        if (id == "AB" || id == "AW" || id == "AE")
            return invalidSgf("棋谱用" + id + "摆放棋子,只能打开一手一手落子的棋谱");
        if (values.empty()) return std::nullopt;
        const std::string_view value = trimmed(values.front());
        if (id == "GM" && value != "4")
            return invalidSgf("这不是五子棋的棋谱(GM[" + shownFragment(value) + "],五子棋是GM[4])");
        if (id == "SZ" && value != "15" && value != "15:15")
            return invalidSgf("棋盘大小是SZ[" + shownFragment(value) + "],只能打开15×15棋盘的棋谱");
        if (id == "PB" && !blackName_) blackName_ = std::string(value);
        if (id == "PW" && !whiteName_) whiteName_ = std::string(value);
        if (id == "RU" && !ruleName_) ruleName_ = std::string(value);
        return std::nullopt;
    }

    std::variant<SavedGame, platform::FileError> game() const {
        // Only a record that names the computer for exactly one colour says who it was.
        const bool blackIsComputer = blackName_ && namesComputer(*blackName_);
        const bool whiteIsComputer = whiteName_ && namesComputer(*whiteName_);
        std::optional<StoneColour> computer;
        if (blackIsComputer != whiteIsComputer)
            computer = blackIsComputer ? StoneColour::Black : StoneColour::White;
        auto game = gameFromColouredMoves(moves_, computer, InvalidSgfPrefix);
        if (auto* saved = std::get_if<SavedGame>(&game); saved && ruleName_)
            takeRuleName(*saved, *ruleName_);
        return game;
    }

  private:
    std::optional<platform::FileError> takeMove(const std::string& id,
                                                const std::vector<std::string>& values) {
        const std::string number = "第" + std::to_string(moves_.size() + 1) + "手";
        if (values.size() != 1)
            return invalidSgf(number + "有" + std::to_string(values.size()) +
                              "个坐标,一手只能有一个");
        const std::string_view value = trimmed(values.front());
        // An empty value, and "tt" of older files, is a pass, which Gomoku does not know.
        if (value.empty() || value == "tt")
            return invalidSgf(number + "是弃权(" + id + "[" + shownFragment(value) +
                              "]),五子棋不能弃权");
        const auto inRange = [](char c) { return c >= 'a' && c < 'a' + PlaySide; };
        if (value.size() != 2 || !inRange(value[0]) || !inRange(value[1]))
            return invalidSgf(number + "的坐标" + id + "[" + shownFragment(value) +
                              "]不在15×15的棋盘上");
        if (moves_.size() >= static_cast<std::size_t>(MaxMoves))
            return invalidSgf("记录了超过" + std::to_string(MaxMoves) + "手,多于棋盘的" +
                              std::to_string(MaxMoves) + "个交叉点");
        moves_.push_back({{value[0] - 'a' + 1, value[1] - 'a' + 1},
                          id == "B" ? StoneColour::Black : StoneColour::White});
        return std::nullopt;
    }

    std::vector<ColouredMove> moves_;
    std::optional<std::string> blackName_;
    std::optional<std::string> whiteName_;
    std::optional<std::string> ruleName_;
};

// Walks the first game tree of the file without recursion, so that no nesting of variations can
// exhaust the stack, and hands the properties of the main line to a MainLine.
class SgfReader {
  public:
    explicit SgfReader(std::string_view text, bool cutShort) : text_(text), cutShort_(cutShort) {}

    std::variant<SavedGame, platform::FileError> read() {
        at_ = text_.find('(');
        if (at_ == std::string_view::npos) return invalidSgf("找不到棋谱的开头“(;”");
        ++at_;
        int depth = 1;
        bool onMainLine = true;  // until the first ")" after it: the rest is variations
        bool wantNode = true;    // a game tree starts with a node
        while (depth > 0) {
            skipSpaces();
            if (at_ >= text_.size()) return endedEarly();
            const char c = text_[at_];
            if (wantNode && c != ';') return unexpected("“(”之后应是“;”");
            if (c == '(') {
                ++at_;
                ++depth;
                wantNode = true;
            } else if (c == ')') {
                ++at_;
                --depth;
                onMainLine = false;
            } else if (c == ';') {
                ++at_;
                wantNode = false;
            } else if (isLetter(c)) {
                if (auto error = property(onMainLine)) return *error;
            } else {
                return unexpected("有不该出现的字符“" + shownFragment(text_.substr(at_, 1)) + "”");
            }
        }
        return mainLine_.game();
    }

  private:
    void skipSpaces() {
        while (at_ < text_.size() && isSpace(text_[at_])) ++at_;
    }

    int lineNumber() const {
        const auto upTo = text_.substr(0, std::min(at_, text_.size()));
        return 1 + static_cast<int>(std::count(upTo.begin(), upTo.end(), '\n'));
    }

    platform::FileError unexpected(const std::string& what) const {
        return invalidSgf("第" + std::to_string(lineNumber()) + "行" + what);
    }

    platform::FileError endedEarly() const {
        if (cutShort_)
            return invalidSgf("第一局棋谱超过" + std::to_string(MaxSgfBytes >> 20) + " MiB,太大了");
        return invalidSgf("文件在棋谱结束之前就结束了,缺少“)”或“]”");
    }

    // An identifier and its values. Lower-case letters in identifiers are skipped, as readers of
    // the older FF[3] files do ("AddBlack" is "AB").
    std::optional<platform::FileError> property(bool keep) {
        std::string id;
        while (at_ < text_.size() && isLetter(text_[at_])) {
            if (isUpper(text_[at_])) id += text_[at_];
            ++at_;
        }
        if (id.empty()) return unexpected("的属性名没有大写字母");
        std::vector<std::string> values;
        skipSpaces();
        if (at_ >= text_.size()) return endedEarly();
        if (text_[at_] != '[') return unexpected("的属性" + shownFragment(id) + "没有值“[...]”");
        const bool wanted = keep && isKeptProperty(id);
        while (at_ < text_.size() && text_[at_] == '[') {
            ++at_;
            std::string value;
            bool closed = false;
            while (at_ < text_.size()) {
                char c = text_[at_++];
                if (c == ']') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    if (at_ >= text_.size()) break;
                    c = text_[at_++];
                }
                if (wanted) value += c;
            }
            if (!closed) return endedEarly();
            values.push_back(std::move(value));
            skipSpaces();
        }
        if (!wanted) return std::nullopt;
        return mainLine_.take(id, values);
    }

    static bool isKeptProperty(const std::string& id) {
        static constexpr std::string_view Kept[] = {"B",  "W",  "AB", "AW", "AE",
                                                    "GM", "SZ", "PB", "PW", "RU"};
        return std::find(std::begin(Kept), std::end(Kept), id) != std::end(Kept);
    }

    std::string_view text_;
    bool cutShort_;
    std::size_t at_ = 0;
    MainLine mainLine_;
};

char sgfLetter(int coordinate) {
    return static_cast<char>('a' + coordinate - 1);
}

}  // namespace

std::variant<SavedGame, platform::FileError> parseSgf(std::span<const std::uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return SgfReader(text, bytes.size() >= MaxSgfBytes).read();
}

std::string encodeSgf(const GameState& state) {
    const bool computerBlack = state.computerFirst;
    std::string text = "(;FF[4]GM[4]SZ[15]CA[UTF-8]AP[Lumora]\n";
    text += std::string("PB[") + (computerBlack ? ComputerPlayerName : PersonPlayerName) + "]";
    text += std::string("PW[") + (computerBlack ? PersonPlayerName : ComputerPlayerName) + "]";
    switch (state.result) {
        case GameResult::None:
            break;
        case GameResult::Draw:
            text += "RE[0]";
            break;
        case GameResult::HumanWon:
        case GameResult::ComputerWon: {
            const bool blackWon = (state.result == GameResult::ComputerWon) == computerBlack;
            text += blackWon ? "RE[B+]" : "RE[W+]";
            break;
        }
    }
    text += '\n';
    constexpr int MovesPerLine = 10;
    for (int k = 1; k <= state.moveCount; ++k) {
        text += colourOfStone(state, k) == StoneColour::Black ? ";B[" : ";W[";
        text += sgfLetter(state.moveRecord.column[k]);
        text += sgfLetter(state.moveRecord.row[k]);
        text += ']';
        if (k % MovesPerLine == 0 || k == state.moveCount) text += '\n';
    }
    text += ")\n";
    return text;
}

}  // namespace lumora::records
