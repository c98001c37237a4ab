#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 Stand console team
"""The documents against each other and against standctl: every README section that another
document names exists, and every standctl command in the README's code blocks gets past standctl's
command line when run against simulators.

STANDCTL and STAND_SIM come from CTest.
"""

import ctypes
import glob
import html
import os
import re
import shlex
import socket
import signal
import subprocess
import sys
import shutil
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
STANDCTL = os.environ.get('STANDCTL', '')
STAND_SIM = os.environ.get('STAND_SIM', '')

# standctl's status for a command line it does not take.
USAGE_ERROR = 2

# Where other documents may name a README section.
NAMING_DOCUMENTS = ['docs/*.md', 'docs/guide/*.html.in', 'packaging/man/*.1', 'bench/README.md',
                    'ansible/ansible_collections/standconsole/stand/README.md']


def _die_with_parent():
    # A simulator goes when this driver goes, even when CTest kills it.
    ctypes.CDLL('libc.so.6', use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def outside_code(markdown):
    """The lines of a Markdown text that are not in fenced code blocks."""
    fenced = False
    for line in markdown.splitlines():
        if line.startswith('```'):
            fenced = not fenced
        elif not fenced:
            yield line


def anchor(heading):
    """The anchor a Markdown heading gets, as GitHub makes it."""
    text = heading.strip().lower()
    text = re.sub(r'[^\w\- ]', '', text)
    return text.replace(' ', '-')


def readme_anchors(markdown):
    return set(anchor(line.lstrip('#')) for line in outside_code(markdown) if re.match(r'#{1,6} ', line))


# README.md#anchor in a link, or the README's section by its title in quotes.
_LINK = re.compile(r'README\.md#([\w\-]+)')
_TITLE = re.compile(r'README(?:\'s)?(?:\s+section)?\s*\(?\s*(?:"|\\\(lq|“)([^"”\\]+)(?:"|\\\(rq|”)')


def named_sections(text):
    """The README sections a text names, as anchors."""
    return [m.group(1) for m in _LINK.finditer(text)] + [anchor(m.group(1)) for m in _TITLE.finditer(text)]


def code_blocks(markdown, languages=('sh',)):
    """The shell lines of a Markdown text's fenced blocks, continuation lines joined."""
    out = []
    language = None
    pending = ''
    for line in markdown.splitlines():
        if line.startswith('```'):
            language = None if language is not None else (line[3:].strip() or '')
            continue
        if language not in languages:
            continue
        if line.rstrip().endswith('\\'):
            pending += line.rstrip()[:-1] + ' '
            continue
        out.append(pending + line)
        pending = ''
    return out


def standctl_commands(markdown):
    """The words of each standctl command in the shell blocks, comments dropped."""
    commands = []
    for line in code_blocks(markdown):
        try:
            words = shlex.split(line, comments=True)
        except ValueError:
            continue
        for i, word in enumerate(words):
            if os.path.basename(word) == 'standctl':
                words = words[i + 1:]
                # Up to the shell's redirection or the next command.
                ends = [n for n, w in enumerate(words) if re.match(r'^[0-9]*[<>|&;]', w)]
                commands.append(words[:ends[0]] if ends else words)
                break
    return commands


def guide_as_markdown(page):
    """A guide template's <pre> blocks as the shell blocks of a Markdown text."""
    return ''.join('```sh\n%s\n```\n' % html.unescape(block) for block in re.findall(r'<pre>(.*?)</pre>', page, re.S))


class Simulators(object):
    """A stand-sim over TCP for each port an example names, the same one each time."""

    def __init__(self, work):
        self.work = work
        self.procs = []
        self.ports = {}

    def port(self, name):
        if name not in self.ports:
            out = os.path.join(self.work, 'sim%d.out' % len(self.procs))
            with open(out, 'w') as o, open(os.devnull, 'w') as log:
                self.procs.append(subprocess.Popen([STAND_SIM, '--tcp', '0', '--baud', '0'], stdout=o, stderr=log,
                                                   preexec_fn=_die_with_parent))
            deadline = time.monotonic() + 20
            while True:
                with open(out) as f:
                    line = f.readline()
                if line.endswith('\n'):
                    self.ports[name] = line.strip()
                    break
                if self.procs[-1].poll() is not None or time.monotonic() > deadline:
                    raise RuntimeError('stand-sim gave no port')
                time.sleep(0.05)
        return self.ports[name]

    def stop(self):
        for proc in self.procs:
            proc.terminate()
            proc.wait()


class Examples(object):
    """Runs example commands in a folder of their own, each port and file made real."""

    PORT_OPTIONS = ('--port', '--from', '--to')

    def __init__(self, work):
        self.work = work
        self.sims = Simulators(work)
        self.stands = 0

    def stands_file(self):
        """A stands file of two simulated stands."""
        self.stands += 1
        path = os.path.join(self.work, 'stands%d' % self.stands)
        with open(path, 'w') as f:
            f.write('room101  %s\nroom102  %s\n' % (self.sims.port('room101'), self.sims.port('room102')))
        return path

    def local(self, path):
        """A file of the example, inside the work folder, its folder made."""
        local = os.path.join(self.work, 'files', path.lstrip('/'))
        os.makedirs(os.path.dirname(local), exist_ok=True)
        return local

    def backup_file(self, path, with_codes):
        """A backup, with its codes file, read from a stand of its own for a write to take."""
        local = self.local(path)
        words = ['backup', 'read', '-o', local, '--port', self.sims.port('backup source')]
        run = subprocess.run([STANDCTL] + words + (['--with-codes'] if with_codes else []),
                             capture_output=True, text=True, timeout=60)
        if run.returncode != 0:
            raise RuntimeError('could not make %s: %s' % (local, run.stderr))
        return local

    def real(self, words):
        """The command with simulators for its ports and files in the work folder for its files."""
        out = []
        i = 0
        positional = []
        while i < len(words):
            word = words[i]
            name, eq, value = word.partition('=')
            takes_value = name in self.PORT_OPTIONS + ('--stands', '-o', '--output')
            if takes_value and not eq and i + 1 < len(words):
                value = words[i + 1]
                i += 1
            i += 1
            if not takes_value:
                out.append(word)
                if not word.startswith('-'):
                    positional.append((len(out) - 1, word))
                continue
            if name in self.PORT_OPTIONS:
                value = self.sims.port(value)
            elif name == '--stands':
                value = self.stands_file()
            else:
                value = self.local(value)
            out += [name, value]
        if out[:2] == ['backup', 'write']:
            for place, word in positional[2:]:
                out[place] = self.backup_file(word, '--with-codes' in out)
        return out

    def run(self, words):
        """standctl's status and what it said. watch runs until stopped: it passes once it serves,
        on a free port of its own."""
        cmd = [STANDCTL] + self.real(words)
        if words[:1] == ['watch']:
            return self.run_watch(cmd)
        run = subprocess.run(cmd, cwd=self.work, capture_output=True, text=True, timeout=120)
        return run.returncode, ' '.join(cmd) + '\n' + run.stderr

    def run_watch(self, cmd):
        with socket.socket() as s:
            s.bind(('127.0.0.1', 0))
            port = s.getsockname()[1]
        cmd = [w for i, w in enumerate(cmd) if w != '--listen' and (i == 0 or cmd[i - 1] != '--listen')]
        cmd += ['--listen', '127.0.0.1:%d' % port]
        watch = subprocess.Popen(cmd, cwd=self.work, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        try:
            status = watch.wait(3)
        except subprocess.TimeoutExpired:
            watch.terminate()
            status = 0
        return status, ' '.join(cmd) + '\n' + watch.communicate()[1]

    def stop(self):
        self.sims.stop()


class SectionsNamed(unittest.TestCase):
    """Each README section another document names is there."""

    def test_sections_exist(self):
        with open(os.path.join(SOURCE, 'README.md'), encoding='utf-8') as f:
            anchors = readme_anchors(f.read())
        named = 0
        for pattern in NAMING_DOCUMENTS:
            for path in sorted(glob.glob(os.path.join(SOURCE, pattern))):
                with open(path, encoding='utf-8') as f:
                    for section in named_sections(f.read()):
                        named += 1
                        with self.subTest(document=os.path.relpath(path, SOURCE), section=section):
                            self.assertIn(section, anchors)
        self.assertGreater(named, 0, 'no document names a README section: the search finds nothing')

    def test_both_ways_of_naming_are_found(self):
        for text, want in [
            ('The README\n("Serial device servers") shows', ['serial-device-servers']),
            ('the README\'s section "Data files"', ['data-files']),
            ('see [the README](../README.md#standctl-stands-from-the-command-line)',
             ['standctl-stands-from-the-command-line']),
            ('the README section \\(lqThe stand simulator\\(rq', ['the-stand-simulator']),
            ('the README says so', []),
        ]:
            with self.subTest(text=text):
                self.assertEqual(named_sections(text), want)

    def test_headings_in_code_are_no_sections(self):
        text = '# Title\n\n## Running\n\n```ini\n# ~/.config/Quessa/Quessa.conf\n```\n'
        self.assertEqual(readme_anchors(text), {'title', 'running'})


class ExampleCommands(unittest.TestCase):
    """Each standctl command in the shell blocks of the README, the fleet walk-through and the guides
    gets past its command line."""

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix='stand-documents-')
        self.addCleanup(shutil.rmtree, self.work, ignore_errors=True)
        self.examples = Examples(self.work)
        self.addCleanup(self.examples.stop)

    def test_examples_parse(self):
        for document, at_least in (('README.md', 15), ('docs/fleet.md', 8), ('docs/guide/en.html.in', 7),
                                   ('docs/guide/zh.html.in', 7)):
            with open(os.path.join(SOURCE, document), encoding='utf-8') as f:
                text = f.read()
            commands = standctl_commands(guide_as_markdown(text) if document.endswith('.html.in') else text)
            self.assertGreaterEqual(len(commands), at_least, document)
            for words in commands:
                with self.subTest(document=document, command=' '.join(words)):
                    status, said = self.examples.run(words)
                    self.assertNotEqual(status, USAGE_ERROR, said)

    def test_a_wrong_example_is_caught(self):
        markdown = ('```sh\n'
                    'standctl serial write 20261213 --port /dev/ttyUSB0     # past 24 bits\n'
                    'standctl backup write nightly/room101.bin --port /dev/ttyUSB0 \\\n'
                    '    --with-codes --port tcp://room102-serial:4001\n'
                    'standctl backup read -o room.bin --stands campus.stands   # one name for two stands\n'
                    'standctl clone --from /dev/ttyUSB0 --to /dev/ttyUSB1\n'
                    'standctl probe --stands /etc/stands/main.stands > report.txt 2> progress.log\n'
                    '```\n')
        commands = standctl_commands(markdown)
        self.assertEqual(len(commands), 5)
        statuses = [self.examples.run(words)[0] for words in commands]
        self.assertEqual([s == USAGE_ERROR for s in statuses], [True, False, True, False, False], statuses)


if __name__ == '__main__':
    for tool, path in (('STANDCTL', STANDCTL), ('STAND_SIM', STAND_SIM)):
        if not os.access(path, os.X_OK):
            sys.exit('%s must name the program to test (it is %r)' % (tool, path))
    unittest.main(verbosity=2)
