#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 Stand console team
"""Device servers that never accept: the console's window and failure message with port 1 on
one, and standctl probing four of them and one stand simulator on a pseudo-terminal.

A hanging server is a loopback socket listening with a backlog of 0 whose queue is already full:
the kernel drops further SYNs, so a connect neither succeeds nor fails.

usage: bench/bench_hanging.py BUILD_DIR [--runs N] [--edition quessa]
"""
import argparse, os, socket, statistics, subprocess, time


class HangingServer:
    def __init__(self):
        self.sock = socket.socket()
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(0)
        self.port = self.sock.getsockname()[1]
        self.fillers = []
        for _ in range(2):  # Linux queues backlog + 1
            c = socket.socket()
            c.setblocking(False)
            try:
                c.connect(("127.0.0.1", self.port))
            except BlockingIOError:
                pass
            self.fillers.append(c)

    def device(self):
        return f"tcp://127.0.0.1:{self.port}"

    def close(self):
        for c in self.fillers + [self.sock]:
            c.close()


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
    sim = subprocess.Popen([os.path.join(build, "bin", "stand-sim"), "--baud", "0"], stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, text=True)
    good = sim.stdout.readline().strip()
    ports = [s.device() for s in servers[:2]] + [good] + [s.device() for s in servers[2:]]
    try:
        t0 = time.monotonic()
        r = subprocess.run([os.path.join(build, "bin", "standctl"), "probe"] + sum((["--port", p] for p in ports), []),
                           capture_output=True, text=True)
        wall = time.monotonic() - t0
    finally:
        sim.kill()
        sim.wait()
        for s in servers:
            s.close()
    lines = r.stdout.splitlines()
    ok = any(l.startswith(good + " ") and "connected" in l for l in lines) and \
        sum("cannot open tcp://" in l for l in lines) == 4
    if not ok:
        print(r.stdout.strip())
    return ok, wall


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
