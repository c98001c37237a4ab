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
port:
  description: The stand's port.
  returned: always
  type: str
  sample: tcp://room101-serial:4001
'''

import hashlib
import os

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.standconsole.stand.plugins.module_utils.standctl import Standctl, fail, port_args


def main():
    module = AnsibleModule(
        port_args(dest=dict(type='path', required=True)),
        add_file_common_args=True,
        supports_check_mode=True,
    )
    dest = module.params['dest']
    folder = os.path.dirname(os.path.abspath(dest))
    if os.path.isdir(dest):
        fail(module, '%s is a folder, not a backup file' % dest, dest=dest)
    if not os.path.isdir(folder):
        fail(module, 'the folder of %s does not exist' % dest, dest=dest)

    stand = Standctl(module)
    # Beside dest, so that putting it in place is a rename on the same file system.
    path, content, answer = stand.read_memory(module.tmpdir if module.check_mode else folder)
    changed = True
    if os.path.isfile(dest):
        with open(dest, 'rb') as f:
            changed = f.read() != content
    if changed and not module.check_mode:
        module.atomic_move(path, dest)
    if os.path.exists(dest):
        file_args = module.load_file_common_arguments(module.params, path=dest)
        changed = module.set_fs_attributes_if_different(file_args, changed)
    module.exit_json(changed=changed, dest=dest, port=stand.port, packets=answer['packets'],
                     checksum=hashlib.sha1(content).hexdigest())


if __name__ == '__main__':
    main()
