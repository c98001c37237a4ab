#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 Stand console team
"""standctl on three stands at once against one: backup read and write of 120 packets each, the
simulators paced at 9600 baud. The measure is the time of three over the time of one.

usage: bench/bench_standctl.py BUILD_DIR [--runs N] [--transport pty|tcp] [--baud 9600|0]
"""
import argparse, os, statistics, tempfile

from benchlib import start_sim, stop, timed


def run(build, transport, baud, stands, tmp):
    sims, ports = [], []
    for i in range(stands):
        memory = os.path.join(tmp, f"memory{i}.bin")
        with open(memory, "wb") as f:
            f.write(os.urandom(120 * 512))
        p, port = start_sim(build, baud, transport, memory)
        sims.append(p)
        ports += ["--port", port]
    try:
        r1 = timed(build, ["backup", "read", "-o", os.path.join(tmp, "room{n}.bin")] + ports)
        r2 = timed(build, ["backup", "write", os.path.join(tmp, "room1.bin")] + ports)
        ok = r1.status == 0 and r2.status == 0
        if not ok:
            print((r1.stdout + r2.stdout).strip())
        return ok, r1.wall, r2.wall
    finally:
        stop(sims)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--transport", default="pty", choices=["pty", "tcp"])
    ap.add_argument("--baud", type=int, default=9600, help="the simulators' pace; 0: full speed")
    a = ap.parse_args()
    times = {1: [], 3: []}
    failed = 0
    for _ in range(a.runs):
        for stands in (1, 3):
            with tempfile.TemporaryDirectory() as tmp:
                ok, read, write = run(a.build, a.transport, a.baud, stands, tmp)
                if ok:
                    times[stands].append(read + write)
                else:
                    failed += 1
    if not times[1] or not times[3]:
        print(f"no complete run ({failed} failed)")
        return
    one, three = statistics.median(times[1]), statistics.median(times[3])
    print(f"{a.transport}, {a.baud or 'full speed'}: one stand {one:.1f} s, three stands {three:.1f} s = {three / one:.3f} x "
          f"(medians of {len(times[1])} and {len(times[3])} runs; {failed} runs failed)")


if __name__ == "__main__":
    main()
