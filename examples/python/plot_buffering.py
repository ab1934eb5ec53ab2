"""Runs one buffering cycle and plots the points of OUT1 with matplotlib
(when it is installed), or writes them as CSV otherwise.

    ZDS4_SIMULATOR=1 PYTHONPATH=python ZDS4_DLL_PATH=build/release/library \
        python3 examples/python/plot_buffering.py [POINTS] [FILE.png]
"""

import sys

import zds4


def main() -> int:
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 2000
    target = sys.argv[2] if len(sys.argv) > 2 else "buffering.png"
    with zds4.open() as device:
        points = device.run_buffering(points=count, poll_ms=200)
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        print("point,value")
        for number, value in enumerate(points, start=1):
            print(f"{number},{'' if value is None else value}")
        return 0
    figure, axes = plt.subplots(figsize=(10, 4))
    axes.plot(range(1, len(points) + 1), [float("nan") if v is None else v for v in points], linewidth=0.7)
    axes.set_xlabel("point")
    axes.set_ylabel("OUT1 value")
    axes.set_title(f"Buffering cycle, {len(points)} points")
    figure.tight_layout()
    figure.savefig(target, dpi=100)
    print(f"wrote {target}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
