#!/usr/bin/python3
"""Reference timings with numpy for the reader benchmarks.

  numpy_reader.py total FILE     fromfile + reshape + per-column min and max
  numpy_reader.py column FILE    memmap column copy of one column
  numpy_reader.py column1 FILE   the same once, silent (for whole-process timing)
  numpy_reader.py total1 FILE    one total run, for timing whole processes
Binary layout with a 1000-key header as make_selvar writes it.
"""
import struct
import sys
import time

import numpy as np


def header_end(path):
    with open(path, "rb") as f:
        vc, kc, il, tl = struct.unpack("<4i", f.read(16))
    text = 60 if il // kc == 9 else 40
    return vc, 16 + 4 * il + kc * text + tl


def main():
    mode, path = sys.argv[1], sys.argv[2]
    vc, off = header_end(path)
    runs = []
    for _ in range(1 if mode in ("total1", "column1") else 5):
        t0 = time.perf_counter()
        if mode in ("total", "total1"):
            a = np.fromfile(path, dtype="<f8", offset=off)
            n = a.size // vc
            a = a[: n * vc].reshape(n, vc)
            mins = a[:, 1:].min(axis=0)
            maxs = a[:, 1:].max(axis=0)
            tops = 1.05 * maxs - 0.05 * mins
        else:
            m = np.memmap(path, dtype="<f8", mode="r", offset=off)
            n = m.size // vc
            col = np.array(m[: n * vc].reshape(n, vc)[:, 1 + 500])
        runs.append(time.perf_counter() - t0)
    if mode not in ("total1", "column1"):
        print(f"{mode} {path}: best {min(runs)*1000:.0f} ms, median {sorted(runs)[2]*1000:.0f} ms")


main()
