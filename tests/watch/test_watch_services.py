#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 Stand console team
"""standctl watch as its users meet it: scraped by Debian's Prometheus, and its status page in a
real browser (headless Chromium).

  test_watch_services.py prometheus   five stands, each found as it is through Prometheus' API;
                                      one added by SIGHUP; a bad stands file keeps the old one;
                                      the shipped alert rule fires for the silent stand
  test_watch_services.py browser      the status page's rows as Chromium reads them, in English
                                      and Chinese (STAND_SCREENSHOTS=DIR saves a phone-sized
                                      screenshot of each)
"""
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
STANDCTL = os.environ["STANDCTL"]
SIM = os.environ["STAND_SIM"]
PROMETHEUS_DIR = os.environ.get("STAND_PROMETHEUS", os.path.join(ROOT, ".deps/prometheus/usr/bin"))
RULES = os.path.join(ROOT, "packaging/watch/stand-alerts.yml")
SKIP = 77


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for(what, check, timeout=60.0):
    """Polls `check` until it returns something true; fails the test with `what` otherwise."""
    end = time.monotonic() + timeout
    last = None
    while time.monotonic() < end:
        try:
            last = check()
        except (OSError, ValueError, KeyError) as e:
            last = e
        if last and not isinstance(last, Exception):
            return last
        time.sleep(0.3)
    sys.exit(f"FAIL: {what} (last seen: {last!r})")


def http_get(url, timeout=5):
    with urllib.request.urlopen(url, timeout=timeout) as r:
        return r.read().decode()


class Stands:
    """The simulated stands and device servers of a test, stopped together."""

    def __init__(self):
        self.procs = []
        self.sockets = []

    def sim(self, *args):
        p = subprocess.Popen([SIM, "--baud", "0", "--tcp", "0", *args], stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True)
        self.procs.append(p)
        return p.stdout.readline().strip()

    def closing(self):
        """A device server that takes each connection and drops it, as a busy one does."""
        s = socket.socket()
        s.bind(("127.0.0.1", 0))
        s.listen(8)
        self.sockets.append(s)

        def serve():
            while True:
                try:
                    c, _ = s.accept()
                except OSError:
                    return
                c.close()
        threading.Thread(target=serve, daemon=True).start()
        return f"tcp://127.0.0.1:{s.getsockname()[1]}"

    def hanging(self):
        """A device server that never accepts: its backlog is full."""
        s = socket.socket()
        s.bind(("127.0.0.1", 0))
        s.listen(0)
        self.sockets.append(s)
        for _ in range(2):
            c = socket.socket()
            c.setblocking(False)
            c.connect_ex(s.getsockname())
            self.sockets.append(c)
        return f"tcp://127.0.0.1:{s.getsockname()[1]}"

    def stop(self):
        for p in self.procs:
            p.kill()
            p.wait()
        for s in self.sockets:
            s.close()


def start_watch(tmp, stands_file, *extra):
    port = free_port()
    log = open(os.path.join(tmp, "watch.log"), "w")
    watch = subprocess.Popen([STANDCTL, "watch", "--stands", stands_file, "--every", "5", "--timeout", "2",
                              "--listen", f"127.0.0.1:{port}", *extra], stdout=log, stderr=log)
    wait_for("standctl watch answers", lambda: "stand_watch_stands" in http_get(f"http://127.0.0.1:{port}/metrics"))
    return watch, port


def prometheus_test(tmp):
    prometheus = os.path.join(PROMETHEUS_DIR, "prometheus")
    promtool = os.path.join(PROMETHEUS_DIR, "promtool")
    if not os.access(prometheus, os.X_OK):
        print(f"SKIP: no {prometheus} (scripts/setup-deps.sh unpacks it)")
        return SKIP
    # The shipped rules as they are, then a copy whose stand must be down for 5 s, not 10 min.
    subprocess.run([promtool, "check", "rules", RULES], check=True)
    with open(RULES) as f:
        rules = f.read()
    assert "for: 10m" in rules
    with open(os.path.join(tmp, "rules.yml"), "w") as f:
        f.write(rules.replace("for: 10m", "for: 5s"))

    stands = Stands()
    try:
        late = stands.sim()
        stands_file = os.path.join(tmp, "watch.stands")
        first = (f"answering {stands.sim()}\n"
                 f"silent {stands.sim('--silent', 'A5')}\n"
                 f"hanging {stands.hanging()}\n"
                 f"closing {stands.closing()}\n")
        with open(stands_file, "w") as f:
            f.write(first)
        watch, port = start_watch(tmp, stands_file)
        prom_port = free_port()
        with open(os.path.join(tmp, "prometheus.yml"), "w") as f:
            f.write("global:\n  scrape_interval: 1s\n  evaluation_interval: 1s\n"
                    f"rule_files:\n  - {tmp}/rules.yml\n"
                    f"scrape_configs:\n  - job_name: stands\n    static_configs:\n"
                    f"      - targets: ['127.0.0.1:{port}']\n")
        prom = subprocess.Popen([prometheus, f"--config.file={tmp}/prometheus.yml",
                                 f"--storage.tsdb.path={tmp}/data", f"--web.listen-address=127.0.0.1:{prom_port}",
                                 "--log.level=warn"], stdout=subprocess.DEVNULL,
                                stderr=open(os.path.join(tmp, "prometheus.log"), "w"))
        api = f"http://127.0.0.1:{prom_port}/api/v1"

        def query(expr):
            answer = json.loads(http_get(f"{api}/query?" + urllib.parse.urlencode({"query": expr})))
            return {r["metric"].get("stand"): r for r in answer["data"]["result"]}

        def values(expr):
            return {stand: r["value"][1] for stand, r in query(expr).items()}

        expected_up = {"answering": "1", "silent": "0", "hanging": "0", "closing": "0"}
        wait_for("each stand's stand_up in Prometheus", lambda: values("stand_up") == expected_up or None)
        causes = {s: r["metric"]["cause"] for s, r in query("stand_last_failure_info").items()}
        assert causes == {"silent": "no_answer", "hanging": "server_timeout", "closing": "server_closed"}, causes
        serial = query("stand_info")
        assert set(serial) == {"answering"} and serial["answering"]["metric"]["serial"] == "0", serial
        answered = float(values("stand_last_answer_timestamp_seconds")["answering"])
        assert abs(answered - time.time()) < 30, answered
        assert set(values("stand_probe_duration_seconds")) == set(expected_up)
        assert float(values("stand_watch_round_duration_seconds")[None]) < 5

        # The alert rule as shipped fires for the silent stand.
        def firing():
            alerts = json.loads(http_get(f"{api}/alerts"))["data"]["alerts"]
            return {a["labels"]["stand"] for a in alerts if a["labels"].get("alertname") == "StandDown"
                    and a["state"] == "firing"}
        wait_for("StandDown firing for the silent stand", lambda: "silent" in firing())

        # A stand added to the file is watched from the SIGHUP on.
        with open(stands_file, "a") as f:
            f.write(f"late {late}\n")
        watch.send_signal(signal.SIGHUP)
        wait_for("the added stand in Prometheus", lambda: values("stand_up").get("late") == "1")

        # A file with a fault keeps the stands watched so far and says why.
        with open(stands_file, "w") as f:
            f.write("answering\n")
        watch.send_signal(signal.SIGHUP)
        wait_for("the bad file refused on standard error",
                 lambda: "stands watched so far are kept" in open(os.path.join(tmp, "watch.log")).read())
        time.sleep(6)  # a round and scrapes later, still five
        assert values("stand_watch_stands")[None] == "5", values("stand_watch_stands")

        watch.send_signal(signal.SIGTERM)
        assert watch.wait(10) == 0
        prom.terminate()
        prom.wait(10)
        log = open(os.path.join(tmp, "watch.log")).read()
        assert "silent does not answer: no answer from the stand" in log, log
        print("prometheus: every stand found as it is; SIGHUP added one and kept the stands on a bad file;"
              " StandDown fired for the silent stand")
        return 0
    finally:
        stands.stop()


ROW = re.compile(r'<tr class="(\w+)" data-stand="([^"]*)" data-state="\w+">(.*?)</tr>', re.S)


def browser_test(tmp):
    chromium = shutil.which("chromium")
    if not chromium:
        print("SKIP: no chromium (scripts/setup-deps.sh installs it)")
        return SKIP
    stands = Stands()
    try:
        stands_file = os.path.join(tmp, "watch.stands")
        with open(stands_file, "w") as f:
            f.write(f"room-101 {stands.sim()}\nroom-214 {stands.sim('--silent', 'A5')}\n"
                    f"library {stands.closing()}\n")
        for language, up, down, cause in (("en", "up", "down", "no answer from the stand"),
                                          ("zh", "正常", "无应答", "展示台没有应答")):
            watch, port = start_watch(tmp, stands_file, "--language", language)
            url = f"http://127.0.0.1:{port}/"
            wait_for("a round ended", lambda: "stand_watch_rounds_total 0" not in http_get(url + "metrics"))
            common = [chromium, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                      f"--user-data-dir={tmp}/chromium-{language}"]
            dom = subprocess.run(common + ["--dump-dom", url], capture_output=True, text=True, timeout=120,
                                 check=True).stdout
            rows = {name: (state, cells) for state, name, cells in ROW.findall(dom)}
            assert set(rows) == {"room-101", "room-214", "library"}, dom
            assert rows["room-101"][0] == "up" and f">{up}<" in rows["room-101"][1], rows["room-101"]
            assert rows["room-214"][0] == "down" and f">{down}<" in rows["room-214"][1], rows["room-214"]
            assert cause in rows["room-214"][1], rows["room-214"]
            assert f'lang="{language}"' in dom and 'http-equiv="refresh"' in dom
            assert "<script" not in dom
            shots = os.environ.get("STAND_SCREENSHOTS")
            if shots:
                os.makedirs(shots, exist_ok=True)
                subprocess.run(common + ["--window-size=412,640", f"--screenshot={shots}/watch-status-{language}.png",
                                         url], capture_output=True, timeout=120, check=True)
            watch.send_signal(signal.SIGTERM)
            watch.wait(10)
        print("browser: the status page's rows as Chromium reads them, in English and Chinese")
        return 0
    finally:
        stands.stop()


def main():
    tests = {"prometheus": prometheus_test, "browser": browser_test}
    if len(sys.argv) != 2 or sys.argv[1] not in tests:
        sys.exit(__doc__)
    with tempfile.TemporaryDirectory(prefix="stand-watch-") as tmp:
        return tests[sys.argv[1]](tmp)


if __name__ == "__main__":
    sys.exit(main())
