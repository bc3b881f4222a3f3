#!/usr/bin/env bash
# Makes 大师's network again from the self-play data set (tools/tune/make-samples.sh) and the
# positions relabelled by a deeper search (lumora-tune relabel):
#   tools/tune/nnue/make-network.sh SAMPLES_DIR DEEP_FILE WORK_DIR [BUILD_DIR]   (default: build)
# 1. lumora-tune nnue-data writes the positions of parts 0 to 11 and of DEEP_FILE to WORK_DIR/data
#    (every 20th game held out, as for the pattern tables; about 630 MB);
# 2. train.py fits the network to the positions of parts 0 to 9 (the first $FIRST records: the
#    games the pattern tables were fitted to), the rate's cosine over six epochs, stopped after
#    five (the committed network's fit; $STOP_AFTER=6 for the whole schedule), $THREADS torch
#    threads;
# 3. export.py writes ai/master/eval/network_weights.bin and tests/data/network_reference.txt and
#    prints the held-out losses of the float and the integer network beside the tables'.
# Python is Debian's with python3-torch and python3-numpy (/usr/bin/python3). Torch's sums on
# several threads are not bit-exact: a run gives a network of the same losses, not the same bytes.
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
samples="${1:?usage: make-network.sh SAMPLES_DIR DEEP_FILE WORK_DIR [BUILD_DIR]}"
deep="${2:?usage: make-network.sh SAMPLES_DIR DEEP_FILE WORK_DIR [BUILD_DIR]}"
work="${3:?usage: make-network.sh SAMPLES_DIR DEEP_FILE WORK_DIR [BUILD_DIR]}"
build="${4:-$root/build}"
tune="$build/tools/tune/lumora-tune"
python=${PYTHON:-/usr/bin/python3}
if [[ ! -x $tune ]]; then
    echo "make-network: no lumora-tune in $build (cmake --build $build --target lumora-tune)" >&2
    exit 2
fi
mkdir -p "$work/data"
files=$(printf "$samples/part-%d.txt," 0 1 2 3 4 5 6 7 8 9 10 11)
"$tune" nnue-data --data "${files%,}" --deep-data "$deep" --hold-every 20 --out "$work/data"
"$python" "$root/tools/tune/nnue/train.py" --data "$work/data" --out "$work/model.pt" \
    --first "${FIRST:-2155686}" --epochs 6 --stop-after "${STOP_AFTER:-5}" \
    --threads "${THREADS:-4}"
cd "$root"
"$python" tools/tune/nnue/export.py --model "$work/model.pt" --data "$work/data"
