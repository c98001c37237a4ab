# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 Stand console team
"""What the standctl benchmarks share: simulators, device servers that never accept, and a timed
standctl run with its CPU time, peak memory and open files."""
import os, socket, subprocess, tempfile, threading, time

def binary(build, name):
    return os.path.join(build, "bin", name)


def start_sim(build, baud, transport="tcp", memory=None, packets=120, extra=()):
    """A stand simulator, serving `memory` (a backup file, which then sets the packet count) when
    given; returns the process and the device to give standctl."""
    args = [binary(build, "stand-sim"), "--baud", str(baud), "--packets", str(packets), *extra]
    if memory:
        args += ["--memory", memory]
    if transport == "tcp":
        args += ["--tcp", "0"]
    p = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return p, p.stdout.readline().strip()


def start_stands(build, baud, count, memory_pattern=None, packets=120, extra=()):
    """One simulator of `count` stands, each on a free TCP port of its own, serving the memory
    file `memory_pattern` names with {n} (1..count) when given; returns the process and the
    stands' devices in order."""
    args = [binary(build, "stand-sim"), "--baud", str(baud), "--packets", str(packets), *extra,
            "--tcp-stands", str(count), "0"]
    if memory_pattern:
        args += ["--memory", memory_pattern]
    p = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return p, [p.stdout.readline().strip() for _ in range(count)]


def peak_rss_kib(pid):
    """A running process's peak resident memory so far, in KiB (0 when the system does not say)."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def stop(processes):
    for p in processes:
        p.kill()
    for p in processes:
        p.wait()
        if p.stdout:
            p.stdout.close()


class HangingServer:
    """A loopback socket listening with a backlog of 0 whose queue is already full: the kernel
    drops further SYNs, so a connect neither succeeds nor fails."""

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


def cpu_seconds(pid):
    """The CPU time of a running process so far, in nanoseconds from the scheduler: /proc's
    user and system times count in 10 ms ticks, too coarse for a simulator's share."""
    with open(f"/proc/{pid}/schedstat") as f:
        return int(f.read().split()[0]) / 1e9


class Run:
    """One finished standctl: its exit status, output, wall and CPU time, peak RSS and the most
    files it held open at once."""

    def __init__(self, status, stdout, stderr, wall, cpu, rss_kib, files):
        self.status, self.stdout, self.stderr = status, stdout, stderr
        self.wall, self.cpu, self.rss_kib, self.files = wall, cpu, rss_kib, files


def timed(build, args):
    """Runs standctl with `args` to its end. CPU time and peak RSS come from the kernel's account
    of the child (wait4); open files are sampled every 100 ms."""
    with tempfile.TemporaryFile("w+") as out, tempfile.TemporaryFile("w+") as err:
        t0 = time.monotonic()
        p = subprocess.Popen([binary(build, "standctl")] + args, stdout=out, stderr=err)
        files, done = [0], threading.Event()

        def sample():
            while not done.wait(0.1):
                try:
                    files[0] = max(files[0], len(os.listdir(f"/proc/{p.pid}/fd")))
                except OSError:
                    pass

        sampler = threading.Thread(target=sample)
        sampler.start()
        _, status, usage = os.wait4(p.pid, 0)
        wall = time.monotonic() - t0
        p.returncode = os.waitstatus_to_exitcode(status)
        done.set()
        sampler.join()
        out.seek(0)
        err.seek(0)
        return Run(p.returncode, out.read(), err.read(), wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss,
                   files[0])


def idle_seconds():
    """Idle time of all cores so far, from /proc/stat. The kernel measures idle time exactly but
    samples the busy kinds at its tick, which misses processes that wake at a timer and sleep
    again before the next tick (a paced simulator), so busy time is whatever was not idle."""
    with open("/proc/stat") as f:
        fields = [int(x) for x in f.readline().split()[1:]]
    return (fields[3] + fields[4]) / os.sysconf("SC_CLK_TCK")  # idle, iowait


def load():
    return "load %.2f %.2f %.2f" % os.getloadavg()
