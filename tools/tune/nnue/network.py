"""大师's network evaluation: the line features, the float model the trainer fits, and the integer
model the engine runs (ai/master/eval/network.h), which the exporter writes and checks.

A position is valued for the side to move from its empty cells. Each empty cell has four lines
(the line keys of ai/master/patterns.h: five cells on each side, walls off the board), and each
line two inputs: the arrangement of the four nearest cells on each side, read either way along
the line (LineClasses of them), and the pair of shapes the rule's shape table gives black and
white there (a byte: black low, white high; one block of 256 per rule). A cell's vector is the
sum of its eight embeddings and a bias, clipped to [0, 127/128]; the clipped vectors of the empty
cells are summed (over 32), and a small head per rule and side to move (two clipped layers of
Hidden) gives a logit: the side to move wins with probability sigmoid(logit); the engine's value
is 400 times it.
"""

import numpy as np

REACH = 5  # cells on each side in a line key
SIDE_STATES = 364
KEY_COUNT = SIDE_STATES * SIDE_STATES
SIDE_OFFSET = [363, 360, 351, 324, 243, 0]  # by cells on the board (0..5)
SUB_REACH = 4
SUB_STATES = 121  # 1 + 3 + 9 + 27 + 81
SUB_OFFSET = [120, 117, 108, 81, 0]  # by cells on the board (0..4)
LINE_CLASSES = SUB_STATES * (SUB_STATES + 1) // 2  # unordered pairs of sides
RULES = 4  # lumora, exact five, freestyle, renju (the program's order)
SHAPE_ROWS = RULES * 256
EMBEDDING_ROWS = LINE_CLASSES + SHAPE_ROWS
DIM = 32
HIDDEN = 32
HEADS = 2 * RULES  # rule * 2 + (side - 1)
POOL = 32  # the cells' sum is divided by this
# (dx, dy) of the four directions, in the order of the engine's DirOffset {1, S, S + 1, S - 1}.
DIRECTIONS = [(1, 0), (0, 1), (1, 1), (-1, 1)]

# Integer scales (powers of two): activations and embeddings in 1/128, the layers' weights in
# 1/256.
ACT = 128
WEIGHT = 256


def side_number(number):
    """(cells on the board, their codes nearest first) of one side's number in a line key."""
    m = 0
    while number < SIDE_OFFSET[m]:
        m += 1
    digits = number - SIDE_OFFSET[m]
    codes = []
    for _ in range(m):
        codes.append(digits % 3)
        digits //= 3
    return m, codes


def sub_side(codes):
    """The number of a side cut to its SUB_REACH nearest cells."""
    codes = codes[:SUB_REACH]
    n = SUB_OFFSET[len(codes)]
    for k, c in enumerate(codes):
        n += c * 3**k
    return n


def pair_class(a, b):
    """The class of an unordered pair of side numbers (a line read either way)."""
    if a > b:
        a, b = b, a
    return a * (2 * SUB_STATES - a + 1) // 2 + (b - a)


def line_class_table():
    """LineClass[key] for every line key."""
    sides = [sub_side(side_number(n)[1]) for n in range(SIDE_STATES)]
    table = np.empty(KEY_COUNT, dtype=np.int64)
    for neg in range(SIDE_STATES):
        for pos in range(SIDE_STATES):
            table[neg * SIDE_STATES + pos] = pair_class(sides[neg], sides[pos])
    return table


def line_keys(boards):
    """The line keys of every cell of (N, size, size) boards (0 empty, 1 black, 2 white):
    an (N, size * size, 4) int64 array, directions in DIRECTIONS' order."""
    n, size, _ = boards.shape
    padded = np.full((n, size + 2 * REACH, size + 2 * REACH), 3, dtype=np.int64)
    padded[:, REACH:REACH + size, REACH:REACH + size] = boards
    keys = np.empty((n, size, size, 4), dtype=np.int64)
    for d, (dx, dy) in enumerate(DIRECTIONS):
        total = 0
        for sign, weight in ((-1, SIDE_STATES), (1, 1)):
            on_board = np.zeros((n, size, size), dtype=np.int64)
            digits = np.zeros((n, size, size), dtype=np.int64)
            for k in range(1, REACH + 1):
                ox, oy = sign * k * dx, sign * k * dy
                code = padded[:, REACH + oy:REACH + oy + size, REACH + ox:REACH + ox + size]
                inside = code != 3
                on_board += inside
                digits += np.where(inside, code, 0) * 3**(k - 1)
            offsets = np.array(SIDE_OFFSET, dtype=np.int64)[on_board]
            total = total + (offsets + digits) * weight
        keys[..., d] = total
    return keys.reshape(n, size * size, 4)


def cell_inputs(boards, rules, line_classes, shape_tables):
    """`shape_tables`: the four rules' shape tables, one after the other (RULES * KEY_COUNT
    bytes). The embedding rows of every cell's eight inputs, (N, cells, 8), and which cells are empty,
    (N, cells)."""
    keys = line_keys(boards)
    lines = line_classes[keys]
    rules = np.asarray(rules, dtype=np.int64)[:, None, None]
    shapes = shape_tables[rules * KEY_COUNT + keys].astype(np.int64) + LINE_CLASSES + 256 * rules
    return np.concatenate([lines, shapes], axis=2), boards.reshape(len(boards), -1) == 0


class IntegerModel:
    """The engine's integer network, exactly as ai/master/eval/network.cpp computes it."""

    def __init__(self, weights):
        self.w = weights  # dict of integer numpy arrays (see export)

    def value(self, inputs, empty, head):
        """The network's output (a logit in 1/32768) of one position."""
        w = self.w
        h = w["embedding"][inputs].sum(axis=1) + w["bias0"]  # (cells, DIM)
        h = ((h + 32768) % 65536) - 32768  # int16 sums, as the engine keeps them
        a = np.clip(h, 0, 127)
        s = (a * empty[:, None]).sum(axis=0)
        x1 = np.minimum(s >> 2, 32767)
        acc1 = w["w1"][head] @ x1 + w["b1"][head]
        z1 = np.clip(acc1 >> 11, 0, 127)
        acc2 = w["w2"][head] @ z1 + w["b2"][head]
        z2 = np.clip(acc2 >> 8, 0, 127)
        return int(w["w3"][head] @ z2 + w["b3"][head])
