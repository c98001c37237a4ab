#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 Stand console team
"""One standctl backing up a fleet: `backup read` of N stands at once, each behind its own TCP
device server (a stand-sim --tcp each, or with --one-simulator one stand-sim --tcp-stands N for
all), against the same of one stand; then the fleet again with some of its servers never
accepting. Every backup file is compared with its simulator's memory.

Reports medians of: wall time (N over one), standctl's CPU time (user + system) over its wall
time, its peak RSS and the most files it held open, the CPU the simulators and everything else on
the machine took over the same time (in cores), and how much longer the fleet takes with hanging
servers in it; with several fleet sizes, how standctl's CPU time grows from one size to the next.
The load average includes the simulators of the runs before.

usage: bench/bench_fleet.py BUILD_DIR [--stands 100[,500...]] [--packets 120] [--baud 0|9600]
                            [--gather MS] [--hanging 10] [--runs 3] [--one-simulator]
"""
import argparse, json, os, resource, statistics, tempfile, time

from benchlib import HangingServer, cpu_seconds, idle_seconds, load, start_sim, start_stands, stop, timed


def start_simulators(a, count, tmp):
    """`count` stands with memories of their own, each behind a TCP device server: a stand-sim
    each, or one for all of them (--one-simulator). Returns the processes, and each stand's
    device and memory file."""
    memories = [os.path.join(tmp, f"memory-{k}.bin") for k in range(1, count + 1)]
    for memory in memories:
        with open(memory, "wb") as f:
            f.write(os.urandom(a.packets * 512))
    extra = ["--gather", str(a.gather)] if a.gather else []
    if a.one_simulator:
        p, devices = start_stands(a.build, a.baud, count, os.path.join(tmp, "memory-{n}.bin"), extra=extra)
        sims = [p]
    else:
        sims, devices = [], []
        for memory in memories:
            p, device = start_sim(a.build, a.baud, "tcp", memory, extra=extra)
            sims.append(p)
            devices.append(device)
    if not all(devices):
        stop(sims)
        raise RuntimeError("a simulator gave no address")
    return sims, list(zip(devices, memories))


def run(a, stands, hanging, tmp):
    """One backup read of `stands` stands, `hanging` of them behind servers that never accept.
    Returns the standctl run, the simulators' CPU time over it and that of everything else on
    the machine (the benchmark itself, other work), or None when a stand that
    answers failed or its file differs from its memory."""
    hang_at = set(range(0, stands, max(1, stands // hanging))[:hanging]) if hanging else set()
    sims, servers, memories, lines = [], [], {}, []
    try:
        sims, simulated = start_simulators(a, stands - len(hang_at), tmp)
        simulated = iter(simulated)
        for i in range(stands):
            name = f"stand{i + 1:03d}"
            if i in hang_at:
                servers.append(HangingServer())
                lines.append(f"{name} {servers[-1].device()}")
                continue
            device, memories[name] = next(simulated)
            lines.append(f"{name} {device}")
        stands_file = os.path.join(tmp, "stands.txt")
        with open(stands_file, "w") as f:
            f.write("\n".join(lines) + "\n")
        before, idle, t0 = [cpu_seconds(p.pid) for p in sims], idle_seconds(), time.monotonic()
        r = timed(a.build, ["backup", "read", "--json", "-o", os.path.join(tmp, "{name}.bin"), "--stands", stands_file])
        busy = os.cpu_count() * (time.monotonic() - t0) - (idle_seconds() - idle)
        sims_cpu = sum(cpu_seconds(p.pid) - b for p, b in zip(sims, before))
        others = busy - sims_cpu - r.cpu
    finally:
        stop(sims)
        for s in servers:
            s.close()
    results = {o["name"]: o for o in map(json.loads, r.stdout.splitlines())}
    bad = []
    for name, memory in memories.items():
        o = results.get(name, {})
        if o.get("result") != "ok":
            bad.append(f"{name}: {o.get('detail', 'no result')}")
            continue
        with open(o["file"], "rb") as got, open(memory, "rb") as want:
            if got.read() != want.read():
                bad.append(f"{name}: {o['file']} differs from the simulator's memory")
    bad += [f"stand{i + 1:03d}: {results.get(f'stand{i + 1:03d}', {}).get('result')}, not a port failure"
            for i in hang_at if results.get(f"stand{i + 1:03d}", {}).get("result") != "port unavailable"]
    if bad:
        print(f"  run of {stands} failed ({len(bad)}): " + "; ".join(bad[:5]))
        return None
    return r, sims_cpu, others


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--stands", default="100", help="fleet sizes, separated by commas: 100,500")
    ap.add_argument("--packets", type=int, default=120)
    ap.add_argument("--baud", type=int, default=0, help="the simulators' pace; 0: full speed")
    ap.add_argument("--gather", type=int, default=0,
                    help="paced replies leave in pieces this many ms apart, as device servers pass them on; "
                         "0: every byte as the line delivers it")
    ap.add_argument("--hanging", type=int, default=10,
                    help="servers of the largest fleet that never accept; 0: no such run")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--one-simulator", action="store_true",
                    help="all stands in one stand-sim (--tcp-stands), not a stand-sim each")
    a = ap.parse_args()
    sizes = [int(n) for n in a.stands.split(",")]
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    print(f"{a.stands} stands, {a.packets} packets, {a.baud or 'full speed'}, pieces gathered over {a.gather} ms, "
          f"{a.hanging} hanging, {'one simulator' if a.one_simulator else 'a simulator each'}; "
          f"open files limit {soft}/{hard}; {load()}")
    cases = {"one": (1, 0)}
    cases.update({f"fleet of {n}": (n, 0) for n in sizes})
    if a.hanging:
        cases["hanging"] = (max(sizes), a.hanging)
    got = {case: [] for case in cases}
    for n in range(a.runs):
        for case, (stands, hanging) in cases.items():
            with tempfile.TemporaryDirectory() as tmp:
                before = load()
                result = run(a, stands, hanging, tmp)
            if result:
                r, sims_cpu, others = result
                got[case].append((r, sims_cpu, others))
                print(f"  run {n + 1} {case}: {r.wall:.2f} s wall, standctl CPU {r.cpu:.2f} s, "
                      f"{r.rss_kib / 1024:.1f} MiB, {r.files} files; simulators' CPU {sims_cpu:.2f} s, "
                      f"everything else {others:.2f} s; {before}", flush=True)
    if not all(got.values()):
        print("no complete run of every case")
        return
    med = lambda case, f: statistics.median(f(*run) for run in got[case])
    one = med("one", lambda r, sims, others: r.wall)
    for n in sizes:
        fleet = med(f"fleet of {n}", lambda r, sims, others: r.wall)
        print(f"wall: one stand {one:.2f} s, {n} stands {fleet:.2f} s = {fleet / one:.3f} x")
    for case in cases:
        print(f"{case}: standctl CPU {med(case, lambda r, sims, others: r.cpu):.2f} s = "
              f"{100 * med(case, lambda r, sims, others: r.cpu / r.wall):.1f} % of wall, peak RSS "
              f"{med(case, lambda r, sims, others: r.rss_kib) / 1024:.1f} MiB, "
              f"at most {max(r.files for r, sims, others in got[case])} files open; simulators' CPU "
              f"{med(case, lambda r, sims, others: sims / r.wall):.2f} cores, everything else "
              f"{med(case, lambda r, sims, others: others / r.wall):.2f} cores")
    for smaller, larger in zip(sizes, sizes[1:]):
        cpu = lambda n: med(f"fleet of {n}", lambda r, sims, others: r.cpu)
        print(f"standctl CPU, {larger} stands over {smaller}: {cpu(larger) / cpu(smaller):.2f} "
              f"(stands: {larger / smaller:.2f})")
    if a.hanging:
        hanging = med("hanging", lambda r, sims, others: r.wall)
        fleet = med(f"fleet of {max(sizes)}", lambda r, sims, others: r.wall)
        print(f"with {a.hanging} hanging: {hanging:.2f} s, {hanging - fleet:+.2f} s over the fleet")
    print(f"(medians of {', '.join(f'{len(v)} {k}' for k, v in got.items())} runs; {load()})")


if __name__ == "__main__":
    main()
