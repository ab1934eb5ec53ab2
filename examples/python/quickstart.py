"""quickstart: list the controllers and open the first, read and write a few
settings, run one buffering cycle and print the buffered points.

Try it without hardware on a simulated controller (after a build):
    ZDS4_SIMULATOR=1 PYTHONPATH=build/release/python/package python3 examples/python/quickstart.py
"""

import sys

import zds4

POINTS = 100


def main() -> int:
    found = zds4.devices()
    print(f"{len(found)} controller(s)")
    for index, serial in found:
        print(f"  {index}: {serial}")
    if not found:
        return 1
    try:
        with zds4.open(index=0) as device:
            print(f"opened {device.serial}")
            print("installation mode of head A:", device.head_setup_mode(head=0))
            device.head_setup_mode(head=0, value=1)
            print("sampling cycle:", device.cmn_sampling_cycle())
            out1, out2 = device.measure()
            print(f"measured: OUT1 {out1}, OUT2 {out2}")
            points = device.run_buffering(points=POINTS, poll_ms=200)
            print(f"{len(points)} points")
            for number, value in enumerate(points[:10], start=1):
                print(f"{number:6d} {value}")
    except zds4.Error as error:
        print(error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
