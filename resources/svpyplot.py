# -*- coding: utf-8 -*-
"""Plots the curves of a data table saved by trendix.

svpyplot.py TABLE: the first column of the table is the time, every further
column is drawn against it. Keys in the figure:
  Ctrl+L  show or hide the legend
  Ctrl+R  rebuild the legend where it is
  Ctrl+G  show or hide the grid
  Ctrl+A  show all the data again
"""
import os
import os.path
import re
from sys import argv

if os.environ.get("TRENDIX_PYPLOT_SAVE"):
    # Tests: draw without a display and save the figure instead of showing it.
    import matplotlib
    matplotlib.use("Agg")

import numpy as np
import matplotlib.pyplot as plt

plt.rcParams["axes.grid"] = False
# The curve colours of the program's chart, in slot order.
colors = ["#000000", "#FF0000", "#009900", "#0000FF", "#CC00FF", "#A6CC33",
          "#0099FF", "#FF6600", "#A65D9A", "#336600", "#00CCFF", "#990000",
          "#CC0099", "#00CC00", "#0066FF", "#FFCC00", "#CC99FF", "#00FF66",
          "#33FFFF", "#A65D33", "#CC0066", "#99FFCC", "#99CCFF", "#403300",
          "#A3A3A3", "#CC00CC", "#000099", "#6666FF", "#000066", "#660099",
          "#99FFFF", "#A65D9A", "#00FFCC"]

fname = argv[1] if len(argv) > 1 else "svdat.txt"
print(fname)
coding = "cp1251"

# A head is a name in double quotes or a word; a row of a pair table whose
# first run has ended is shorter, and its value belongs to the column whose
# head stands nearest to it.
field = re.compile(r'"[^"]*"|\S+')
names, starts, rows = [], [], []
if os.path.isfile(fname):
    with open(fname, "rb") as f:
        lines = f.read().decode(coding, errors="replace").splitlines()
    first = lines[0] if lines else ""
    if first.lstrip().startswith("#"):
        first = first.replace("#", " ", 1)
    head = [m for m in field.finditer(first)]
    names = [m.group().strip('"') for m in head]
    starts = [m.start() for m in head]
    for line in lines[1:]:
        items = [m for m in field.finditer(line)]
        if not items or items[0].group().startswith("#") or not names:
            continue
        try:
            values = [float(m.group()) for m in items]
        except ValueError:
            continue
        row = [np.nan] * len(names)
        if len(values) >= len(names):
            row = values[:len(names)]
        else:
            row[0] = values[0]
            for m, v in zip(items[1:], values[1:]):
                nearest = min(range(1, len(names)), key=lambda k: abs(starts[k] - m.start()))
                row[nearest] = v
        rows.append(row)
else:
    print(fname, "is not a file, or the file does not exist")

data = np.array(rows, dtype=float).reshape(len(rows), max(len(names), 1))
t = data[:, 0]
tstart, tend = (t[0], t[-1]) if len(t) else (0.0, 1.0)

fig = plt.figure(figsize=(12, 9))
ax = fig.add_subplot(111)
pmin, pmax = None, None
for i in range(1, len(names)):
    y = data[:, i]
    ax.plot(t, y, color=colors[(i - 1) % len(colors)], linewidth=2, label=names[i])
    shown = y[np.isfinite(y)]
    if shown.size:
        pmin = shown.min() if pmin is None else min(pmin, shown.min())
        pmax = shown.max() if pmax is None else max(pmax, shown.max())
if pmin is None:
    pmin, pmax = 0.0, 1.0
pstart=pmin-(pmax-pmin)*0.10
pend=pmax+(pmax-pmin)*0.10

legend = None
if len(names) > 1:
    legend = ax.legend(framealpha=0.75, prop={"family": "verdana"}, fancybox=True)
    legend.set_draggable(True)
grid_on = True
ax.grid(grid_on, which="major", axis="both", linestyle=":")
ax.tick_params(axis="both", labelsize="x-large")
ax.ticklabel_format(style="plain", useOffset=False)


def on_key(event):
    global legend, grid_on
    key = (event.key or "").lower()
    if key == "ctrl+l" and legend is not None:
        shown = not legend.get_visible()
        legend.set_visible(shown)
        legend.set_draggable(shown)
    elif key == "ctrl+r" and legend is not None:
        shown = legend.get_visible()
        where = getattr(legend, "_loc", "best")
        legend.remove()
        legend = ax.legend(loc=where, framealpha=0.75, prop={"family": "verdana"}, fancybox=True)
        legend.set_draggable(True)
        legend.set_visible(shown)
    elif key == "ctrl+g":
        grid_on = not grid_on
        if grid_on:
            ax.grid(True, which="major", axis="both", linestyle=":")
        else:
            ax.grid(False)
    elif key == "ctrl+a":
        ax.set_xlim(tstart, tend)
        ax.set_ylim(pstart, pend)
    else:
        return
    fig.canvas.draw_idle()


fig.canvas.mpl_connect("key_press_event", on_key)
saveto = os.environ.get("TRENDIX_PYPLOT_SAVE")
if saveto:
    fig.savefig(saveto)
else:
    plt.show()
if os.path.isfile(fname):
    os.remove(fname)
