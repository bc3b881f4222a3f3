# shellcheck shell=bash
# Sourced by the bench scripts: the checks and folders every match script starts with.

# requireExecutables SCRIPT PROGRAM...: stop with status 2 at the first PROGRAM that cannot be
# run, saying so under the script's name.
requireExecutables() {
    local script=$1 program
    shift
    for program in "$@"; do
        if [[ ! -x $program ]]; then
            echo "$script: $program is not an executable program" >&2
            exit 2
        fi
    done
}

# useWorkFolder: sets work to $OUT (made if need be, as an absolute path), where the caller
# keeps its games and logs, or else to a temporary folder removed when the script exits.
useWorkFolder() {
    if [[ -n ${OUT:-} ]]; then
        work=$(realpath -m "$OUT")
        mkdir -p "$work"
    else
        work=$(mktemp -d)
        trap 'rm -rf "$work"' EXIT
    fi
}

# writeStandardOpenings FILE: the 26 standard openings (bench/openings/std26.txt) in
# c-gomoku-cli's offset form ("0,0, 0,-1, 0,-2"), one a line.
writeStandardOpenings() {
    sed -e 's/#.*//' -e '/^[[:space:]]*$/d' -e 's/ \+/, /g' \
        "$(dirname "${BASH_SOURCE[0]}")/openings/std26.txt" >"$1"
}
