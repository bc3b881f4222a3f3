#!/usr/bin/python3
"""Turns a model fitted by train.py into the engine's integers (network.py, IntegerModel):

  /usr/bin/python3 tools/tune/nnue/export.py --model MODEL --data DIR \\
      [--weights ai/master/eval/network_weights.bin] \\
      [--reference tests/data/network_reference.txt]

writes the weight file that the build embeds (ai/master/eval/network_weights_gen.cpp describes
it), measures the integer network's held-out losses beside the float model's and the pattern
tables', and writes the reference outputs of a few held-out positions, which the engine's
inference must reproduce exactly (tests/master/network_test.cpp).
"""

import argparse
import os
import struct
import sys

import numpy as np
import torch

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import network as net  # noqa: E402
import train  # noqa: E402

RULE_NAMES = ["lumora", "exact", "freestyle", "renju"]


def quantise(state):
    """The integer weights of a float model's state (network.py's scales)."""
    def q(name, scale, dtype, lo, hi):
        return np.clip(np.round(state[name].double().numpy() * scale), lo, hi).astype(dtype)

    i16 = (np.int16, -32768, 32767)
    i32 = (np.int32, -2**31, 2**31 - 1)
    return {"embedding": q("embedding", net.ACT, *i16), "bias0": q("bias0", net.ACT, *i16),
            "w1": q("w1", net.WEIGHT, *i16), "b1": q("b1", 2**18, *i32),
            "w2": q("w2", net.WEIGHT, *i16), "b2": q("b2", 2**15, *i32),
            "w3": q("w3", net.WEIGHT, *i16), "b3": q("b3", 2**15, *i32)}


def weight_file(w):
    out = bytearray(b"LMNN")
    out += struct.pack("<6I", 1, net.DIM, net.HIDDEN, net.LINE_CLASSES, net.EMBEDDING_ROWS,
                       net.HEADS)
    out += w["embedding"].astype("<i2").tobytes() + w["bias0"].astype("<i2").tobytes()
    for k in range(net.HEADS):
        for name, t in (("w1", "<i2"), ("b1", "<i4"), ("w2", "<i2"), ("b2", "<i4"),
                        ("w3", "<i2"), ("b3", "<i4")):
            out += np.ascontiguousarray(w[name][k]).astype(t).tobytes()
    h = 0xcbf29ce484222325  # FNV-1a over the body
    for b in bytes(out):
        h ^= b
        h = (h * 0x100000001b3) & 0xffffffffffffffff
    return bytes(out) + struct.pack("<Q", h)


def integer_outputs(w, feats, rec, batch=2048):
    """The integer network's outputs (logits in 1/32768) for the positions `rec`."""
    emb = w["embedding"].astype(np.int64)
    outs = []
    for i in range(0, len(rec), batch):
        r = rec[i:i + batch]
        cells, rows, cols, head = (t.numpy() for t in feats.batch(r))
        h = emb[cells].sum(1) + w["bias0"]
        a = np.clip(h, 0, 127).astype(np.float64)
        s = torch.sparse.mm(torch.sparse_coo_tensor(np.stack([rows, cols]), np.ones(len(rows)),
                                                    (len(r), len(cells))),
                            torch.from_numpy(a)).numpy().round().astype(np.int64)
        x1 = np.minimum(s >> 2, 32767)
        acc1 = np.einsum("bhd,bd->bh", w["w1"][head].astype(np.int64), x1) + w["b1"][head]
        z1 = np.clip(acc1 >> 11, 0, 127)
        acc2 = np.einsum("bhd,bd->bh", w["w2"][head].astype(np.int64), z1) + w["b2"][head]
        z2 = np.clip(acc2 >> 8, 0, 127)
        outs.append((w["w3"][head].astype(np.int64) * z2).sum(1) + w["b3"][head])
    return np.concatenate(outs)


def losses(logit, rec):
    p = 1 / (1 + np.exp(-logit))
    return (float(train.crossentropy_np(p, rec["outcome"]).mean()),
            float(train.crossentropy_np(p, rec["score"]).mean()))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--model", required=True)
    ap.add_argument("--data", required=True)
    ap.add_argument("--first", type=int, default=0, help="as train.py's --first")
    ap.add_argument("--weights", default="ai/master/eval/network_weights.bin")
    ap.add_argument("--reference", default="tests/data/network_reference.txt")
    args = ap.parse_args()
    torch.set_num_threads(4)
    state = torch.load(args.model)
    w = quantise(state)
    with open(args.weights, "wb") as f:
        f.write(weight_file(w))

    feats = train.Features(os.path.join(args.data, "shapes.bin"))
    rec = train.load(os.path.join(args.data, "positions.bin"))
    if args.first:
        rec = rec[:args.first]
    held = rec[(rec["flags"] & (train.QUIET | train.HELD)) == (train.QUIET | train.HELD)]
    model = train.Model(0)
    model.load_state_dict(state)
    with torch.no_grad():
        float_logit = np.concatenate([
            model(*feats.batch(held[i:i + 4096])).numpy() for i in range(0, len(held), 4096)])
    int_out = integer_outputs(w, feats, held)
    table = held["table"].astype(np.float64)
    print(f"held out: {len(held)} positions (outcome, score losses)")
    print("  float network   %.4f %.4f" % losses(float_logit.astype(np.float64), held))
    print("  integer network %.4f %.4f" % losses(int_out / 32768.0, held))
    print("  pattern tables  %.4f %.4f" % losses(table, held))
    print("  largest |integer - float| logit: %.4f" %
          np.abs(int_out / 32768.0 - float_logit).max())

    # Reference positions: per rule and side to move, the first held-out position with at least
    # ten stones, and one near the end of a long game.
    lines = ["# The network's outputs on a few positions (tools/tune/nnue/export.py): rule, side",
             "# to move (1 black, 2 white), the 15 x 15 cells row by row (0 empty, 1 black,",
             "# 2 white), the head's output (a logit in 1/32768) and the value (400 a logit)."]
    picked = []
    stones = (held["cells"] != 0).sum(1)
    for rule in range(net.RULES):
        for side in (1, 2):
            for lo in (10, 40):
                k = np.nonzero((held["rule"] == rule) & (held["side"] == side) & (stones >= lo))[0]
                if len(k):
                    picked.append(k[0])
    for k in picked:
        r = held[k]
        out = int(integer_outputs(w, feats, held[k:k + 1])[0])
        lines.append(f"{RULE_NAMES[r['rule']]} {r['side']} {''.join(map(str, r['cells']))} {out} "
                     f"{(out * 25) >> 11}")
    with open(args.reference, "w") as f:
        f.write("\n".join(lines) + "\n")
    print(f"wrote {args.weights} and {len(picked)} reference positions to {args.reference}")


if __name__ == "__main__":
    main()
