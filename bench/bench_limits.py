#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 Stand console team
"""What standctl's size limits cost: listing a library brand of many models, and the memory a
stand costs when thousands are probed at once.

usage: bench/bench_limits.py BUILD_DIR [--models 1000,5000] [--stands 1,1000,10000]

The stands are connections to one loopback server that accepts them all and never answers, so
every stand's link is open and waiting when standctl's memory peaks; each probe then fails on its
own time-out. Peak RSS comes from the kernel's account of the child (wait4).
"""
import argparse, os, resource, selectors, shutil, socket, subprocess, tempfile, threading, time

from benchlib import binary, timed


def library_run(build, models, tmp):
    """standctl copied beside code.txt and a library of one brand with `models` models."""
    folder = os.path.join(tmp, f"lib{models}")
    brand = os.path.join(folder, "232Code", "Big")
    os.makedirs(brand)
    for name in ("standctl", "code.txt"):
        shutil.copy(binary(build, name), folder)
    for i in range(models):
        with open(os.path.join(brand, f"Model-{i:05}.ini"), "w") as f:
            f.write(f"; Reference: manual {i}\n[Option]\nBaudRate=9600\nOpen=02 50 4F 4E 03\nClose=02 50 4F 46 03\n")
    t0 = time.monotonic()
    out = subprocess.run([os.path.join(folder, "standctl"), "library", "models", "Big"], capture_output=True, text=True)
    wall = time.monotonic() - t0
    lines = out.stdout.count("\n") - 1  # the header
    if out.returncode != 0 or lines != models:
        raise SystemExit(f"library models: status {out.returncode}, {lines} models listed of {models}")
    return wall


class SilentServer:
    """Accepts every connection and holds it, never sending a byte. It listens on every address
    so that each stand can have an address of its own in 127.0.0.0/8: standctl takes a port once."""

    def __init__(self):
        soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
        resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
        self.sock = socket.socket()
        self.sock.bind(("0.0.0.0", 0))
        self.sock.listen(4096)
        self.port = self.sock.getsockname()[1]
        self.held, self.stop = [], threading.Event()
        self.thread = threading.Thread(target=self.serve)
        self.thread.start()

    def serve(self):
        sel = selectors.DefaultSelector()
        sel.register(self.sock, selectors.EVENT_READ)
        while not self.stop.is_set():
            for _ in sel.select(0.1):
                c, _ = self.sock.accept()
                self.held.append(c)

    def release(self):
        for c in self.held:
            c.close()
        self.held.clear()

    def close(self):
        self.stop.set()
        self.thread.join()
        self.release()
        self.sock.close()


def stands_run(build, server, stands, tmp):
    path = os.path.join(tmp, f"{stands}.stands")
    with open(path, "w") as f:
        for i in range(stands):
            f.write(f"stand{i} tcp://127.{i // 62500}.{i // 250 % 250}.{i % 250 + 1}:{server.port}\n")
    run = timed(build, ["probe", "--stands", path])
    server.release()
    # Every stand is silent: each fails alone, with "did not answer".
    if run.status != 4:
        raise SystemExit(f"probe of {stands} silent stands: status {run.status}\n{run.stderr[-2000:]}")
    return run


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--models", default="1000,5000")
    ap.add_argument("--stands", default="1,1000,10000")
    a = ap.parse_args()
    with tempfile.TemporaryDirectory() as tmp:
        for models in [int(x) for x in a.models.split(",") if x]:
            print(f"library models, one brand of {models} models: {library_run(a.build, models, tmp):.2f} s", flush=True)
        server = SilentServer()
        try:
            base = None
            for stands in [int(x) for x in a.stands.split(",") if x]:
                run = stands_run(a.build, server, stands, tmp)
                line = (f"probe, {stands} silent stands: peak RSS {run.rss_kib / 1024:.1f} MiB, "
                        f"{run.files} files open, {run.wall:.1f} s")
                if base is None:
                    base = run
                elif stands > base_stands:
                    per = (run.rss_kib - base.rss_kib) / (stands - base_stands)
                    line += f", {per:.1f} KiB a stand over {base_stands}"
                if base is run:
                    base_stands = stands
                print(line, flush=True)
        finally:
            server.close()


if __name__ == "__main__":
    main()
