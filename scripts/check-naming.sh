#!/usr/bin/env bash
# Checks the naming convention of .clang-tidy (readability-identifier-naming, and only that) on
# every C++ file of the project that a build compiles, with clang-tidy over the build's
# compile_commands.json, two files at a time. Generated files (moc, resources, tables) and
# whatever lies outside the project's own folders are skipped. Prints every violation as
# FILE:LINE:COLUMN: what is wrong, once, and fails when there is one.
#   scripts/check-naming.sh [BUILD_DIR [PATTERN]]
# BUILD_DIR defaults to build-test and must be built, so that the generated headers the sources
# include exist. PATTERN, an extended regular expression, checks only the sources whose path
# from the project's root matches it (say '^(game|tests/game)/'), with the headers they include.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="${1:-build-test}"
only="${2:-}"
tidy="$(command -v clang-tidy-14 || command -v clang-tidy || true)"
if [ -z "$tidy" ]; then
  echo "check-naming: clang-tidy-14 is not installed (scripts/install-deps.sh)" >&2
  exit 1
fi
if [ ! -f "$build/compile_commands.json" ]; then
  echo "check-naming: no $build/compile_commands.json; configure and build $build first" >&2
  exit 1
fi

# The project's own sources: what git knows of in the folders that hold C++.
folders='^(game|ai|ui|tools|bench|tests|fuzz|assets/generator)/'
mapfile -t files < <(
  python3 - "$build/compile_commands.json" "$root" <<'PY'
import json, os, sys
entries = json.load(open(sys.argv[1]))
root = sys.argv[2]
for name in sorted({os.path.normpath(os.path.join(e["directory"], e["file"])) for e in entries}):
    if name.startswith(root + "/"):
        print(os.path.relpath(name, root))
PY
)
mapfile -t tracked < <(git ls-files -- '*.cpp' '*.h' | grep -E "$folders")
declare -A isTracked=()
for f in "${tracked[@]}"; do isTracked["$f"]=1; done
sources=()
for f in "${files[@]}"; do
  if [ -n "${isTracked[$f]:-}" ] && { [ -z "$only" ] || [[ "$f" =~ $only ]]; }; then
    sources+=("$f")
  fi
done
if [ ${#sources[@]} -eq 0 ]; then
  echo "check-naming: $build compiles none of the project's files" >&2
  exit 1
fi

# Headers are checked where the sources include them; only the project's own count.
headers="^$root/($(echo "$folders" | sed 's/^\^(//; s/)\/$//'))/"
report="$(mktemp)"
commands="$(mktemp -d)"
trap 'rm -rf "$report" "$commands"' EXIT
# The build's commands without its precompiled headers, which are GCC's and which clang cannot
# read: each source is checked with the headers it includes itself.
python3 - "$build/compile_commands.json" "$commands/compile_commands.json" <<'PY'
import json, re, sys
entries = json.load(open(sys.argv[1]))
for e in entries:
    e["command"] = re.sub(r" -Winvalid-pch| -include \S*cmake_pch\.hxx", "", e["command"])
json.dump(entries, open(sys.argv[2], "w"))
PY
printf '%s\n' "${sources[@]}" |
  xargs -P2 -n4 "$tidy" -p "$commands" --quiet --checks='-*,readability-identifier-naming' \
    --header-filter="$headers" --extra-arg=-w 2>/dev/null >"$report" || true

# One line per violation, from the project's tracked files only, each once.
violations="$(grep -E '^/[^:]+:[0-9]+:[0-9]+: (warning|error): .*\[readability-identifier-naming\]$' \
                "$report" | sed "s|^$root/||" | grep -E "$folders" |
              while IFS= read -r line; do
                [ -n "${isTracked[${line%%:*}]:-}" ] && echo "$line"
              done | sort -t: -k1,1 -k2,2n -k3,3n -u || true)"
if [ -n "$violations" ]; then
  echo "$violations"
  echo "check-naming: $(wc -l <<<"$violations") name(s) break the convention of .clang-tidy" >&2
  exit 1
fi
echo "check-naming: ${#sources[@]} files, every name follows .clang-tidy"
