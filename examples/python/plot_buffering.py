"""Runs one buffering cycle and plots the points of OUT1 into a PNG file with
matplotlib (the package's "plot" extra), or, without a file name, writes them
as CSV (point,value) to standard output.

    ZDS4_SIMULATOR=1 PYTHONPATH=build/release/python/package \
        python3 examples/python/plot_buffering.py [POINTS] [FILE.png]
"""

import importlib
import importlib.util
import sys
from typing import Any, List, Optional

import zds4


def plot(points: List[Optional[float]], target: str) -> None:
    matplotlib: Any = importlib.import_module("matplotlib")
    matplotlib.use("Agg")
    plt: Any = importlib.import_module("matplotlib.pyplot")
    figure, axes = plt.subplots(figsize=(10, 4))
    axes.plot(range(1, len(points) + 1), [float("nan") if v is None else v for v in points], linewidth=0.7)
    axes.set_xlabel("point")
    axes.set_ylabel("OUT1 value")
    axes.set_title(f"Buffering cycle, {len(points)} points")
    figure.tight_layout()
    figure.savefig(target, dpi=100)


def main() -> int:
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 2000
    target = sys.argv[2] if len(sys.argv) > 2 else None
    if target is not None and importlib.util.find_spec("matplotlib") is None:
        print(f"plot_buffering: {target} needs matplotlib, which is not installed (pip install 'zds4[plot]')",
              file=sys.stderr)
        return 2
    try:
        with zds4.open() as device:
            points = device.run_buffering(points=count, poll_ms=200)
    except zds4.Error as error:
        print(f"plot_buffering: {error}", file=sys.stderr)
        return 1
    if target is None:
        print("point,value")
        for number, value in enumerate(points, start=1):
            print(f"{number},{'' if value is None else value}")
        return 0
    plot(points, target)
    print(f"wrote {target}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
