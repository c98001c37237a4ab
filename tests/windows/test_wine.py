#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 Stand console team
"""The Windows programs under Wine against the Linux stand simulator.

standctl.exe over tcp:// and, through ser2net, rfc2217://; standctl.exe on COM1 mapped to a
pseudo-terminal; Quessa and Lunderel on an Xvfb of their own, driven with real clicks.

Environment: STAND_WINDOWS_BIN (the folder of the .exe files), STAND_WINE_PREFIX (a Wine prefix
of this test alone, made when missing: the test restarts its wineserver), STAND_SIM and
STAND_SER2NET (Linux programs), STAND_WINE_SCREENSHOTS (optional: where the editions'
screenshots go). Exits 77, which CTest counts as skipped, when a program it needs is missing.
"""

import contextlib
import ctypes
import os
import random
import re
import select
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import termios
import time
import unittest
import zlib
from pathlib import Path

WINE = os.environ.get('STAND_WINE', '/usr/lib/wine/wine64')
WINESERVER = os.path.join(os.path.dirname(WINE), 'wineserver')
BIN = Path(os.environ.get('STAND_WINDOWS_BIN', ''))
PREFIX = Path(os.environ.get('STAND_WINE_PREFIX', ''))
SIM = os.environ.get('STAND_SIM', '')
SER2NET = os.environ.get('STAND_SER2NET', '')
SHOTS = os.environ.get('STAND_WINE_SCREENSHOTS', '')

PACKET = 512
DISPLAY = None  # the Xvfb of this run, started before any Wine program


def missing_prerequisites():
    wanted = {'wine': WINE, 'standctl.exe': BIN / 'standctl.exe', 'quessa.exe': BIN / 'quessa.exe',
              'lunderel.exe': BIN / 'lunderel.exe', 'stand-sim (STAND_SIM)': SIM,
              'ser2net (STAND_SER2NET)': SER2NET}
    gone = [name for name, path in wanted.items() if not path or not os.access(path, os.X_OK)]
    gone += [tool for tool in ('Xvfb', 'xdotool', 'xwd') if not shutil.which(tool)]
    if not os.environ.get('STAND_WINE_PREFIX'):
        gone.append('STAND_WINE_PREFIX')
    return gone


def die_with_parent():
    # A child goes when this test goes, also when CTest ends it past its time-out.
    ctypes.CDLL('libc.so.6', use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def wait_for(condition, timeout, what):
    """condition()'s first true value, polled; fails the test past `timeout` seconds."""
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError(f'not within {timeout} s: {what}')
        time.sleep(0.05)


def wine_env():
    return dict(os.environ, WINEPREFIX=str(PREFIX), WINEDEBUG='-all', WINEDLLOVERRIDES='mscoree,mshtml=',
                DISPLAY=DISPLAY)


def wine(*args, **kwargs):
    return subprocess.run([WINE, *args], env=wine_env(), capture_output=True, timeout=120, **kwargs)


def stop_wineserver():
    """Ends every program of this test's prefix."""
    subprocess.run([WINESERVER, '-k'], env=wine_env(), capture_output=True, timeout=60)
    subprocess.run([WINESERVER, '-w'], env=wine_env(), capture_output=True, timeout=60)


def restart_wineserver():
    """A fresh wineserver, Wine's own services started, which read the port mapping anew. It
    stays 10 s past the last program, not 3, so the next program starts warm, not in seconds
    more: the timings the tests measure are the program's."""
    stop_wineserver()
    # It forks into the background: no pipe of ours may stay open in it.
    subprocess.run([WINESERVER, '-p10'], env=wine_env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   timeout=60, check=True)
    wine(str(BIN / 'standctl.exe'), '--version', check=True)


def ensure_prefix():
    # As scripts/build-windows.sh makes the build's: Wine passes no QT_* variable on.
    if (PREFIX / '.stand-ready').exists():
        return
    PREFIX.mkdir(parents=True, exist_ok=True)
    wine('wineboot', '--init')
    for name, value in (('QT_QPA_PLATFORM', 'offscreen'), ('QT_FORCE_STDERR_LOGGING', '1')):
        wine('reg', 'add', r'HKCU\Environment', '/v', name, '/d', value, '/f', check=True)
    stop_wineserver()
    (PREFIX / '.stand-ready').touch()


def windows_path(path):
    return 'Z:' + str(path).replace('/', '\\')


def random_memory(packets, seed):
    return random.Random(seed).randbytes(packets * PACKET)


class Run:
    def __init__(self, proc, seconds):
        self.status = proc.returncode
        self.out = proc.stdout.decode(errors='replace')
        self.err = proc.stderr.decode(errors='replace')
        self.seconds = seconds

    def line(self, port):
        """The summary line of `port`."""
        return next((l for l in self.out.splitlines() if l.startswith(port + ' ')), '')

    def __str__(self):
        return f'status {self.status} after {self.seconds:.1f} s\n{self.out}{self.err}'


def standctl(*args):
    """standctl.exe's run. Now and then Wine 8 ends a program's Linux process with SIGKILL as the
    program exits, after it has done its work and printed its summary (seen in two of about ten
    runs of this test, on two different calls): that status is Wine's, not the program's, so
    such a run goes once more, and the test judges the second."""
    for attempt in (1, 2):
        start = time.monotonic()
        proc = subprocess.run([WINE, str(BIN / 'standctl.exe'), *args], env=wine_env(), capture_output=True,
                              timeout=180, preexec_fn=die_with_parent)
        if proc.returncode != -signal.SIGKILL or attempt == 2:
            return Run(proc, time.monotonic() - start)
        print(f'  Wine killed standctl.exe {" ".join(args)} as it ended '
              f'({len(proc.stdout)} bytes of output): run again', flush=True)


class Simulator:
    """stand-sim at full speed, on a new pseudo-terminal or with --tcp 0; its log in a file."""

    def __init__(self, folder, *args):
        self.log_file = Path(folder) / f'stand-sim-{id(self)}.log'
        with open(self.log_file, 'wb') as log:
            self.proc = subprocess.Popen([SIM, '--baud', '0', *args], stdout=subprocess.PIPE, stderr=log,
                                         preexec_fn=die_with_parent)
        ready, _, _ = select.select([self.proc.stdout], [], [], 10)
        self.device = self.proc.stdout.readline().decode().strip() if ready else ''
        if not self.device:
            self.stop()
            raise AssertionError(f'stand-sim named no device: {self.log()}')

    def log(self):
        return self.log_file.read_text(errors='replace')

    def stop(self):
        self.proc.kill()
        self.proc.wait(10)
        self.proc.stdout.close()


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


def listening(port):
    """Whether something listens on 127.0.0.1:port, seen without connecting to it."""
    wanted = f'0100007F:{port:04X}'
    with open('/proc/net/tcp') as table:
        return any(f[1] == wanted and f[3] == '0A' for f in (l.split() for l in list(table)[1:]))


@contextlib.contextmanager
def ser2net(folder, device, accepter, line):
    """ser2net serving `device`; yields its port. Ready once it listens: a connection made to
    check would count as its one client for a while."""
    port = free_port()
    config = Path(folder) / 'ser2net.yaml'
    config.write_text(f'connection: &stand\n    accepter: {accepter},127.0.0.1,{port}\n'
                      f'    connector: serialdev,{device},{line},local\n')
    proc = subprocess.Popen([SER2NET, '-n', '-d', '-c', str(config)], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, preexec_fn=die_with_parent)
    try:
        wait_for(lambda: listening(port), 10, 'ser2net listening')
        yield port
    finally:
        proc.kill()
        proc.wait(10)


@contextlib.contextmanager
def stand_over(kind, folder, memory_file, packets):
    """A stand whose memory lives in `memory_file`, reached over `kind`: yields its address."""
    args = ['--packets', str(packets), '--memory', str(memory_file)]
    if kind == 'tcp':
        sim = Simulator(folder, *args, '--tcp', '0')
        try:
            yield sim.device
        finally:
            sim.stop()
        return
    sim = Simulator(folder, *args)
    try:
        # The server's line starts elsewhere: the console sets it through RFC 2217.
        with ser2net(folder, sim.device, 'telnet(rfc2217),tcp', '115200e71') as port:
            yield f'rfc2217://127.0.0.1:{port}'
    finally:
        sim.stop()


class HangingServer:
    """A device server that never accepts: a listening socket with a backlog of 0 whose queue is
    already full, so the kernel drops a further connection's SYN and connect() hangs."""

    def __init__(self):
        self.sock = socket.socket()
        self.sock.bind(('127.0.0.1', 0))
        self.sock.listen(0)
        self.port = self.sock.getsockname()[1]
        # Linux queues one more than the backlog; the second filler is left hanging itself.
        self.fillers = []
        for _ in range(2):
            c = socket.socket()
            c.setblocking(False)
            c.connect_ex(('127.0.0.1', self.port))
            self.fillers.append(c)

    def close(self):
        for c in self.fillers + [self.sock]:
            c.close()


def setUpModule():
    global DISPLAY, _xvfb
    read_end, write_end = os.pipe()
    _xvfb = subprocess.Popen(['Xvfb', '-displayfd', str(write_end), '-screen', '0', '1024x768x24', '-nolisten',
                              'tcp'], pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             preexec_fn=die_with_parent)
    os.close(write_end)
    number = b''
    end = time.monotonic() + 20
    while not number.endswith(b'\n') and time.monotonic() < end:
        ready, _, _ = select.select([read_end], [], [], 1)
        if ready:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
    os.close(read_end)
    if not number.strip():
        _xvfb.kill()
        raise RuntimeError('Xvfb named no display')
    DISPLAY = ':' + number.decode().strip()
    ensure_prefix()
    restart_wineserver()


def tearDownModule():
    with contextlib.suppress(Exception):
        stop_wineserver()
    _xvfb.kill()
    _xvfb.wait(10)


class NetworkTransports(unittest.TestCase):
    """standctl.exe through Wine's sockets, to a stand-sim of its own and to one behind ser2net."""

    KINDS = ('tcp', 'rfc2217')

    def test_watch_is_left_out_and_says_so(self):
        r = standctl('watch', '--port', 'tcp://127.0.0.1:1')
        self.assertEqual(r.status, 2, r)
        self.assertIn('watch is not part of this build', r.err, r)
        r = standctl('watch', '--help')
        self.assertEqual(r.status, 0, r)
        self.assertIn('watch is not part of this build', r.out, r)

    def test_probe_backup_and_code_slot(self):
        for kind in self.KINDS:
            with self.subTest(kind), tempfile.TemporaryDirectory() as folder:
                started = time.monotonic()
                memory_file = Path(folder) / 'memory.bin'
                memory = random_memory(120, 7)
                memory_file.write_bytes(memory)
                with stand_over(kind, folder, memory_file, 120) as port:
                    r = standctl('probe', '--port', port)
                    self.assertEqual(r.status, 0, r)
                    self.assertIn('connected', r.line(port), r)

                    backup = Path(folder) / 'read.bin'
                    r = standctl('backup', 'read', '-o', windows_path(backup), '--port', port)
                    self.assertEqual(r.status, 0, r)
                    self.assertEqual(backup.read_bytes(), memory)

                    # Half of it FF, in runs and alone: doubled on a telnet line, and undoubled.
                    other = bytearray(random_memory(120, 99))
                    for i in range(len(other)):
                        if i % 4 < 2 or i % 7 == 0:
                            other[i] = 0xFF
                    backup.write_bytes(other)
                    r = standctl('backup', 'write', windows_path(backup), '--port', port)
                    self.assertEqual(r.status, 0, r)
                    wait_for(lambda: memory_file.read_bytes() == other, 10, 'the memory written back')

                    r = standctl('code', 'write', '3', '--hex', 'FF 00 FF 0D', '--baud', '19200', '--port', port)
                    self.assertEqual(r.status, 0, r)
                    r = standctl('code', 'read', '3', '--port', port)
                    self.assertEqual(r.status, 0, r)
                    self.assertIn('slot 3 holds FF 00 FF 0D at 19200 b/s', r.line(port), r)
                print(f'  {kind}: probe, backup read and write, code slot in {time.monotonic() - started:.1f} s',
                      file=sys.stderr)

    def test_device_server_that_never_accepts_costs_one_connect_time_out(self):
        for scheme in self.KINDS:
            with self.subTest(scheme):
                # The same failure without the wait, for the time Wine takes around it.
                refused = f'{scheme}://127.0.0.1:{free_port()}'
                quick = standctl('probe', '--port', refused)
                self.assertEqual(quick.status, 3, quick)
                server = HangingServer()
                try:
                    port = f'{scheme}://127.0.0.1:{server.port}'
                    r = standctl('probe', '--port', port)
                finally:
                    server.close()
                self.assertEqual(r.status, 3, r)
                self.assertIn(f'cannot open {port}: The device server {port} did not answer', r.line(port), r)
                # One time-out of 3 s: at least that long, and well short of two.
                self.assertGreaterEqual(r.seconds, 2.9, r)
                self.assertLess(r.seconds - quick.seconds, 5.5, f'{r}\nrefused at once: {quick}')
                print(f'  {scheme}: gave up after {r.seconds:.1f} s (refused: {quick.seconds:.1f} s)', file=sys.stderr)


class SerialPortUnderWine(unittest.TestCase):
    """standctl.exe on COM1, which Wine maps to a pseudo-terminal. Wine opens the port, sets its
    line and writes; the stand's answer never reaches the program, since Wine 8 never completes
    the overlapped WaitCommEvent that QSerialPort reads on. The tests hold Wine to what it does
    and expect that missing answer."""

    @classmethod
    def tearDownClass(cls):
        wine('reg', 'delete', r'HKLM\Software\Wine\Ports', '/v', 'COM1', '/f')
        restart_wineserver()

    @staticmethod
    def map_com1(device):
        wine('reg', 'add', r'HKLM\Software\Wine\Ports', '/v', 'COM1', '/d', device, '/f', check=True)
        restart_wineserver()

    def test_opens_com1_at_9600_8n1_and_the_probe_reaches_the_stand(self):
        master, slave = os.openpty()
        try:
            self.map_com1(os.ttyname(slave))
            # A line unlike the stand's: each setting it needs must be the program's.
            t = termios.tcgetattr(slave)
            t[0] |= termios.IXON | termios.IXOFF
            t[2] = (t[2] & ~termios.CSIZE) | termios.CS7 | termios.PARENB | termios.CSTOPB | termios.CRTSCTS
            t[3] |= termios.ICANON | termios.ECHO | termios.ISIG
            t[4] = t[5] = termios.B115200
            termios.tcsetattr(slave, termios.TCSANOW, t)
            started = time.monotonic()
            proc = subprocess.Popen([WINE, str(BIN / 'standctl.exe'), 'probe', '--port', 'COM1'], env=wine_env(),
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE, preexec_fn=die_with_parent)
            try:
                received, line = b'', None

                def arrived():
                    nonlocal received, line
                    ready, _, _ = select.select([master], [], [], 0.1)
                    if ready:
                        # The program sets the line before it writes and puts it back as it
                        # found it once it closes the port, 0.4 s later: read it at once.
                        line = line or termios.tcgetattr(slave)
                        received += os.read(master, 64)
                    return len(received) >= 4
                wait_for(arrived, 30, 'the probe on the line')
                out, err = proc.communicate(timeout=60)
            finally:
                proc.kill()
                proc.wait(10)
        finally:
            os.close(master)
            os.close(slave)
        self.assertEqual(received.hex(' ').upper(), 'A5 00 00 5A')
        iflag, cflag, lflag, ispeed, ospeed = line[0], line[2], line[3], line[4], line[5]
        self.assertEqual((ispeed, ospeed), (termios.B9600, termios.B9600))
        self.assertEqual(cflag & termios.CSIZE, termios.CS8)
        self.assertEqual(cflag & (termios.PARENB | termios.CSTOPB | termios.CRTSCTS), 0)
        self.assertEqual(iflag & (termios.IXON | termios.IXOFF), 0)
        self.assertEqual(lflag & (termios.ICANON | termios.ECHO | termios.ISIG), 0)
        # Nobody answered here; the next test has a stand that does.
        self.assertEqual(proc.returncode, 4, (out + err).decode(errors='replace'))
        print(f'  probe on 9600 8N1 in {time.monotonic() - started:.1f} s', file=sys.stderr)

    def test_the_stand_answers_and_the_program_hears_nothing(self):
        rows = [
            # args, the request at the stand, status, what standctl makes of the missing answer
            (['probe'], 'A5 00 00 5A', 4, 'no answer from the stand'),
            (['key', 'Lamp'], 'A5 05 02 5A', 0, 'key Lamp sent; the stand did not answer'),
            (['code', 'read', '1'], 'A7 01 01 7A', 4, 'no answer from the stand'),
        ]
        with tempfile.TemporaryDirectory() as folder:
            sim = Simulator(folder)
            try:
                self.map_com1(sim.device)
                for args, request, status, detail in rows:
                    with self.subTest(' '.join(args)):
                        before = sim.log().count('\n')
                        r = standctl(*args, '--port', 'COM1')
                        said = sim.log().splitlines()[before:]
                        heard = [l.split(None, 2)[1:] for l in said if re.match(r'\s+[0-9.]+ (in |out) ', l)]
                        self.assertEqual(heard[0], ['in', request], said)
                        self.assertEqual(heard[1][0], 'out', said)  # the stand answered
                        # Should this fail with the answer heard, Wine's serial layer has changed:
                        # the README's section on Wine says what it lacked.
                        self.assertEqual(r.status, status, r)
                        self.assertIn(detail, r.line('COM1'), r)
                        print(f'  {" ".join(args)}: {request} answered, unheard, in {r.seconds:.1f} s', file=sys.stderr)
            finally:
                sim.stop()


# The editions' panels and windows as a person sees them, in window coordinates.
EDITIONS = [
    dict(exe='quessa.exe', caption='Ombrisk', title='Quessa', client_height=679, picture_left=-4,
         key=('Freeze', (44, 308, 31, 29), 0x0B), code_caption='Projector Code Setup',
         backup_caption='Code Import/Export', screenshot='wine-quessa.png'),
    dict(exe='lunderel.exe', caption='Sarnolet', title='Lunderel', client_height=680, picture_left=-2,
         key=('Rotate', (110, 254, 49, 21), 0x09), code_caption='设置投影机RS232C代码',
         backup_caption='系统设置保存', screenshot='wine-lunderel.png'),
]
PICTURE_BORDER = 2
CODE_READ_BUTTON = (544, 208)     # Command3 of the projector code window
CODE_BOX = (236, 116, 360, 26)    # Text1
BAUD_LIST = (504, 81, 92, 24)     # Combo1
DOWNLOAD_BUTTON = (90, 64)        # Command1 of the backup window
PROGRESS_BAR = (16, 14, 298, 20)  # ProgressBar1


def xdotool(*args):
    return subprocess.run(['xdotool', *args], env=dict(os.environ, DISPLAY=DISPLAY), capture_output=True,
                          text=True, timeout=30).stdout


def window_named(caption):
    """The shown window whose name is `caption`: (id, x, y, width, height), or None."""
    for w in xdotool('search', '--name', f'^{re.escape(caption)}$').split():
        geometry = xdotool('getwindowgeometry', '--shell', w)
        g = dict(l.split('=', 1) for l in geometry.split())
        if int(g.get('WIDTH', 0)) > 10 and int(g.get('HEIGHT', 0)) > 10:
            return int(w), int(g['X']), int(g['Y']), int(g['WIDTH']), int(g['HEIGHT'])
    return None


def click(window, x, y):
    xdotool('mousemove', '--window', str(window), str(x), str(y), 'click', '1')


def keys(window, *names):
    xdotool('windowfocus', '--sync', str(window))
    for name in names:
        xdotool('key', name)


def xwd_pixels(data):
    """(width, height, rows of RGB bytes) of a true-colour ZPixmap XWD dump whose channels are
    whole bytes, as Xvfb's are."""
    h = struct.unpack('>25I', data[:100])
    header_size, pixmap_format, width, height = h[0], h[2], h[4], h[5]
    byte_order, bits_per_pixel, bytes_per_line, masks, ncolors = h[7], h[11], h[12], h[14:17], h[19]
    size = bits_per_pixel // 8
    shifts = [(m & -m).bit_length() - 1 for m in masks]
    if pixmap_format != 2 or size not in (3, 4) or any(m != 0xFF << s or s % 8 for m, s in zip(masks, shifts)):
        raise ValueError(f'an XWD dump of format {pixmap_format}, {bits_per_pixel} bits a pixel, masks {masks}')
    # Where each channel's byte sits in a pixel.
    at = [s // 8 if byte_order == 0 else size - 1 - s // 8 for s in shifts]
    start = header_size + ncolors * 12  # the colour map: 12 bytes an entry
    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line:start + y * bytes_per_line + width * size]
        rgb = bytearray(width * 3)
        for channel, offset in enumerate(at):
            rgb[channel::3] = line[offset::size]
        rows.append(bytes(rgb))
    return width, height, rows


def png(width, height, rows):
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(b''.join(b'\0' + r for r in rows), 9)) + chunk(b'IEND', b''))


def capture(window='root'):
    args = ['-root'] if window == 'root' else ['-id', str(window)]
    dump = subprocess.run(['xwd', '-silent', *args], env=dict(os.environ, DISPLAY=DISPLAY), capture_output=True,
                          timeout=30, check=True).stdout
    return xwd_pixels(dump)


def crop(picture, x, y, w, h):
    return [r[3 * x:3 * (x + w)] for r in picture[2][y:y + h]]


def pixel(picture, x, y):
    return picture[2][y][3 * x:3 * x + 3]


def settled(window):
    """The window's picture once two captures in a row agree: painted, not half-way."""
    last = [None]

    def same():
        now = capture(window)
        agree = now == last[0]
        last[0] = now
        return now if agree else None
    return wait_for(same, 20, f'window {window} painted')


class EditionsUnderWine(unittest.TestCase):
    """Quessa and Lunderel with -platform windows on Xvfb, COM1 of their settings mapped to a
    stand-sim over tcp://: clicks on the panel and in the setup windows reach the stand."""

    def test_panel_code_window_and_backup_window(self):
        for edition in EDITIONS:
            with self.subTest(edition['exe']), tempfile.TemporaryDirectory() as folder:
                started = time.monotonic()
                memory_file = Path(folder) / 'memory.bin'
                memory_file.write_bytes(random_memory(120, 11))
                sim = Simulator(folder, '--tcp', '0', '--packets', '120', '--memory', str(memory_file))
                program = None
                try:
                    # A code no library model has, at a rate not the default.
                    r = standctl('code', 'write', '0', '--hex', '11 22 33 44 55 66 77 88', '--baud', '19200',
                                 '--port', sim.device)
                    self.assertEqual(r.status, 0, r)
                    title = edition['title']
                    wine('reg', 'add', rf'HKCU\Software\{title}\{title}\Ports', '/v', 'COM1', '/d', sim.device,
                         '/f', check=True)
                    with open(Path(folder) / 'program.log', 'wb') as log:
                        program = subprocess.Popen([WINE, str(BIN / edition['exe']), '-platform', 'windows'],
                                                   env=wine_env(), stdout=log, stderr=log, preexec_fn=die_with_parent)
                    self.drive(edition, sim, folder)
                finally:
                    if program:
                        restart_wineserver()
                        program.wait(30)
                    sim.stop()
                print(f'  {edition["exe"]}: key, code read and backup download in '
                      f'{time.monotonic() - started:.1f} s', file=sys.stderr)

    def drive(self, edition, sim, folder):
        main = wait_for(lambda: window_named(edition['caption']), 60, f'the {edition["exe"]} window')
        wait_for(lambda: 'out 5A 00 FF A5' in sim.log(), 30, 'the start-up probe answered')

        # A panel key: its zone in the picture, below the menu bar.
        name, (x, y, w, h), code = edition['key']
        menu_bar = main[4] - edition['client_height']
        click(main[0], edition['picture_left'] + PICTURE_BORDER + x + w // 2, menu_bar + PICTURE_BORDER + y + h // 2)
        wait_for(lambda: f'in  A5 05 {code:02X} 5A' in sim.log(), 10, f'the {name} key at the stand')

        # Setup > Projector RS232C Code, then Read: the slot's code and rate fill the window.
        keys(main[0], 'alt', 'Right', 'Down', 'Return')
        codes = wait_for(lambda: window_named(edition['code_caption']), 20, 'the projector code window')
        before = settled(codes[0])
        click(codes[0], *CODE_READ_BUTTON)
        wait_for(lambda: re.search(r'in  A7 .*\n.*out 7A .*11 22 33 44 55 66 77 88', sim.log()), 10,
                 'slot 0 read at the stand')
        shown = wait_for(lambda: (lambda p: all(crop(p, *box) != crop(before, *box) for box in (CODE_BOX, BAUD_LIST))
                                  and p)(capture(codes[0])), 10, 'the code and its rate shown')
        self.save(edition['screenshot'].replace('.png', '-code.png'), shown)
        keys(codes[0], 'Escape')
        wait_for(lambda: not window_named(edition['code_caption']), 10, 'the code window closed')

        # Setup > Code Import/Export, then Download: 120 packets and the progress bar full.
        keys(main[0], 'alt', 'Right', 'Down', 'Down', 'Down', 'Return')
        backup = wait_for(lambda: window_named(edition['backup_caption']), 20, 'the backup window')
        bx, by, bw, bh = PROGRESS_BAR
        empty = pixel(settled(backup[0]), bx + bw - 4, by + bh // 2)
        click(backup[0], *DOWNLOAD_BUTTON)
        wait_for(lambda: sim.log().count('in  AA 01 ') >= 120, 60, '120 packets read')

        def full():
            p = capture(backup[0])
            end = pixel(p, bx + bw - 4, by + bh // 2)
            return end != empty and end == pixel(p, bx + 4, by + bh // 2)
        wait_for(full, 20, 'the progress bar full')
        self.assertIn('in  AA 01 78 AA', sim.log())

        # The main window with the backup window over it.
        screen = capture()
        left, top = min(main[1], backup[1]), min(main[2], backup[2])
        right = max(main[1] + main[3], backup[1] + backup[3])
        bottom = max(main[2] + main[4], backup[2] + backup[4])
        self.save(edition['screenshot'], (right - left, bottom - top,
                                          crop(screen, left, top, right - left, bottom - top)))

    def save(self, name, picture):
        if SHOTS:
            Path(SHOTS).mkdir(parents=True, exist_ok=True)
            (Path(SHOTS) / name).write_bytes(png(*picture))


if __name__ == '__main__':
    gone = missing_prerequisites()
    if gone:
        print('test_wine: skipped, missing: ' + ', '.join(gone), file=sys.stderr)
        sys.exit(77)
    # Ended from outside, the test still stops what it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit('test_wine: terminated'))
    unittest.main(verbosity=2)
