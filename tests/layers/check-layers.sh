#!/usr/bin/env bash
# Checks the layers of the source tree by what each folder includes:
#   game/ includes nothing of ai/ or ui/;  ai/ nothing of ui/;  game/ and ai/ no Qt header;
#   tools/ nothing of ui/ (the command-line programs never reach into the window).
#   platform/ (the file layer at the bottom) nothing of game/, ai/, ui/, tools/ or Qt; game/
#   includes its records/ folder, which keeps to game/'s rules.
# Prints every offending line as FILE:LINE: what is wrong, and fails when there is one.
#   check-layers.sh [ROOT]        (default: the project's root)
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
cd "$root"

failed=0
# rule FOLDER PATTERN WHAT: every #include in FOLDER's C++ files whose target matches PATTERN
# (an extended regular expression on the text between the quotes or brackets) is reported.
rule() {
  local folder="$1" pattern="$2" what="$3"
  [ -d "$folder" ] || return 0
  local hits
  hits="$(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.inc' \
            "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($pattern)" "$folder" || true)"
  if [ -n "$hits" ]; then
    while IFS= read -r hit; do
      echo "${hit%%:#*}: $what: ${hit#*:*:}"
    done <<<"$hits"
    failed=1
  fi
}

qt='(qt[0-9]/)?(Q[A-Za-z0-9]*([>"/]|\.h)|Qt[A-Za-z]*/)'
rule game 'ai/' "game/ includes the computer player"
rule game 'ui/' "game/ includes the window"
rule game "$qt" "game/ includes Qt"
rule ai 'ui/' "ai/ includes the window"
rule ai "$qt" "ai/ includes Qt"
rule tools 'ui/' "a tool includes the window"
rule platform 'game/' "platform/ includes the game"
rule platform 'ai/' "platform/ includes the computer player"
rule platform 'ui/' "platform/ includes the window"
rule platform 'tools/' "platform/ includes a tool"
rule platform "$qt" "platform/ includes Qt"

if [ "$failed" -ne 0 ]; then
  echo "check-layers: includes across the layers (see above)" >&2
  exit 1
fi
echo "check-layers: every folder keeps to its layer"
