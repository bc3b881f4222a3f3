#!/usr/bin/python3
"""Fits 大师's network evaluation (network.py) to the positions of `lumora-tune nnue-data`.

  /usr/bin/python3 tools/tune/nnue/train.py --data DIR --out MODEL [--first N] [--epochs E] ...

DIR holds positions.bin (and deep.bin, positions relabelled by a deeper search) and shapes.bin
(the rules' shape tables), as lumora-tune nnue-data writes them (tools/tune/nnue_data.h). The
value of each quiet position in the fitted games is fitted by cross-entropy to 0.3 times the
game's outcome plus 0.7 times sigmoid(score / 400) of the search that chose the move there, as
the pattern tables are (tools/tune/pattern_fit.h); mini-batches, Adam, the step falling as a
cosine over --epochs (--stop-after ends the fit earlier on the same schedule). The games held out
by the data (every 20-th) are measured after each epoch, the pattern tables' losses on the same
positions beside. Writes the float model (torch's state) to --out after each epoch.
"""

import argparse
import math
import multiprocessing
import os
import sys
import time

import numpy as np
import torch

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import network as net  # noqa: E402

RECORD = np.dtype([("rule", "u1"), ("size", "u1"), ("side", "u1"), ("flags", "u1"),
                   ("outcome", "<f4"), ("score", "<f4"), ("table", "<f4"), ("move", "<i2"),
                   ("cells", "u1", (225,))])
QUIET, HELD, DEEP = 1, 2, 4
SCORE_SHARE = 0.7


def load(path):
    return np.fromfile(path, dtype=RECORD)


class Model(torch.nn.Module):
    def __init__(self, seed):
        super().__init__()
        g = torch.Generator().manual_seed(seed)
        d, h, k = net.DIM, net.HIDDEN, net.HEADS
        self.embedding = torch.nn.Parameter(torch.randn(net.EMBEDDING_ROWS, d, generator=g) * 0.05)
        self.bias0 = torch.nn.Parameter(torch.full((d,), 0.1))
        self.w1 = torch.nn.Parameter(torch.randn(k, h, d, generator=g) / math.sqrt(d))
        self.b1 = torch.nn.Parameter(torch.zeros(k, h))
        self.w2 = torch.nn.Parameter(torch.randn(k, h, h, generator=g) / math.sqrt(h))
        self.b2 = torch.nn.Parameter(torch.zeros(k, h))
        self.w3 = torch.nn.Parameter(torch.randn(k, h, generator=g) / math.sqrt(h))
        self.b3 = torch.nn.Parameter(torch.zeros(k))

    def forward(self, cells, rows, cols, head):
        """`cells`: the distinct cells' eight inputs (U, 8); the empty cell k of position
        rows[k] is distinct cell cols[k]; `head` per position."""
        top = (net.ACT - 1) / net.ACT
        e = torch.nn.functional.embedding_bag(cells, self.embedding, mode="sum")
        a = torch.clamp(e + self.bias0, 0, top)
        count = torch.sparse_coo_tensor(torch.stack([rows, cols]), torch.ones(len(rows)),
                                        (len(head), len(cells)))
        p = torch.sparse.mm(count, a) / net.POOL
        z1 = torch.clamp(torch.bmm(self.w1[head], p.unsqueeze(2)).squeeze(2) + self.b1[head], 0, top)
        z2 = torch.clamp(torch.bmm(self.w2[head], z1.unsqueeze(2)).squeeze(2) + self.b2[head], 0, top)
        return (self.w3[head] * z2).sum(1) + self.b3[head]

    @torch.no_grad()
    def keep_in_range(self):
        # What the integer network can hold (network.h): embeddings summed in int16, the first
        # layer's products summed in int32.
        self.embedding.clamp_(-16, 16)
        self.w1.clamp_(-8, 8)
        self.w2.clamp_(-127, 127)
        self.w3.clamp_(-127, 127)


class Features:
    def __init__(self, shapes_path):
        self.lines = net.line_class_table()
        self.shapes = np.fromfile(shapes_path, dtype=np.uint8)
        assert len(self.shapes) == net.RULES * net.KEY_COUNT

    def batch(self, rec):
        """The model's inputs for the positions `rec`: their empty cells, each distinct cell
        (its four lines in any order) once."""
        boards = rec["cells"].reshape(-1, 15, 15).astype(np.int64)
        inputs, empty = net.cell_inputs(boards, rec["rule"], self.lines, self.shapes)
        rows, where = np.nonzero(empty)
        cells = inputs[rows, where]
        code = np.sort(cells[:, :4] * 1024 + (cells[:, 4:] - net.LINE_CLASSES), axis=1)
        packed = np.stack([(code[:, 0] << 23) | code[:, 1], (code[:, 2] << 23) | code[:, 3]], 1)
        distinct, cols = np.unique(packed, axis=0, return_inverse=True)
        code = np.stack([distinct[:, 0] >> 23, distinct[:, 0] & (2**23 - 1),
                         distinct[:, 1] >> 23, distinct[:, 1] & (2**23 - 1)], 1)
        cells = np.concatenate([code // 1024, code % 1024 + net.LINE_CLASSES], axis=1)
        head = rec["rule"].astype(np.int64) * 2 + rec["side"].astype(np.int64) - 1
        return (torch.from_numpy(cells), torch.from_numpy(rows), torch.from_numpy(cols.reshape(-1)),
                torch.from_numpy(head))


# The positions and features the batch makers read (set before the pool forks).
_shared = {}


def _make_batch(task):
    which, idx = task
    r = _shared[which][idx]
    return _shared["features"].batch(r), r["outcome"].copy(), r["score"].copy(), idx


def batches(pool, which, order, size):
    """The batches of `_shared[which]` in `order`, made by the pool a few ahead."""
    tasks = ((which, order[i:i + size]) for i in range(0, len(order), size))
    return pool.imap(_make_batch, tasks, chunksize=1) if pool else map(_make_batch, tasks)


def bce(logit, target):
    return torch.nn.functional.binary_cross_entropy_with_logits(logit, target, reduction="sum")


def crossentropy_np(p, t):
    p = np.clip(p, 1e-12, 1 - 1e-12)
    return -(t * np.log(p) + (1 - t) * np.log(1 - p))


@torch.no_grad()
def measure(model, pool, which, batch=4096):
    """Mean outcome and score losses of the model and of the tables on `_shared[which]`."""
    rec = _shared[which]
    out = {"model_outcome": 0.0, "model_score": 0.0}
    for x, outcome, score, _ in batches(pool, which, np.arange(len(rec)), batch):
        logit = model(*x)
        out["model_outcome"] += bce(logit, torch.from_numpy(outcome)).item()
        out["model_score"] += bce(logit, torch.from_numpy(score)).item()
    n = max(1, len(rec))
    p = 1 / (1 + np.exp(-rec["table"].astype(np.float64)))
    return {"positions": len(rec), "model_outcome": out["model_outcome"] / n,
            "model_score": out["model_score"] / n,
            "table_outcome": float(crossentropy_np(p, rec["outcome"]).mean()),
            "table_score": float(crossentropy_np(p, rec["score"]).mean())}


def report(name, m):
    print(f"  {name}: {m['positions']} positions, network {m['model_outcome']:.4f} (outcome) "
          f"{m['model_score']:.4f} (score), tables {m['table_outcome']:.4f} "
          f"{m['table_score']:.4f}", flush=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--data", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--epochs", type=int, default=6, help="the epochs the rate's cosine spans")
    ap.add_argument("--stop-after", type=int, default=0,
                    help="stop after this many epochs (0: all of them)")
    ap.add_argument("--batch", type=int, default=1024)
    ap.add_argument("--rate", type=float, default=2e-3)
    ap.add_argument("--decay", type=float, default=1e-5, help="decoupled weight decay a step")
    ap.add_argument("--deep-weight", type=float, default=0, help="0: no deep positions fitted")
    ap.add_argument("--first", type=int, default=0,
                    help="only the first N positions of positions.bin (0: all)")
    ap.add_argument("--threads", type=int, default=4, help="torch's threads")
    ap.add_argument("--workers", type=int, default=3, help="processes making the batches")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--limit", type=int, default=0, help="at most this many fitted positions")
    args = ap.parse_args()
    torch.set_num_threads(args.threads)
    torch.manual_seed(args.seed)
    rng = np.random.default_rng(args.seed)

    feats = Features(os.path.join(args.data, "shapes.bin"))
    main_rec = load(os.path.join(args.data, "positions.bin"))
    if args.first:
        main_rec = main_rec[:args.first]
    main_rec = main_rec[(main_rec["flags"] & QUIET) != 0]
    held = main_rec[(main_rec["flags"] & HELD) != 0]
    fit = main_rec[(main_rec["flags"] & HELD) == 0]
    weights = np.ones(len(fit), dtype=np.float32)
    deep_path = os.path.join(args.data, "deep.bin")
    deep_held = None
    if os.path.exists(deep_path):
        deep = load(deep_path)
        deep = deep[(deep["flags"] & QUIET) != 0]
        deep_held = deep[(deep["flags"] & HELD) != 0]
        if args.deep_weight > 0:
            deep_fit = deep[(deep["flags"] & HELD) == 0]
            fit = np.concatenate([fit, deep_fit])
            weights = np.concatenate([weights, np.full(len(deep_fit), args.deep_weight,
                                                       dtype=np.float32)])
    if args.limit:
        fit, weights = fit[:args.limit], weights[:args.limit]
    print(f"fitting {len(fit)} positions, {len(held)} held out", flush=True)

    _shared.update(features=feats, fit=fit, held=held, deep_held=deep_held)
    pool = multiprocessing.get_context("fork").Pool(args.workers) if args.workers else None
    model = Model(args.seed)
    opt = torch.optim.Adam(model.parameters(), lr=args.rate)
    steps = (len(fit) + args.batch - 1) // args.batch
    total = steps * args.epochs
    step = 0
    for epoch in range(args.stop_after or args.epochs):
        start = time.time()
        running, seen = 0.0, 0
        order = rng.permutation(len(fit))
        for s, (x, outcome, score, idx) in enumerate(batches(pool, "fit", order, args.batch)):
            rate = args.rate * (0.05 + 0.95 * 0.5 * (1 + math.cos(math.pi * step / total)))
            for group in opt.param_groups:
                group["lr"] = rate
            target = torch.from_numpy((1 - SCORE_SHARE) * outcome + SCORE_SHARE * score)
            w = torch.from_numpy(weights[idx])
            logit = model(*x)
            loss = (torch.nn.functional.binary_cross_entropy_with_logits(
                logit, target, reduction="none") * w).sum() / w.sum()
            opt.zero_grad()
            loss.backward()
            opt.step()
            with torch.no_grad():
                for p in model.parameters():
                    p.mul_(1 - rate * args.decay / args.rate)
            model.keep_in_range()
            running += loss.item() * len(idx)
            seen += len(idx)
            step += 1
            if s % 500 == 0:
                print(f"  epoch {epoch} step {s}/{steps} loss {running / max(1, seen):.4f} "
                      f"({time.time() - start:.0f} s)", flush=True)
        print(f"epoch {epoch}: fit loss {running / max(1, seen):.4f}, "
              f"{time.time() - start:.0f} s", flush=True)
        report("held out", measure(model, pool, "held"))
        if deep_held is not None and len(deep_held):
            report("held-out deep labels", measure(model, pool, "deep_held"))
        torch.save(model.state_dict(), args.out)


if __name__ == "__main__":
    main()
