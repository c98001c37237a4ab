#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 Stand console team
"""The Ansible collection against stand-sim over TCP: ansible-playbook runs its playbooks, a
callback records every task result, and standctl itself looks at the stands afterwards.

STANDCTL, STAND_SIM and STAND_DATA come from CTest.
"""

import configparser
import ctypes
import hashlib
import json
import os
import random
import re
import shutil
import signal
import socket
import stat
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
COLLECTIONS = os.path.join(SOURCE, 'ansible')
STANDCTL = os.environ.get('STANDCTL', '')
STAND_SIM = os.environ.get('STAND_SIM', '')
STAND_DATA = os.environ.get('STAND_DATA', os.path.join(SOURCE, 'data'))

sys.path.insert(0, COLLECTIONS)
from ansible_collections.standconsole.stand.plugins.module_utils.standctl import Standctl, hex_code  # noqa: E402

PACKET = 512


def _die_with_parent():
    # A simulator goes when this driver goes, even when CTest kills it.
    ctypes.CDLL('libc.so.6', use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def memory(packets, seed):
    """A settings memory that no other test uses."""
    return random.Random(seed).randbytes(packets * PACKET)


def sha1(data):
    return hashlib.sha1(data).hexdigest()


class Lab(unittest.TestCase):
    """A temporary folder, stands to drive and ansible-playbook."""

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix='stand-ansible-')
        self.addCleanup(shutil.rmtree, self.work, ignore_errors=True)
        self.sims = []
        self.addCleanup(self._stop_sims)
        self.sockets = []
        self.addCleanup(lambda: [s.close() for s in self.sockets])

    def _stop_sims(self):
        for proc in self.sims:
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()

    def sim(self, *args, memory_file=None):
        """A simulated stand; its port."""
        n = len(self.sims)
        out = os.path.join(self.work, 'sim%d.out' % n)
        cmd = [STAND_SIM, '--tcp', '0', '--baud', '0'] + list(args)
        if memory_file:
            cmd += ['--memory', memory_file]
        with open(out, 'w') as o, open(os.path.join(self.work, 'sim%d.log' % n), 'w') as log:
            self.sims.append(subprocess.Popen(cmd, stdout=o, stderr=log, preexec_fn=_die_with_parent))
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            with open(out) as f:
                line = f.readline()
            if line.endswith('\n'):
                return line.strip()
            self.assertIsNone(self.sims[-1].poll(), 'stand-sim %s ended' % cmd)
            time.sleep(0.05)
        self.fail('stand-sim %s gave no port' % cmd)

    def dead_port(self):
        """A port where nobody listens."""
        with socket.socket() as s:
            s.bind(('127.0.0.1', 0))
            return 'tcp://127.0.0.1:%d' % s.getsockname()[1]

    def silent_port(self):
        """A port that takes connections but where no stand ever answers."""
        s = socket.socket()
        s.bind(('127.0.0.1', 0))
        s.listen(4)
        self.sockets.append(s)
        return 'tcp://127.0.0.1:%d' % s.getsockname()[1]

    def ctl(self, port, *words):
        """standctl's own answer, to see what a stand holds."""
        run = subprocess.run([STANDCTL] + list(words) + ['--port', port, '--json'], capture_output=True, text=True,
                             timeout=60)
        answer = json.loads(run.stdout.splitlines()[-1])
        self.assertEqual(answer['status'], 0, answer)
        return answer

    def playbook(self, name, hosts, groups=None, extra=(), expect_rc=0):
        """Runs a playbook on hosts ({name: vars}); the recorded results by task, then host."""
        inventory = dict(all=dict(
            vars=dict(ansible_connection='local', ansible_python_interpreter=sys.executable, work=self.work),
            hosts=dict(localhost=dict()),
            children=dict(stands=dict(hosts=hosts),
                          **dict((g, dict(hosts=dict((h, {}) for h in members)))
                                 for g, members in (groups or {}).items()))))
        inventory_file = os.path.join(self.work, 'inventory.json')
        with open(inventory_file, 'w') as f:
            json.dump(inventory, f)
        events = os.path.join(self.work, 'events.jsonl')
        if os.path.exists(events):
            os.remove(events)
        home = os.path.join(self.work, 'ansible-home')
        env = dict(os.environ,
                   PATH=os.path.dirname(os.path.abspath(STANDCTL)) + os.pathsep + os.environ.get('PATH', ''),
                   ANSIBLE_HOME=home, ANSIBLE_LOCAL_TEMP=os.path.join(home, 'tmp'),
                   ANSIBLE_REMOTE_TEMP=os.path.join(home, 'remote-tmp'), ANSIBLE_NOCOLOR='1',
                   ANSIBLE_COLLECTIONS_PATH=COLLECTIONS, ANSIBLE_COLLECTIONS_SCAN_SYS_PATH='false',
                   ANSIBLE_CALLBACK_PLUGINS=os.path.join(HERE, 'callback_plugins'),
                   ANSIBLE_CALLBACKS_ENABLED='recorder', ANSIBLE_RETRY_FILES_ENABLED='false',
                   STAND_ANSIBLE_EVENTS=events, PYTHONDONTWRITEBYTECODE='1')
        env.pop('ANSIBLE_CONFIG', None)
        cmd = [shutil.which('ansible-playbook') or 'ansible-playbook', '-i', inventory_file,
               os.path.join(HERE, 'playbooks', name)] + list(extra)
        run = subprocess.run(cmd, cwd=self.work, env=env, capture_output=True, text=True, timeout=300)
        # For the log of a failed test: what the operator would have seen.
        print('$ %s\n%s%s' % (' '.join(cmd), run.stdout, run.stderr), flush=True)
        self.assertEqual(run.returncode, expect_rc, 'ansible-playbook ended with %d' % run.returncode)
        results = {}
        with open(events) as f:
            for line in f:
                e = json.loads(line)
                results.setdefault(e['task'], {})[e['host']] = dict(e['result'], status=e['status'])
        return results


class CodeText(unittest.TestCase):
    """The code forms the code module takes, as standctl reads them back."""

    class Module(object):
        """What Standctl needs of a module: a port, the program, and running it."""
        params = dict(port='/dev/null', standctl=STANDCTL)

        def run_command(self, cmd):
            run = subprocess.run(cmd, capture_output=True, text=True, timeout=60)
            return run.returncode, run.stdout, run.stderr

        def fail_json(self, **fields):
            raise AssertionError(fields)

    def ascii_code(self, text):
        return Standctl(self.Module()).code_bytes(text)

    def test_forms(self):
        for given, form, want in [
            ('PWR ON\r', self.ascii_code, '50 57 52 20 4F 4E 0D'),
            ('PWR ON\\r', self.ascii_code, '50 57 52 20 4F 4E 0D'),
            ('a\\nb\\\\c\\x7f\\xFF', self.ascii_code, '61 0A 62 5C 63 7F FF'),
            ('\\\\r', self.ascii_code, '5C 72'),
            ('caf\u00e9', self.ascii_code, '63 61 66 E9'),
            ('-x', self.ascii_code, '2D 78'),
            ('2 50 4f  4E\t03', hex_code, '02 50 4F 4E 03'),
            (' '.join(['41'] * 58), hex_code, ' '.join(['41'] * 58)),
        ]:
            with self.subTest(given=given):
                self.assertEqual(form(given), want)

    def test_refused(self):
        for given, form, why in [
            ('', self.ascii_code, 'empty'),
            ('  ', hex_code, 'empty'),
            ('PWR\\q', self.ascii_code, 'not an escape'),
            ('PWR\\', self.ascii_code, 'not an escape'),
            ('\\x4', self.ascii_code, 'not an escape'),
            ('\\x4g', self.ascii_code, 'not an escape'),
            ('\u5c55', self.ascii_code, 'Input data error'),
            ('A' * 59, self.ascii_code, '59'),
            ('0x41', hex_code, 'not a byte'),
            ('123', hex_code, 'not a byte'),
            ('4G', hex_code, 'not a byte'),
            ('41,42', hex_code, 'not a byte'),
        ]:
            with self.subTest(given=given):
                with self.assertRaises(ValueError) as caught:
                    form(given)
                self.assertIn(why, str(caught.exception))


class BackupRestore(Lab):
    """A backup, and that backup restored into another stand."""

    def test_backup_then_restore(self):
        os.mkdir(os.path.join(self.work, 'backups'))
        source_memory, target_memory = memory(20, 1), memory(20, 2)
        source_file = os.path.join(self.work, 'source.mem')
        target_file = os.path.join(self.work, 'target.mem')
        for path, data in ((source_file, source_memory), (target_file, target_memory)):
            with open(path, 'wb') as f:
                f.write(data)
        # Good backups that the failing reads must leave alone.
        good = memory(3, 3)
        for host in ('room103', 'room104'):
            with open(os.path.join(self.work, 'backups', host + '.bin'), 'wb') as f:
                f.write(good)
        hosts = dict(
            room101=dict(stand_port=self.sim(memory_file=source_file)),
            room102=dict(stand_port=self.sim(memory_file=target_file), memory=target_file, source='room101'),
            room103=dict(stand_port=self.sim('--corrupt-packet', '5')),
            room104=dict(stand_port=self.dead_port()),
        )
        r = self.playbook('backup_restore.yml', hosts,
                          groups=dict(source=['room101'], target=['room102'], failing=['room103', 'room104']))

        backup = os.path.join(self.work, 'backups', 'room101.bin')
        with open(backup, 'rb') as f:
            self.assertEqual(f.read(), source_memory, 'the backup holds the stand memory')
        self.assertEqual((r['back up']['room101']['changed'], r['back up']['room101']['packets']), (True, 20))
        self.assertFalse(r['back up again']['room101']['changed'])
        self.assertEqual(r['back up again']['room101']['checksum'], sha1(source_memory))

        checked = r['restore, checked']['room102']
        self.assertEqual((checked['changed'], checked['differing_packets']), (True, list(range(1, 21))))
        self.assertEqual(r['memory after the check']['room102']['stat']['checksum'], sha1(target_memory),
                         'a checked restore writes nothing')
        self.assertTrue(r['restore']['room102']['changed'])
        self.assertEqual((r['restore again']['room102']['changed'], r['restore again']['room102']['differing_packets']),
                         (False, []))
        with open(target_file, 'rb') as f:
            self.assertEqual(f.read(), source_memory, 'the target stand holds the backup')

        for host, reason in (('room103', 'wrong checksum at packet 5'), ('room104', 'refused the connection')):
            with self.subTest(host=host):
                failed = r['back up over a good file'][host]
                self.assertEqual(failed['status'], 'failed')
                self.assertIn(hosts[host]['stand_port'], failed['msg'])
                self.assertIn(reason, failed['msg'])
                with open(os.path.join(self.work, 'backups', host + '.bin'), 'rb') as f:
                    self.assertEqual(f.read(), good, 'a failed read leaves the file it would replace')
        self.assertEqual(sorted(os.listdir(os.path.join(self.work, 'backups'))),
                         ['room101.bin', 'room103.bin', 'room104.bin'], 'no partial file is left behind')


class WithCodes(Lab):
    """Backups with the code slots and power settings beside them, and those restored."""

    def codes_of(self, port):
        slot = self.ctl(port, 'code', 'read', '3')
        power = self.ctl(port, 'power', 'read')
        return (slot['code'], slot['baud']), (power['minutes'], power['inputCode'], power['delay'], power['count'])

    def test_backup_and_restore_with_codes(self):
        backups = os.path.join(self.work, 'backups')
        os.mkdir(backups)
        source, target = self.sim(), self.sim()
        self.ctl(source, 'code', 'write', '3', '--hex', '02 50 4F 4E 03', '--baud', '19200')
        self.ctl(source, 'power', 'write', '--minutes', '4', '--input-code', 'rs232', '--delay', '15', '--count', '2')
        self.ctl(target, 'code', 'write', '3', '--hex', 'AA')
        before = self.codes_of(target)
        # Good files that a failing read must leave alone.
        good = {'room103.bin': memory(3, 3), 'room103.codes': b'slot 3 9600 01\n'}
        for name, data in good.items():
            with open(os.path.join(backups, name), 'wb') as f:
                f.write(data)
        hosts = dict(room101=dict(stand_port=source), room102=dict(stand_port=target, source='room101'),
                     room103=dict(stand_port=self.sim('--corrupt-packet', '5')))
        r = self.playbook('with_codes.yml', hosts,
                          groups=dict(source=['room101'], target=['room102'], failing=['room103']))

        self.assertTrue(r['back up, checked']['room101']['changed'])
        saved = r['back up']['room101']
        self.assertTrue(saved['changed'])
        self.assertEqual(saved['codes_dest'], os.path.join(backups, 'room101.codes'))
        with open(saved['codes_dest']) as f:
            lines = [line.strip() for line in f if not line.startswith('#')]
        self.assertEqual(saved['codes'], lines)
        self.assertIn('slot 3 19200 02 50 4F 4E 03', lines)
        self.assertFalse(r['back up again']['room101']['changed'], 'a new read time alone is no change')

        checked = r['restore, checked']['room102']
        # Both stands start with the simulator's memory: only the codes and power settings differ.
        self.assertEqual((checked['changed'], checked['differing_packets']), (True, []))
        self.assertIn('slot 3 19200 02 50 4F 4E 03', checked['differing_codes'])
        slot = json.loads(r['slot 3 after the check']['room102']['stdout'].splitlines()[-1])
        self.assertEqual((slot['code'], slot['baud']), before[0], 'a checked restore writes nothing')
        self.assertTrue(r['restore']['room102']['changed'])
        self.assertEqual(self.codes_of(target), self.codes_of(source))
        again = r['restore again']['room102']
        self.assertEqual((again['changed'], again['differing_codes']), (False, []))

        failed = r['back up over good files']['room103']
        self.assertEqual(failed['status'], 'failed')
        self.assertIn(hosts['room103']['stand_port'], failed['msg'])
        self.assertIn('wrong checksum at packet 5', failed['msg'])
        for name, data in good.items():
            with open(os.path.join(backups, name), 'rb') as f:
                self.assertEqual(f.read(), data, 'a failed read leaves %s as it was' % name)
        self.assertEqual(sorted(os.listdir(backups)), ['room101.bin', 'room101.codes', 'room103.bin', 'room103.codes'],
                         'the checked backup and the failed one leave no file behind')


class PacketCount(Lab):
    """A backup with another number of packets than the stand's memory: refused unless forced."""

    def restore(self, force):
        stand_file, other = os.path.join(self.work, 'stand.mem'), os.path.join(self.work, 'other.bin')
        for path, data in ((stand_file, memory(12, 4)), (other, memory(20, 5))):
            with open(path, 'wb') as f:
                f.write(data)
        port = self.sim(memory_file=stand_file)
        r = self.playbook('packet_count.yml', dict(room101=dict(stand_port=port)), extra=['-e', 'force=%s' % force])
        for task in ('restore, checked', 'restore'):
            with self.subTest(task=task):
                refused = r[task]['room101']
                self.assertEqual(refused['status'], 'failed')
                for part in (port, 'the stand holds 12 packets', 'holds 20', 'force'):
                    self.assertIn(part, refused['msg'])
        return r, stand_file, other

    def test_refused(self):
        _, stand_file, _ = self.restore(False)
        with open(stand_file, 'rb') as f:
            self.assertEqual(f.read(), memory(12, 4), 'a refused restore writes nothing')

    def test_forced(self):
        r, stand_file, other = self.restore(True)
        self.assertTrue(r['restore, forced']['room101']['changed'])
        with open(stand_file, 'rb') as f, open(other, 'rb') as g:
            self.assertEqual(f.read(), g.read())


class SharedDest(Lab):
    """Two stands backed up into one file on one host fail, naming both, before either is read."""

    FRAME = re.compile(r'^\s*\d+\.\d{3} ', re.M)

    def test_same_dest(self):
        os.mkdir(os.path.join(self.work, 'backups'))
        hosts = dict(
            room101=dict(stand_port=self.sim(), backup_file='shared.bin', runner='localhost'),
            room102=dict(stand_port=self.sim(), backup_file='shared.bin', runner='localhost'),
            room103=dict(stand_port=self.sim(), backup_file='room103.bin', runner='localhost'),
            # The same path on another host is another file.
            room104=dict(stand_port=self.sim(), backup_file='shared.bin', runner='annex'),
        )
        r = self.playbook('shared_dest.yml', hosts, groups=dict(jump=['annex']), expect_rc=2)
        for n, host in enumerate(('room101', 'room102')):
            with self.subTest(host=host):
                failed = r['back up'][host]
                self.assertEqual(failed['status'], 'failed')
                for part in (hosts[host]['stand_port'], 'room101 and room102', 'shared.bin'):
                    self.assertIn(part, failed['msg'])
                self.assertNotIn('room104', failed['msg'])
                with open(os.path.join(self.work, 'sim%d.log' % n)) as f:
                    self.assertIsNone(self.FRAME.search(f.read()), 'the stand was asked something')
        for host in ('room103', 'room104'):
            with self.subTest(host=host):
                self.assertEqual((r['back up'][host]['status'], r['back up'][host]['changed']), ('ok', True))


class SlotsAndPower(Lab):
    """Code slots, power settings and service values: checked with a diff, applied, applied again."""

    # task, what standctl reads, what the stand holds before and after, the diff's after
    TASKS = [
        ('hex code', ('code', 'read', '6'), ('', ('02 50 4F 4E 03', 19200)), 'code: 02 50 4F 4E 03\nbaud: 19200\n'),
        ('text code already there', ('code', 'read', '0'),
         (('50 57 52 20 4F 4E 0D', 9600), ('50 57 52 20 4F 4E 0D', 9600)), None),
        ('text code with escapes', ('code', 'read', '7'), ('', ('61 5C 62 7F 0A', 9600)),
         'code: 61 5C 62 7F 0A\nbaud: 9600\n'),
        ('empty slot', ('code', 'read', '2'), (('AA BB', 9600), ''), ''),
        ('baud rate only', ('code', 'read', '8'), (('01 02', 9600), ('01 02', 4800)), 'code: 01 02\nbaud: 4800\n'),
        ('power', ('power', 'read'), ((2, 'none', 10, 1), (7, 'ir', 30, 3)),
         'minutes: 7\ninput_code: ir\ndelay: 30\ncount: 3\n'),
        ('serial number', ('serial', 'read'), (0, 4242), 'serial_number: 4242\n'),
        ('sensitivity', ('sensitivity', 'read'), (8, 12), 'sensitivity: 12\n'),
    ]

    def held(self, port, words):
        answer = self.ctl(port, *words)
        if words[0] == 'power':
            return (answer['minutes'], answer['inputCode'], answer['delay'], answer['count'])
        if words[0] in ('serial', 'sensitivity'):
            return answer[dict(serial='serial', sensitivity='level')[words[0]]]
        return (answer['code'], answer['baud']) if answer['code'] else ''

    def test_check_apply_again(self):
        port = self.sim()
        self.ctl(port, 'code', 'write', '2', '--hex', 'AA BB')
        self.ctl(port, 'code', 'write', '8', '--hex', '01 02')
        hosts = dict(room101=dict(stand_port=port))

        checked = self.playbook('slots_power.yml', hosts, extra=['--check', '--diff'])
        for task, words, (before, after), diff in self.TASKS:
            with self.subTest(run='checked', task=task):
                result = checked[task]['room101']
                self.assertEqual(result['changed'], before != after)
                if diff is not None:
                    self.assertEqual(result['diff']['after'], diff)
                self.assertEqual(self.held(port, words), before, 'check mode writes nothing')
        self.assertEqual(checked['empty slot']['room101']['diff']['before'], 'code: AA BB\nbaud: 9600\n')
        self.assertEqual(checked['power']['room101']['diff']['before'], 'minutes: 2\ninput_code: none\n')
        self.assertEqual(checked['serial number']['room101']['diff']['before'], 'serial_number: 0\n')

        applied = self.playbook('slots_power.yml', hosts, extra=['--diff'])
        for task, words, (before, after), _ in self.TASKS:
            with self.subTest(run='applied', task=task):
                self.assertEqual(applied[task]['room101']['changed'], before != after)
                self.assertEqual(self.held(port, words), after)

        again = self.playbook('slots_power.yml', hosts)
        self.assertEqual([t for t, _, _, _ in self.TASKS if again[t]['room101']['changed']], [],
                         'a second run changes nothing')


class Library(Lab):
    """Codes of a projector model from standctl's library."""

    def test_model_codes(self):
        ini = configparser.ConfigParser()
        ini.read(os.path.join(STAND_DATA, '232Code', 'BenQ', 'SP920.ini'))
        option = ini['Option']
        port = self.sim()
        r = self.playbook('library.yml', dict(room101=dict(stand_port=port, model='BenQ/SP920')))
        for slot, function in ((0, 'Open'), (1, 'Close')):
            with self.subTest(function=function):
                held = self.ctl(port, 'code', 'read', str(slot))
                self.assertEqual((held['code'], held['baud']), (option[function], int(option['BaudRate'])))
        self.assertEqual([i['changed'] for i in r['library code']['room101']['results']], [True, True])
        unknown = r['unknown model']['room101']
        self.assertEqual(unknown['status'], 'failed')
        self.assertIn(port, unknown['msg'])
        self.assertIn('NoSuchBrand', unknown['msg'])


class OddValues(Lab):
    """Paths and names that standctl could take for its own: braces of -o, values like options,
    files that are no files."""

    def test_taken_literally(self):
        for folder in ('{n}', '1'):
            os.mkdir(os.path.join(self.work, folder))
        os.mkfifo(os.path.join(self.work, 'fifo.bin'))
        stand_memory = memory(4, 11)
        memory_file = os.path.join(self.work, 'stand.mem')
        with open(memory_file, 'wb') as f:
            f.write(stand_memory)
        port = self.sim(memory_file=memory_file)
        r = self.playbook('odd_values.yml', dict(room101=dict(stand_port=port, dead_port=self.dead_port())))

        self.assertTrue(r['back up into a folder named {n}']['room101']['changed'])
        with open(os.path.join(self.work, '{n}', 'room.bin'), 'rb') as f:
            self.assertEqual(f.read(), stand_memory, 'the backup is in the folder named {n}')
        self.assertEqual(r['failed back up into a folder named {n}']['room101']['status'], 'failed')
        self.assertEqual(sorted(os.listdir(os.path.join(self.work, '{n}'))), ['room.bin', 'room.codes'],
                         'nothing else, not even a failed task\'s temporary file')
        self.assertEqual(os.listdir(os.path.join(self.work, '1')), [], 'no file went to the folder the stand\'s number names')
        for task, reason in [
            ('back up over a FIFO', 'is no regular file'),
            ('restore from a FIFO', 'is no regular file'),
            ('model --help', '"--help" is not BRAND/MODEL'),
            ('model --version', '"--version" is not BRAND/MODEL'),
        ]:
            with self.subTest(task=task):
                result = r[task]['room101']
                self.assertEqual(result['status'], 'failed')
                self.assertIn(reason, result['msg'])
        self.assertTrue(stat.S_ISFIFO(os.lstat(os.path.join(self.work, 'fifo.bin')).st_mode), 'the FIFO is left alone')


class Rollout(Lab):
    """A code for three stands, one of them unreachable: only that one fails."""

    def test_one_unreachable(self):
        hosts = dict(room101=dict(stand_port=self.sim()), room102=dict(stand_port=self.sim()),
                     room103=dict(stand_port=self.dead_port()))
        # ansible-playbook's status when a host failed.
        r = self.playbook('rollout.yml', hosts, expect_rc=2)
        failed = r['roll out']['room103']
        self.assertEqual(failed['status'], 'failed')
        self.assertIn(hosts['room103']['stand_port'], failed['msg'])
        self.assertIn('refused the connection', failed['msg'])
        for host in ('room101', 'room102'):
            with self.subTest(host=host):
                self.assertEqual((r['roll out'][host]['status'], r['roll out'][host]['changed']), ('ok', True))
                self.assertEqual(self.ctl(hosts[host]['stand_port'], 'code', 'read', '3')['code'], '02 50 4F 4E 03')
        self.assertEqual(sorted(r['after the roll-out']), ['room101', 'room102'])


class Facts(Lab):
    """Facts of a stand that answers, a port where none does, and a port that cannot be opened."""

    def test_facts(self):
        live = self.sim()
        self.ctl(live, 'serial', 'write', '4242')
        self.ctl(live, 'sensitivity', 'write', '5')
        self.ctl(live, 'power', 'write', '--minutes', '4', '--input-code', 'rs232', '--delay', '15', '--count', '2')
        hosts = dict(room101=dict(stand_port=live), room102=dict(stand_port=self.silent_port()),
                     room103=dict(stand_port=self.dead_port()))
        r = self.playbook('facts.yml', hosts, expect_rc=2)

        power = dict(minutes=4, input_code='rs232', delay=15, count=2)
        for host, facts, used in [
            ('room101', dict(connected=True, serial_number=4242, sensitivity=5, power=power), '4242/5/4'),
            ('room102', dict(connected=False, serial_number=None, sensitivity=None, power=None), '//none'),
        ]:
            with self.subTest(host=host):
                result = r['facts'][host]
                self.assertEqual(result['ansible_facts'], dict(('stand_' + k, v) for k, v in facts.items()))
                self.assertEqual(dict((k, result[k]) for k in facts), facts)
                self.assertEqual(r['facts in use'][host]['msg'], used)
        failed = r['facts']['room103']
        self.assertEqual(failed['status'], 'failed')
        self.assertIn(hosts['room103']['stand_port'], failed['msg'])
        self.assertIn('refused the connection', failed['msg'])


class Example(Lab):
    """The example playbook on stands of the test's own, and its inventory and configuration."""

    EXAMPLES = os.path.join(COLLECTIONS, 'examples')

    def test_site(self):
        env = dict(os.environ, ANSIBLE_HOME=os.path.join(self.work, 'ansible-home'), ANSIBLE_NOCOLOR='1',
                   PYTHONDONTWRITEBYTECODE='1')
        for name in ('ANSIBLE_CONFIG', 'ANSIBLE_COLLECTIONS_PATH', 'ANSIBLE_COLLECTIONS_PATHS', 'ANSIBLE_INVENTORY'):
            env.pop(name, None)
        # Its own ansible.cfg finds the inventory and the collection.
        run = subprocess.run(['ansible-playbook', '--list-hosts', 'site.yml', 'restore.yml'],
                             cwd=self.EXAMPLES, env=env, capture_output=True, text=True, timeout=120)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertIn('room201', run.stdout)

        live, silent = self.sim(), self.silent_port()
        hosts = dict(room101=dict(stand_port=live, stand_runner='localhost', projector_model='BenQ/SP920'),
                     room102=dict(stand_port=silent, stand_runner='localhost'))
        site = os.path.join(self.EXAMPLES, 'site.yml')
        backup = 'Back up the settings memory, the code slots and the power settings'
        later = ['Projector open and close codes of the room\'s model',
                 'Power off after 10 minutes; the input code by RS-232, 15 s after power-on']
        # A stand that does not answer fails the night: no green run without its backup.
        r = self.playbook(site, hosts, extra=['-e', 'backup_dir=' + self.work], expect_rc=2)
        for task, room101, room102 in [
            ('Gather the stand\'s facts', 'ok', 'ok'),
            ('Report the stand', 'ok', 'skipped'),
            (backup, 'changed', 'failed'),
        ] + [(task, 'changed', None) for task in later]:
            with self.subTest(task=task):
                outcome = dict((h, 'changed' if res.get('changed') else res['status']) for h, res in r[task].items())
                self.assertEqual(outcome, dict(room101=room101, **(dict(room102=room102) if room102 else {})))
        self.assertIn(silent, r[backup]['room102']['msg'])
        self.assertIn('did not answer', r[backup]['room102']['msg'])
        for name in ('room101.bin', 'room101.codes'):
            self.assertTrue(os.path.isfile(os.path.join(self.work, name)), name)
        self.assertEqual(self.ctl(live, 'power', 'read')['minutes'], 10)

        # As a warning: the failure is reported and ignored, the rest of that stand skipped.
        again = self.playbook(site, hosts, extra=['-e', 'backup_dir=' + self.work, '-e', 'backup_failure_is_warning=true',
                                                  '--check', '--diff'])
        self.assertEqual(again[backup]['room102']['status'], 'failed')
        self.assertEqual([again[task]['room102']['status'] for task in later], ['skipped', 'skipped'])
        # The first run backed up the codes and power settings it then changed; nothing else is left.
        self.assertEqual(sorted(t for t, by_host in again.items() for res in by_host.values() if res.get('changed')),
                         [backup], 'the stands are as the example wants them')


class Mistakes(Lab):
    """Mistakes in a task fail it with the port and the reason, before the stand is asked anything."""

    def test_refused_tasks(self):
        with open(os.path.join(self.work, 'cut.bin'), 'wb') as f:
            f.write(bytes(1000))
        with open(os.path.join(self.work, 'good.bin'), 'wb') as f:
            f.write(memory(2, 9))
        port = self.dead_port()
        r = self.playbook('errors.yml', dict(room101=dict(stand_port=port)))
        for task, reason in [
            ('restore a cut-off file', 'holds 1000 bytes, not 1 to 128 whole packets'),
            ('unknown escape', '\\q is not an escape'),
            ('too long a code', 'the code has 59 bytes'),
            ('standctl that is no program', 'is not a program that can be run'),
            ('backup into a missing folder', 'folder of %s/missing/backup.bin does not exist' % self.work),
            ('delay without an input code', 'delay and count need input_code rs232 or ir'),
            ('serial number past 24 bits', 'serial_number 16777216 is not 0 to 16777215'),
            ('restore codes that are not there', 'cannot read %s/good.codes' % self.work),
        ]:
            with self.subTest(task=task):
                result = r[task]['room101']
                self.assertEqual(result['status'], 'failed')
                self.assertIn(port, result['msg'])
                self.assertIn(reason, result['msg'])
                self.assertNotIn('refused the connection', result['msg'])


if __name__ == '__main__':
    for tool, path in (('STANDCTL', STANDCTL), ('STAND_SIM', STAND_SIM)):
        if not os.access(path, os.X_OK):
            sys.exit('%s must name the program to test (it is %r)' % (tool, path))
    unittest.main(verbosity=2)
