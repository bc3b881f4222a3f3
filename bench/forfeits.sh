# shellcheck shell=bash
# Sourced by the match scripts: who really lost a c-gomoku-cli game by a fault, and who played a
# forbidden move.
#
# c-gomoku-cli reports an engine that fails to answer START (an ERROR line, a crash, silence) as
# a time forfeit of the side to move, whichever engine it was: the game ends with the opening's
# stones alone, and only the manager's own messages (its stderr) name the engine. A game in
# which an engine placed a stone has comments with the time of each move ("C[57ms]").

# unstartedGames SGF: the numbers of the games of SGF in which no engine placed a stone.
unstartedGames() {
    awk 'BEGIN { RS = "[(];" }
         NR > 1 && match($0, /GN\[[0-9]+\]/) {
             game = substr($0, RSTART + 3, RLENGTH - 4)
             if ($0 !~ /C\[[0-9]+ms\]/) print game
         }' "$1"
}

# faultLosers OUT_TXT SGF: the loser of each game lost by a time forfeit, a crash or an illegal
# move, one name a line. The manager's own word comes first: an engine it names as timing out or
# crashing in that game on that worker (in OUT_TXT), or for a game that never started the engine
# whose failed start it reported on that worker (in err.txt beside OUT_TXT, in order); otherwise
# the side it put the loss on ("unstarted" for a game that never started and no named engine).
faultLosers() {
    local out=$1 sgf=$2
    local err unstarted blamed
    err="$(dirname "$out")/err.txt"
    unstarted=" $(unstartedGames "$sgf" | tr '\n' ' ')"
    # "[1] engine rapfi output error: ..." or "[1] engine rapfi timeout before answering START"
    # as "1:rapfi".
    local failedStart='^\[[0-9]+\] engine [^ ]+ '
    failedStart+='(output error|(crashed|timeout) before answering START)'
    blamed=$(grep -E "$failedStart" "$err" 2>/dev/null |
        sed -E 's/^\[([0-9]+)\] engine ([^ ]+) .*/\1:\2/' | tr '\n' ' ' || true)
    awk -v unstarted="$unstarted" -v blamed="$blamed" '
        function worker() { return substr($1, 2, length($1) - 2) }
        BEGIN {
            n = split(blamed, entry, " ")
            for (i = 1; i <= n; i++) {
                split(entry[i], part, ":")
                start[part[1], ++starts[part[1]]] = part[2]
            }
        }
        / Started game / { named[worker()] = "" }
        /^\[[0-9]+\] engine [^ ]+ (timeout|crashed)/ { named[worker()] = $3 }
        / Finished game .*(forfeit|crash|illegal)/ {
            w = worker()
            game = $4
            black = substr($5, 2)
            white = $7
            sub(/\):$/, "", white)
            if (named[w] != "") print named[w]
            else if (index(unstarted, " " game " "))
                print (++used[w] <= starts[w] ? start[w, used[w]] : "unstarted")
            else print ($8 == "0-1" ? black : white)
        }' "$out"
}

# forbiddenByPlayer OUT_TXT: "COUNT NAME" for each player that lost by a forbidden move (under
# renju only black can), or nothing. The black player is named first in "Finished game N (BLACK
# vs WHITE)".
forbiddenByPlayer() {
    grep 'forbidden move' "$1" | sed -E 's/.*Finished game [0-9]+ \(([^ ]+) vs .*/\1/' |
        sort | uniq -c || true
}
