#!/usr/bin/env bash
# Checks the layers of the source tree by what each folder includes:
#   game/ includes nothing of ai/ or ui/;  ai/ nothing of ui/;  game/ and ai/ no Qt header;
#   tools/ nothing of ui/ (the command-line programs never reach into the window);
#   ai/ nothing of tools/; the two players apart: ai/classic/ nothing of ai/master/ and the
#   other way round, neither any adapter at ai/'s root; the classic player's plain reference
#   (ai/classic/reference/) included and linked only by itself, tests/ and bench/;
#   inside ai/master/ no include upward from one floor to a higher one (FLOORS below).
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
rule ai 'tools/' "ai/ includes a tool"
rule ai/classic 'ai/master/' "the classic player includes 大师"
rule ai/master 'ai/classic/' "大师 includes the classic player"
rule ai/classic 'ai/[^/"]+"' "the classic player includes an adapter at ai/'s root"
rule ai/master 'ai/[^/"]+"' "大师 includes an adapter at ai/'s root"

# The classic player's plain reference is for tests and benchmarks: no other folder includes it
# and no other CMakeLists.txt links it.
reference_dir=ai/classic/reference
for folder in game ui tools fuzz ai; do
  [ -d "$folder" ] || continue
  hits="$(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.inc' \
            "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]ai/classic/reference/" "$folder" |
          grep -v "^$reference_dir/" || true)"
  if [ -n "$hits" ]; then
    while IFS= read -r hit; do
      echo "${hit%%:#*}: the plain reference outside tests and benchmarks: ${hit#*:*:}"
    done <<<"$hits"
    failed=1
  fi
done
while IFS= read -r list; do
  case "$list" in ./tests/* | ./bench/* | "./$reference_dir/"*) continue ;; esac
  hits="$(grep -nE 'lumora_classic_reference' "$list" || true)"
  if [ -n "$hits" ]; then
    while IFS= read -r hit; do
      echo "${list#./}:${hit%%:*}: the plain reference linked outside tests and benchmarks"
    done <<<"$hits"
    failed=1
  fi
done < <(find . -name CMakeLists.txt -not -path './build*' | sort)

# The floors of 大师 (ai/master/), lowest first: a file includes files of its own floor or of
# lower ones only. Each floor is an extended regular expression on the path below ai/master/;
# the first that matches gives a file its floor, and a file on none is reported.
FLOORS=(
  'types: (types|split_mix)\.h'
  'patterns: patterns\.(h|cpp)'
  'cell values: (cell_values\.(h|cpp)|eval/(features|pattern_tables|pattern_file|network|network_file|network_weights_gen)\.(h|cpp)|eval/eval_weights\.inc)'
  'position: position(_check)?\.(h|cpp)'
  'evaluation and threats: (eval/[^/]+|threat_search\.(h|cpp)|budget\.(h|cpp)|strength\.(h|cpp)|hash_table\.h|search_types\.h)'
  'main search: (main_search|search_params)\.(h|cpp)'
  'root: searcher\.(h|cpp)'
  'facade: engine\.(h|cpp)'
  'on top: (review|analysis|puzzle_check|game_setup|opening_book)\.(h|cpp)|renju_book\.(cpp|txt)|book_records_gen\.cpp'
)
# floor_of PATH: the index of the floor of PATH (below ai/master/), or nothing.
floor_of() {
  local k
  for k in "${!FLOORS[@]}"; do
    if [[ "$1" =~ ^(${FLOORS[$k]#*: })$ ]]; then
      echo "$k"
      return
    fi
  done
}
if [ -d ai/master ]; then
  while IFS= read -r file; do
    own="${file#ai/master/}"
    from="$(floor_of "$own")"
    if [ -z "$from" ]; then
      echo "$file:1: on no floor of ai/master (FLOORS in $0)"
      failed=1
      continue
    fi
    while IFS= read -r hit; do
      [ -n "$hit" ] || continue
      line="${hit%%:*}"
      target="$(sed -E 's/^[^"<]*["<]ai\/master\/([^">]+)[">].*/\1/' <<<"${hit#*:}")"
      to="$(floor_of "$target")"
      if [ -n "$to" ] && [ "$to" -gt "$from" ]; then
        echo "$file:$line: an include upward, from floor '${FLOORS[$from]%%:*}' to '${FLOORS[$to]%%:*}': ${hit#*:}"
        failed=1
      fi
    done < <(grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]ai/master/" "$file" || true)
  done < <(find ai/master -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' \) | sort)
fi

if [ "$failed" -ne 0 ]; then
  echo "check-layers: includes across the layers (see above)" >&2
  exit 1
fi
echo "check-layers: every folder keeps to its layer"
