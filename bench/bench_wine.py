#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 Stand console team
"""An edition built for Windows and run under Wine against the same edition on Linux: the time from
start to the port probe on the line, and peak resident memory. Wine is not Windows: a figure to
watch, not a target.

usage: bench/bench_wine.py LINUX_BUILD WINDOWS_BUILD [EDITION ...] [--runs N]

Both programs get the slave side of one pseudo-terminal as COM1 (Wine's own port mapping in a
throw-away Wine prefix, [Ports] in the Linux settings); this script holds the master side and
answers the probe. The Wine server is started once and kept, so each run times the program, not
the server's start.
"""
import argparse, os, pty, select, statistics, subprocess, tempfile, time, tty

from benchlib import peak_rss_kib

PROBE = bytes([0xA5, 0, 0, 0x5A])
ANSWER = bytes([0x5A, 0, 0xFF, 0xA5])
WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver"


def windows_pid(exe):
    """Wine runs the program in a process of its own whose command line names the .exe."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                args = f.read().split(b"\0")
        except OSError:
            continue
        if args and args[0].lower().endswith(exe.lower().encode()):
            return int(entry)
    return None


def timed_start(argv, env, master, exe=None):
    """Seconds from start to the probe on the line, and the program's peak RSS in KiB."""
    t0 = time.monotonic()
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    got = b""
    try:
        while PROBE not in got:
            r, _, _ = select.select([master], [], [], 30)
            if not r:
                raise RuntimeError(f"{argv}: no probe on the line")
            got += os.read(master, 64)
        startup = time.monotonic() - t0
        os.write(master, ANSWER)
        time.sleep(2)  # start-up settles
        pid = windows_pid(exe) if exe else proc.pid
        rss = peak_rss_kib(pid) if pid else 0
        return startup, rss
    finally:
        if exe:
            pid = windows_pid(exe)
            if pid:
                os.kill(pid, 9)
        proc.kill()
        proc.wait()
        while select.select([master], [], [], 0.2)[0]:  # what the last run left on the line
            os.read(master, 4096)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("linux_build")
    ap.add_argument("windows_build")
    ap.add_argument("editions", nargs="*", default=["quessa"])
    ap.add_argument("--runs", type=int, default=5)
    a = ap.parse_args()
    master, slave = pty.openpty()
    tty.setraw(master)
    tty.setraw(slave)
    device = os.ttyname(slave)
    with tempfile.TemporaryDirectory() as tmp:
        prefix = os.path.join(tmp, "wine")
        wenv = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
        run = lambda *args: subprocess.run([WINE, *args], env=wenv, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL, check=True)
        run("wineboot", "--init")
        # Wine passes no QT_* variable on; the prefix's environment carries it.
        run("reg", "add", r"HKCU\Environment", "/v", "QT_QPA_PLATFORM", "/d", "offscreen", "/f")
        run("reg", "add", r"HKLM\Software\Wine\Ports", "/v", "COM1", "/d", device, "/f")
        subprocess.run([WINESERVER, "-k"], env=wenv)
        server = subprocess.Popen([WINESERVER, "-f", "-p"], env=wenv)
        try:
            for edition in a.editions:
                title = edition.capitalize()
                exe = os.path.join(a.windows_build, "bin", edition + ".exe")
                timed_start([WINE, exe], wenv, master, edition + ".exe")  # the prefix's first start
                wine = [timed_start([WINE, exe], wenv, master, edition + ".exe") for _ in range(a.runs)]
                conf = os.path.join(tmp, "linux")
                os.makedirs(os.path.join(conf, title), exist_ok=True)
                with open(os.path.join(conf, title, title + ".conf"), "w") as f:
                    f.write(f"[Ports]\nCOM1={device}\n")
                lenv = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_CONFIG_HOME=conf)
                linux = [timed_start([os.path.join(a.linux_build, "bin", edition)], lenv, master) for _ in range(a.runs)]
                w = [statistics.median(x[i] for x in wine) for i in range(2)]
                l = [statistics.median(x[i] for x in linux) for i in range(2)]
                print(f"{edition}: start-up to the probe {w[0]*1000:.0f} ms under Wine vs {l[0]*1000:.0f} ms on Linux "
                      f"= {w[0]/l[0]:.2f} x; peak RSS {w[1]/1024:.1f} MiB vs {l[1]/1024:.1f} MiB "
                      f"(medians of {a.runs})", flush=True)
        finally:
            subprocess.run([WINESERVER, "-k"], env=wenv)
            server.wait()
    os.close(master)
    os.close(slave)


if __name__ == "__main__":
    main()
