#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 Stand console team
"""Start-up, idle CPU and memory of an edition against the bare window (bench/bare_window.cpp).

Each program gets the slave side of a pseudo-terminal as its serial port; this script holds the
master side, times the port probe from the program's start, answers it, then measures the
program's CPU time and wake-ups over an idle period and its peak resident memory.

usage: bench/bench_console.py BUILD_DIR [EDITION ...] [--idle SECONDS] [--runs N]
"""
import argparse, os, pty, select, statistics, subprocess, tempfile, time, tty

PROBE = bytes([0xA5, 0, 0, 0x5A])
ANSWER = bytes([0x5A, 0, 0xFF, 0xA5])


def status(pid):
    out = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            k, _, v = line.partition(":")
            out[k] = v.strip()
    return out


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def wakeups(pid):
    # The main thread's, where the timer and the event loop run; helper threads come and go.
    s = status(pid)
    return int(s["voluntary_ctxt_switches"]) + int(s["nonvoluntary_ctxt_switches"])


def run(argv, env, idle):
    master, slave = pty.openpty()
    tty.setraw(master)
    tty.setraw(slave)
    name = os.ttyname(slave)
    argv = [a.replace("{device}", name) for a in argv]
    if "STAND_CONF" in env:
        os.makedirs(os.path.dirname(env["STAND_CONF"]), exist_ok=True)
        with open(env["STAND_CONF"], "w") as f:
            f.write(f"[Ports]\nCOM1={name}\n")
    t0 = time.monotonic()
    proc = subprocess.Popen(argv, env=env, stderr=subprocess.DEVNULL)
    got = b""
    while PROBE not in got:
        r, _, _ = select.select([master], [], [], 10)
        if not r:
            proc.kill()
            raise RuntimeError(f"{argv[0]}: no probe on the line")
        got += os.read(master, 64)
    startup = time.monotonic() - t0
    os.write(master, ANSWER)
    time.sleep(2)  # start-up settles; the answer is decoded
    rss = int(status(proc.pid)["VmHWM"].split()[0])
    cpu0, wake0 = cpu_seconds(proc.pid), wakeups(proc.pid)
    time.sleep(idle)
    cpu, wake = cpu_seconds(proc.pid) - cpu0, wakeups(proc.pid) - wake0
    proc.kill()
    proc.wait()
    os.close(master)
    os.close(slave)
    return startup, cpu, wake, rss


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("editions", nargs="*", default=["quessa", "brenvik"])
    ap.add_argument("--idle", type=float, default=60)
    ap.add_argument("--runs", type=int, default=3)
    a = ap.parse_args()
    base = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    bare = [os.path.join(a.build, "bin", "bare_window"), "{device}"]
    rows = []
    for edition in a.editions:
        title = edition.capitalize()
        results = {"console": [], "bare": []}
        for _ in range(a.runs):
            with tempfile.TemporaryDirectory() as tmp:
                env = dict(base, XDG_CONFIG_HOME=tmp, STAND_CONF=os.path.join(tmp, title, title + ".conf"))
                results["console"].append(run([os.path.join(a.build, "bin", edition)], env, a.idle))
            results["bare"].append(run(bare, base, a.idle))
        med = {k: [statistics.median(x[i] for x in v) for i in range(4)] for k, v in results.items()}
        c, b = med["console"], med["bare"]
        rows.append((edition, c, b))
        print(f"{edition}: start-up {c[0]*1000:.0f} ms vs bare {b[0]*1000:.0f} ms = {c[0]/b[0]:.2f} x; "
              f"idle CPU over {a.idle:.0f} s {c[1]:.2f} s vs {b[1]:.2f} s = {c[1]/max(b[1], 0.01):.2f} x; "
              f"wake-ups {c[2]} vs {b[2]}; peak RSS {c[3]/1024:.1f} MiB vs {b[3]/1024:.1f} MiB = {c[3]/b[3]:.2f} x")


if __name__ == "__main__":
    main()
