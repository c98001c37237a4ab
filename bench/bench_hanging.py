#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 Stand console team
"""Device servers that never accept: the console's window and failure message with port 1 on
one, and standctl probing four of them and one stand simulator on a pseudo-terminal.

A hanging server is a loopback socket whose listening queue is full (benchlib.HangingServer).

usage: bench/bench_hanging.py BUILD_DIR [--runs N] [--edition quessa]
"""
import argparse, os, statistics, subprocess

from benchlib import HangingServer, start_sim, stop, timed


def console(build, edition):
    server = HangingServer()
    try:
        r = subprocess.run([os.path.join(build, "bin", "bench_hanging_window"), server.device(), edition],
                           capture_output=True, text=True, env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    finally:
        server.close()
    words = r.stdout.split()  # window shown N ms, failure message M ms
    return int(words[2]), int(words[6])


def standctl(build):
    servers = [HangingServer() for _ in range(4)]
    sim, good = start_sim(build, 0, "pty")
    ports = [s.device() for s in servers[:2]] + [good] + [s.device() for s in servers[2:]]
    try:
        r = timed(build, ["probe"] + sum((["--port", p] for p in ports), []))
    finally:
        stop([sim])
        for s in servers:
            s.close()
    lines = r.stdout.splitlines()
    ok = any(l.startswith(good + " ") and "connected" in l for l in lines) and \
        sum("cannot open tcp://" in l for l in lines) == 4
    if not ok:
        print(r.stdout.strip())
    return ok, r.wall


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--edition", default="quessa")
    a = ap.parse_args()
    shown, message = zip(*(console(a.build, a.edition) for _ in range(a.runs)))
    print(f"{a.edition}, port 1 on a hanging server: window shown {statistics.median(shown)} ms, "
          f"failure message {statistics.median(message)} ms after main (medians of {a.runs})")
    runs = [standctl(a.build) for _ in range(a.runs)]
    walls = [w for ok, w in runs if ok]
    if walls:
        print(f"standctl probe, four hanging servers and one stand: {statistics.median(walls):.2f} s wall "
              f"(median of {len(walls)}; {len(runs) - len(walls)} runs failed)")
    else:
        print("standctl: no complete run")


if __name__ == "__main__":
    main()
