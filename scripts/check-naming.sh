#!/usr/bin/env bash
# Checks the naming convention of .clang-tidy (readability-identifier-naming, and only that) on
# every C++ file of the project that a build compiles, with clang-tidy and the flags of the
# build's compile_commands.json, two units at a time (a unit: the sources compiled alike, see
# below). Generated files (moc, resources, tables) and whatever lies outside the project's own
# folders are skipped. Prints every violation as FILE:LINE:COLUMN: what is wrong, once, and fails
# when there is one.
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

# The project's own sources: what the build compiles from the folders that hold C++ (the files
# the build generates lie in its own folder, outside them). Nothing is asked of version control,
# which a copy of the sources may not have.
folders='^(game|ai|ui|tools|bench|tests|fuzz|assets/generator)/'
buildFolder="$(cd "$build" && pwd)"
buildFolder="${buildFolder#"$root"/}"
if ! listed="$(python3 - "$build/compile_commands.json" "$root" <<'PY'
import json, os, sys
entries = json.load(open(sys.argv[1]))
root = sys.argv[2]
for name in sorted({os.path.normpath(os.path.join(e["directory"], e["file"])) for e in entries}):
    if name.startswith(root + "/"):
        print(os.path.relpath(name, root))
PY
)"; then
  echo "check-naming: cannot read the compiled files from $build/compile_commands.json" >&2
  exit 1
fi
# ownFile PATH: PATH (from the project's root) is one of the project's own C++ files.
ownFile() {
  [[ "$1" =~ $folders ]] && [[ "$1" != "$buildFolder"/* ]]
}
sources=()
while IFS= read -r f; do
  if [ -n "$f" ] && ownFile "$f" && { [ -z "$only" ] || [[ "$f" =~ $only ]]; }; then
    sources+=("$f")
  fi
done <<<"$listed"
if [ ${#sources[@]} -eq 0 ]; then
  if [ -n "$only" ]; then
    echo "check-naming: $build compiles none of the project's files that match '$only'" >&2
  else
    echo "check-naming: $build compiles none of the project's files (in" \
         "$(sed 's/^\^(//; s/)\/$//; s/|/\/, /g' <<<"$folders")/)" >&2
  fi
  exit 1
fi

# Headers are checked where the sources include them; only the project's own count.
headers="^$root/($(echo "$folders" | sed 's/^\^(//; s/)\/$//'))/"
report="$(mktemp)"
work="$(mktemp -d)"
trap 'rm -rf "$report" "$work"' EXIT
printf '%s\n' "${sources[@]}" >"$work/sources"
# Most of clang-tidy's time goes to the headers every source includes (Qt's, the standard
# library's, GoogleTest's): the check looks at every declaration in them before the header filter
# drops what it finds there. So the sources that the build compiles with the same flags are
# checked together, as one translation unit that includes them all, and those headers are read
# once per set of flags instead of once per source (a quarter of the time). The defines that name
# a target's own files (-DLUMORA_..., -DPBRAIN_..., -DQT_TESTCASE_...) are set around the source
# they belong to instead, and each program's main() gets a name of its own in the unit. The
# build's precompiled headers are left out (they are GCC's, which clang cannot read).
#
# Two sources of one target may still define the same helper in their anonymous namespaces.
# Sources are read in order, so what clang reported before the first source with an error stands;
# that source and the ones after it are checked again as a unit of their own. An error in a header
# splits the unit in halves instead. A single source is reported as it is, errors and all. A
# clang-tidy killed by a signal fails the check: what it would have found is unknown.
python3 - "$build/compile_commands.json" "$work" "$tidy" "$headers" >"$report" <<'PY'
import collections, concurrent.futures, json, os, re, shlex, subprocess, sys, tempfile, threading

database, work, tidy, headers = sys.argv[1:5]
sources = set(open(os.path.join(work, "sources")).read().split())
ownDefine = re.compile(r"-D((?:LUMORA|PBRAIN|QT_TESTCASE)_\w*)(?:=(.*))?$")
defineMain = re.compile(r"^int main\(", re.M)
units = collections.defaultdict(list)
for entry in json.load(open(database)):
    name = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    if os.path.relpath(name) not in sources:
        continue
    words = shlex.split(entry["command"])[1:]
    flags, defines = [], []
    while words:
        word = words.pop(0)
        if word == "-o" or (word == "-include" and words[0].endswith("cmake_pch.hxx")):
            words.pop(0)
        elif own := ownDefine.match(word):
            defines.append(own.groups("1"))
        elif word not in ("-c", "-Winvalid-pch", entry["file"]):
            flags.append(word)
    hasMain = defineMain.search(open(name, errors="replace").read()) is not None
    units[(entry["directory"], tuple(flags))].append((name, tuple(defines), hasMain))

lock = threading.Lock()  # one unit's report at a time
error = re.compile(r"^(/[^:]+):\d+:\d+: error: .*\[clang-diagnostic-error\]$", re.M)
diagnostic = re.compile(r"^(/[^:]+):\d+:\d+: .*\n(?:(?!/[^:]+:\d+:\d+: ).*\n)*", re.M)

def check(directory, flags, files):
    """Checks files as one unit; returns what is left to check as other units."""
    if len(files) == 1:
        unit, defines = files[0][0], [f"-D{d}={v}" for d, v in files[0][1]]
    else:
        descriptor, unit = tempfile.mkstemp(suffix=".cpp", dir=work)
        defines = []
        with os.fdopen(descriptor, "w") as out:
            for n, (name, own, hasMain) in enumerate(files):
                out.writelines(f"#define {d} {v}\n" for d, v in own)
                out.write(f"#define main mainOfUnitSource{n}\n" if hasMain else "")
                out.write(f'#include "{name}"\n')
                out.writelines(f"#undef {d}\n" for d, _ in own)
                out.write("#undef main\n" if hasMain else "")
    run = subprocess.run(
        [tidy, "--quiet", "--checks=-*,readability-identifier-naming",
         f"--header-filter={headers}", unit, "--", *flags, *defines, "-w"],
        cwd=directory, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    if run.returncode < 0:  # killed: what it would have found is unknown
        raise RuntimeError(f"check-naming: clang-tidy died (signal {-run.returncode}) on {unit}")
    output, left = run.stdout, []
    failed = set(error.findall(output))
    if len(files) > 1 and failed:
        names = [name for name, _, _ in files]
        if not failed & set(names):
            half = len(files) // 2
            return [(directory, flags, files[:half]), (directory, flags, files[half:])]
        first = min(names.index(name) for name in failed if name in names)
        if first == 0:
            return [(directory, flags, files[:1]), (directory, flags, files[1:])]
        left = [(directory, flags, files[first:])]
        output = "".join(d.group(0) for d in diagnostic.finditer(output)
                         if d.group(1) not in names[first:])
    with lock:
        sys.stdout.write(output)
    return left

# The largest units first, two at a time; what a unit leaves joins the queue.
with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
    pending = {pool.submit(check, d, f, files)
               for (d, f), files in sorted(units.items(), key=lambda u: -len(u[1]))}
    while pending:
        done, pending = concurrent.futures.wait(
            pending, return_when=concurrent.futures.FIRST_COMPLETED)
        for future in done:
            pending.update(pool.submit(check, *rest) for rest in future.result())
PY

# One line per violation, from the project's own files only, each once.
violations="$(grep -E '^/[^:]+:[0-9]+:[0-9]+: (warning|error): .*\[readability-identifier-naming\]$' \
                "$report" | sed "s|^$root/||" |
              while IFS= read -r line; do
                if ownFile "${line%%:*}"; then echo "$line"; fi
              done | sort -t: -k1,1 -k2,2n -k3,3n -u || true)"
if [ -n "$violations" ]; then
  echo "$violations"
  echo "check-naming: $(wc -l <<<"$violations") name(s) break the convention of .clang-tidy" >&2
  exit 1
fi
echo "check-naming: ${#sources[@]} files, every name follows .clang-tidy"
