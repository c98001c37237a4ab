#!/usr/bin/python
# -*- coding: utf-8 -*-
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 Stand console team

from __future__ import absolute_import, division, print_function
__metaclass__ = type

DOCUMENTATION = r'''
module: backup
short_description: Back up a stand's settings memory to a file
description:
  - Reads the stand's settings memory with C(standctl backup read) into a temporary file beside
    I(dest) and puts it in place with a rename once the whole memory has arrived.
  - A read that fails leaves I(dest) as it was and no temporary file behind.
  - I(dest) is only replaced when the memory differs from what it holds.
  - With I(with_codes), the code slots and power settings are saved too, as
    C(standctl backup read --with-codes) saves them, in a text file beside I(dest)
    (C(room101.codes) beside C(room101.bin)), written the same way.
  - The task fails, before any stand is read, when another host of the play backs up into the same
    I(dest) on the same host, whose backup would overwrite this one.
version_added: 1.0.0
author:
  - Stand console team (!UNKNOWN)
options:
  dest:
    description:
      - The backup file, the memory's packets of 512 bytes end to end.
      - Its folder must exist.
    type: path
    required: true
  with_codes:
    description:
      - Also save the code slots (both code windows' codes and their baud rates) and the power
        settings, which the settings memory does not hold, beside I(dest), in a file named as I(dest)
        with C(.codes) for C(.bin), or with C(.codes) added.
      - The codes file is only replaced when a slot or a power setting differs from what it holds;
        the comment lines at its top, which say when it was read, do not count.
      - M(standconsole.stand.restore) with I(with_codes) puts them back.
    type: bool
    default: false
extends_documentation_fragment:
  - standconsole.stand.standctl
  - ansible.builtin.files
  - ansible.builtin.action_common_attributes
attributes:
  check_mode:
    support: full
    details: The stand is read, into a temporary file that is removed; I(dest) is not touched.
  diff_mode:
    support: none
  platform:
    platforms: posix
seealso:
  - module: standconsole.stand.restore
'''

EXAMPLES = r'''
- name: Back up every stand on the controller
  standconsole.stand.backup:
    port: "{{ stand_port }}"
    dest: "/srv/stand-backups/{{ inventory_hostname }}.bin"
    mode: "0644"
  delegate_to: localhost

- name: Nightly, with the code slots and power settings beside each backup
  standconsole.stand.backup:
    port: "{{ stand_port }}"
    dest: "/srv/stand-backups/{{ inventory_hostname }}.bin"
    with_codes: true
  delegate_to: localhost
'''

RETURN = r'''
dest:
  description: The backup file.
  returned: always
  type: str
  sample: /srv/stand-backups/room101.bin
packets:
  description: The number of packets of 512 bytes in the stand's memory.
  returned: success
  type: int
  sample: 20
checksum:
  description: SHA-1 of the memory read.
  returned: success
  type: str
  sample: 6a1f1c2a7e8d0b7b3a1d9d5c0f6e2b1a4c3d2e1f
codes_dest:
  description: The file of the code slots and power settings.
  returned: success, with I(with_codes)
  type: str
  sample: /srv/stand-backups/room101.codes
codes:
  description: The code slots and power settings read, the lines of I(codes_dest) without its comments.
  returned: success, with I(with_codes)
  type: list
  elements: str
  sample: ["slot 0 9600 02 50 4F 4E 03", "slot 1 empty", "power 2 on rs232 10 1"]
port:
  description: The stand's port.
  returned: always
  type: str
  sample: tcp://room101-serial:4001
'''

import hashlib
import os

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.standconsole.stand.plugins.module_utils.standctl import (
    Standctl, codes_file, codes_lines, fail, port_args)


def differs(path, content, same=lambda held, read: held == read):
    """Whether the file at path is missing or holds something other than content."""
    if not os.path.isfile(path):
        return True
    with open(path, 'rb') as f:
        return not same(f.read(), content)


def same_codes(held, read):
    return codes_lines(held.decode('utf-8', 'replace')) == codes_lines(read.decode('utf-8', 'replace'))


def main():
    module = AnsibleModule(
        port_args(dest=dict(type='path', required=True), with_codes=dict(type='bool', default=False)),
        add_file_common_args=True,
        supports_check_mode=True,
    )
    dest = module.params['dest']
    with_codes = module.params['with_codes']
    folder = os.path.dirname(os.path.abspath(dest))
    targets = [dest] + ([codes_file(dest)] if with_codes else [])
    for target in targets:
        if os.path.isdir(target):
            fail(module, '%s is a folder, not a backup file' % target, dest=dest)
        # A FIFO or a device in its place would be replaced by the backup.
        if os.path.exists(target) and not os.path.isfile(target):
            fail(module, '%s is no regular file, and a backup never takes its place' % target, dest=dest)
    if not os.path.isdir(folder):
        fail(module, 'the folder of %s does not exist' % dest, dest=dest)

    stand = Standctl(module)
    # Beside dest, so that putting it in place is a rename on the same file system.
    path, content, answer = stand.read_memory(module.tmpdir if module.check_mode else folder, with_codes)
    # Each file that differs, put in place only now that both were read whole.
    read = [(path, dest, content, lambda held, new: held == new)]
    if with_codes:
        with open(codes_file(path), 'rb') as f:
            codes = f.read()
        read.append((codes_file(path), codes_file(dest), codes, same_codes))
    changed = False
    for temporary, target, data, same in read:
        differing = differs(target, data, same)
        if differing and not module.check_mode:
            module.atomic_move(temporary, target)
        if os.path.exists(target):
            file_args = module.load_file_common_arguments(module.params, path=target)
            differing = module.set_fs_attributes_if_different(file_args, differing)
        changed = changed or differing
    result = dict(changed=changed, dest=dest, port=stand.port, packets=answer['packets'],
                  checksum=hashlib.sha1(content).hexdigest())
    if with_codes:
        result.update(codes_dest=codes_file(dest), codes=codes_lines(codes.decode('utf-8', 'replace')))
    module.exit_json(**result)


if __name__ == '__main__':
    main()
