#!/usr/bin/env python3
"""Shapes of input that real files reach and that used to explode:

  wide1m.dat   a table of 1 000 000 one-letter columns (8 MB)
  wide4m.dat   a table of 4 000 000 one-letter columns (32 MB)
  keys1m.res   a binary Selvar file of 1 000 000 scalar keys, 2 records (80 MB)
  cols100k.dat a table of 100 000 columns C0..C99999 and expr.txt, an
               expression of 13 653 references to its last column

usage: make_wide_inputs.py DIR
"""
import os
import struct
import sys

out = sys.argv[1]
os.makedirs(out, exist_ok=True)


def table(path, names, rows=3):
    with open(path, "w") as f:
        f.write("Tau " + " ".join(names) + "\n")
        ones = " ".join("1" for _ in names)
        for r in range(rows):
            f.write(f"{r} {ones}\n")


table(os.path.join(out, "wide1m.dat"), ["a"] * 1_000_000)
table(os.path.join(out, "wide4m.dat"), ["a"] * 4_000_000)
table(os.path.join(out, "cols100k.dat"), [f"C{i}" for i in range(100_000)])
with open(os.path.join(out, "expr.txt"), "w") as f:
    f.write("+".join(["C99999"] * 13_653))

keys = 1_000_000
with open(os.path.join(out, "keys1m.res"), "wb") as f:
    f.write(struct.pack("<4i", keys + 1, keys, keys * 6, 78))
    index = bytearray()
    for n in range(keys):
        index += struct.pack("<6i", n + 1, 1, 1, 1, 1, 0)
    f.write(index)
    f.write(b"".join(f"K{n:07d}".ljust(40).encode() for n in range(keys)))
    f.write(b"Many keys".ljust(78))
    for r in range(2):
        f.write(struct.pack("<d", float(r)))
        f.write(struct.pack(f"<{keys}d", *([float(r)] * keys)))
