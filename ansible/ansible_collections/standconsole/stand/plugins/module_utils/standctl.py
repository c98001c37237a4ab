# -*- coding: utf-8 -*-
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 Stand console team
"""standctl for one port, through its --json answers, and the text forms of codes.

The modules never talk to a stand themselves: standctl knows the protocol, the timing and the
device servers, and its exit status and detail are what a task reports.
"""

from __future__ import absolute_import, division, print_function
__metaclass__ = type

import json
import os
import re
import stat
import tempfile

# Exit statuses of standctl.
OK = 0
NO_ANSWER = 4

PACKET_SIZE = 512
MAX_PACKETS = 128
MAX_CODE_BYTES = 58
MAX_SERIAL_NUMBER = 0xFFFFFF
TEXT_LIMIT = 1024 * 1024  # what standctl reads of a text file at most
BAUD_RATES = [2400, 4800, 7200, 9600, 14400, 19200, 28800, 38400, 57600, 115200]


def port_args(**more):
    """The options every module has, with its own."""
    options = dict(
        port=dict(type='str', required=True),
        standctl=dict(type='path', default='standctl'),
    )
    options.update(more)
    return options


def fail(module, why, **fields):
    """Fails the task with a message that names the port, first unless the reason names it."""
    port = module.params['port']
    fields.setdefault('port', port)
    module.fail_json(msg=why if port in why else '%s: %s' % (port, why), **fields)


class Standctl(object):
    """standctl for the task's port."""

    def __init__(self, module):
        self.module = module
        self.port = module.params['port']
        self.path = self._find(module.params['standctl'])

    def _find(self, name):
        if os.sep not in name:
            return self.module.get_bin_path(name, required=True)
        if os.path.isdir(name) or not os.access(name, os.X_OK):
            self.fail('%s is not a program that can be run' % name)
        return name

    def fail(self, why, **fields):
        fail(self.module, why, **fields)

    def run(self, *words, **kwargs):
        """One standctl command for this port; its JSON answer for the port.

        operands (a file to write, say) follow "--": like --port=VALUE, a value is never mistaken
        for an option, whatever it starts with. The task fails unless the answer's status is 0 or
        in accept.
        """
        accept = kwargs.get('accept', ())
        operands = list(kwargs.get('operands', ()))
        cmd = [self.path] + list(words) + ['--port=' + self.port, '--json'] + (['--'] + operands if operands else [])
        rc, out, err = self.module.run_command(cmd)
        answer = None
        for line in out.splitlines():
            try:
                candidate = json.loads(line)
            except ValueError:
                continue
            if isinstance(candidate, dict) and 'status' in candidate:
                answer = candidate
        if answer is None:
            # A usage error: standctl says why on standard error and names no port.
            why = err.strip() or out.strip() or 'standctl ended with status %d and no answer' % rc
            self.fail(why, rc=rc, cmd=cmd, stderr=err)
        if answer['status'] != OK and answer['status'] not in accept:
            self.fail(answer.get('detail') or answer.get('result', ''), rc=rc, cmd=cmd, stderr=err,
                      status=answer['status'], result=answer.get('result'), detail=answer.get('detail'))
        return answer

    def code_bytes(self, ascii_text):
        """The bytes a code given as text stands for, in hex, as standctl reads \\r, \\n, \\\\ and \\xHH.

        ValueError says what is wrong.
        """
        cmd = [self.path, 'code', 'bytes', '--json', '--ascii=' + ascii_text]
        rc, out, err = self.module.run_command(cmd)
        try:
            answer = json.loads(out) if rc == OK else None
        except ValueError:
            answer = None
        if not isinstance(answer, dict) or not isinstance(answer.get('code'), str):
            why = err.strip()
            if why.startswith('standctl: '):
                why = why[len('standctl: '):]
            raise ValueError(why or 'standctl ended with status %d' % rc)
        if not answer['code']:
            raise ValueError('the code is empty')
        return answer['code']

    def library_code(self, model, function):
        """The code and baud rate of a projector model's open or close function in standctl's library."""
        # A model named --help or --version is a name here, not an option.
        cmd = [self.path, 'library', 'show', '--json', '--', model]
        rc, out, err = self.module.run_command(cmd)
        try:
            entry = json.loads(out) if rc == OK else None
        except ValueError:
            entry = None
        if not isinstance(entry, dict):
            why = err.strip() or 'standctl ended with status %d' % rc
            self.fail('model %s: %s' % (model, why), rc=rc, cmd=cmd, stderr=err)
        if not entry.get(function):
            self.fail('model %s has no %s code in the library' % (model, function), cmd=cmd)
        try:
            return hex_code(entry[function]), int(entry['baud'])
        except (KeyError, TypeError, ValueError) as e:
            self.fail('model %s: the library gave %r: %s' % (model, entry, e), cmd=cmd)

    def read_memory(self, directory, with_codes=False):
        """The stand's settings memory, read into a new file in directory: (path, content, answer).

        With with_codes, standctl also writes the code slots and power settings beside it, in
        codes_file(path). The files go when the module ends unless the caller has moved them away,
        so that a read that failed leaves nothing behind.
        """
        # .bin, so that standctl puts the codes at codes_file(path) and nowhere else.
        fd, path = tempfile.mkstemp(dir=directory, prefix='.stand-memory-', suffix='.bin')
        os.close(fd)
        self.module.add_cleanup_file(path)
        if with_codes:
            self.module.add_cleanup_file(codes_file(path))
        answer = self.run('backup', 'read', '--output=' + literal_output(path), *(['--with-codes'] if with_codes else []))
        with open(path, 'rb') as f:
            content = f.read()
        packets = answer.get('packets')
        if not content or len(content) != packets * PACKET_SIZE:
            self.fail('the backup read reported %s packets but left %d bytes' % (packets, len(content)))
        return path, content, answer


def literal_output(path):
    """A path as standctl's -o takes it literally: its braces doubled, so that a folder named {n}
    is that folder, not the stand's number."""
    return path.replace('{', '{{').replace('}', '}}')


def regular_file(path, limit):
    """The bytes of a regular file of at most limit bytes; IOError otherwise.

    A FIFO would block the read for ever, a device like /dev/zero never ends: neither is opened.
    """
    if not stat.S_ISREG(os.stat(path).st_mode):
        raise IOError('%s is no regular file' % path)
    with open(path, 'rb') as f:
        data = f.read(limit + 1)
    if len(data) > limit:
        raise IOError('%s is larger than %d bytes' % (path, limit))
    return data


def codes_file(backup_file):
    """Where standctl's --with-codes keeps a backup's code slots and power settings: room101.codes
    beside room101.bin."""
    base, extension = os.path.splitext(backup_file)
    return (base if extension.lower() == '.bin' else backup_file) + '.codes'


def codes_lines(text):
    """The settings lines of a codes file; its # lines say when and from where, not what."""
    return [line.strip() for line in text.splitlines() if line.strip() and not line.lstrip().startswith('#')]


POWER_FIELDS = ('minutes', 'input_code', 'delay', 'count')


def power_settings(answer):
    """The power settings of standctl's power read, under the power module's option names."""
    return dict(minutes=answer['minutes'], input_code=answer['inputCode'], delay=answer['delay'],
                count=answer['count'])


def hex_code(text):
    """A code in hex ("2 50 4f") the way standctl reads it back ("02 50 4F").

    ValueError says what is wrong.
    """
    tokens = text.split()
    for token in tokens:
        if not re.match(r'^[0-9A-Fa-f]{1,2}$', token):
            raise ValueError("'%s' is not a byte in hex (one or two hex digits)" % token)
    return _checked([int(t, 16) for t in tokens])


def _checked(data):
    if not data:
        raise ValueError('the code is empty')
    if len(data) > MAX_CODE_BYTES:
        raise ValueError('the code has %d bytes; a slot holds at most %d' % (len(data), MAX_CODE_BYTES))
    return ' '.join('%02X' % b for b in data)


def lines(fields):
    """Fields as the lines of a diff: "name: value" each."""
    return ''.join('%s: %s\n' % (name, value) for name, value in fields)
