#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 Stand console team
"""standctl watch over a fleet: N stands of one `stand-sim --tcp-stands` process, paced at 9600
baud, probed every --every seconds for --minutes. Reports standctl's CPU time as a share of one
core over the whole window, its peak RSS, and each round's duration as the watch itself measures
it (stand_watch_round_duration_seconds), with how many stands answered in it.

Targets: CPU at most 1 % of one core, peak RSS at most 64 MB, every round within 2 s when every
stand answers.

The metrics are scraped every --scrape seconds (15, a common Prometheus interval); each scrape
is part of standctl's CPU time.

usage: bench/bench_watch.py BUILD_DIR [--stands 500] [--every 60] [--minutes 10] [--baud 9600]
                            [--scrape 15]
"""
import argparse, os, re, signal, socket, statistics, subprocess, tempfile, time, urllib.request

from benchlib import binary, cpu_seconds, load, peak_rss_kib, start_stands, stop


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def metric(text, name):
    m = re.search(rf"^{name} (\S+)$", text, re.M)
    return float(m.group(1)) if m else None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--stands", type=int, default=500)
    ap.add_argument("--every", type=int, default=60)
    ap.add_argument("--minutes", type=float, default=10)
    ap.add_argument("--baud", type=int, default=9600)
    ap.add_argument("--scrape", type=float, default=15)
    a = ap.parse_args()
    print(f"{a.stands} stands, a round every {a.every} s for {a.minutes} min, simulators at "
          f"{a.baud or 'full speed'}, scraped every {a.scrape:g} s; {load()}")
    sim, devices = start_stands(a.build, a.baud, a.stands)
    assert all(d.startswith("tcp://") for d in devices), devices[:3]
    with tempfile.TemporaryDirectory() as tmp:
        stands = os.path.join(tmp, "fleet.stands")
        with open(stands, "w") as f:
            f.writelines(f"stand{i + 1:04d} {d}\n" for i, d in enumerate(devices))
        port = free_port()
        watch = subprocess.Popen([binary(a.build, "standctl"), "watch", "--stands", stands, "--every", str(a.every),
                                  "--listen", f"127.0.0.1:{port}"], stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        rounds = []  # (duration, stands up)
        seen, t0 = 0, time.monotonic()
        cpu0 = cpu_seconds(watch.pid)
        try:
            while time.monotonic() - t0 < a.minutes * 60:
                time.sleep(a.scrape)
                try:
                    text = urllib.request.urlopen(f"http://127.0.0.1:{port}/metrics", timeout=5).read().decode()
                except OSError:
                    continue
                done = int(metric(text, "stand_watch_rounds_total") or 0)
                if done > seen:
                    seen = done
                    up = len(re.findall(r"^stand_up\{.*\} 1$", text, re.M))
                    rounds.append((metric(text, "stand_watch_round_duration_seconds"), up))
                    print(f"  round {done}: {rounds[-1][0]:.2f} s, {up} of {a.stands} up; {load()}", flush=True)
            wall = time.monotonic() - t0
            cpu = cpu_seconds(watch.pid) - cpu0
            rss = peak_rss_kib(watch.pid)
        finally:
            watch.send_signal(signal.SIGTERM)
            watch.wait(10)
            stop([sim])
    durations = [d for d, _ in rounds]
    print(f"standctl CPU {cpu:.2f} s over {wall:.0f} s = {100 * cpu / wall:.2f} % of one core (target 1 %)")
    print(f"peak RSS {rss / 1024:.1f} MiB (target 64 MB)")
    if durations:
        print(f"rounds: {len(durations)}, median {statistics.median(durations):.2f} s, longest {max(durations):.2f} s "
              f"(target 2 s); every stand up in {sum(1 for _, up in rounds if up == a.stands)} of them")
    print(load())


if __name__ == "__main__":
    main()
