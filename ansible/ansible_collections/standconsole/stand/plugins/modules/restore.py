#!/usr/bin/python
# -*- coding: utf-8 -*-
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 Stand console team

from __future__ import absolute_import, division, print_function
__metaclass__ = type

DOCUMENTATION = r'''
module: restore
short_description: Restore a stand's settings memory from a backup file
description:
  - Reads the stand's settings memory first and compares it byte for byte with I(src).
  - Only when they differ is I(src) written to the stand with C(standctl backup write), and only
    then does the task report a change.
version_added: 1.0.0
author:
  - Stand console team (!UNKNOWN)
options:
  src:
    description:
      - A backup file, as M(standconsole.stand.backup) writes it, on the host that runs the task.
      - It must hold whole packets of 512 bytes, at most 128 of them.
    type: path
    required: true
extends_documentation_fragment:
  - standconsole.stand.standctl
  - ansible.builtin.action_common_attributes
attributes:
  check_mode:
    support: full
    details: The stand's memory is read and compared; nothing is written.
  diff_mode:
    support: none
    details: The packets that differ are in C(differing_packets).
  platform:
    platforms: posix
seealso:
  - module: standconsole.stand.backup
'''

EXAMPLES = r'''
- name: Put every stand back to its last backup
  standconsole.stand.restore:
    port: "{{ stand_port }}"
    src: "/srv/stand-backups/{{ inventory_hostname }}.bin"
  delegate_to: localhost

- name: Give a new stand the settings of a reference stand, through the site's jump host
  standconsole.stand.restore:
    port: /dev/ttyUSB0
    src: /var/lib/stands/reference.bin
  delegate_to: "{{ site_jump_host }}"
'''

RETURN = r'''
packets:
  description: The number of packets in I(src).
  returned: success
  type: int
  sample: 20
differing_packets:
  description:
    - The packets, counted from 1, in which the stand's memory differed from I(src) before the task.
    - Packets that only one of them has count as differing.
  returned: success
  type: list
  elements: int
  sample: [3, 4]
port:
  description: The stand's port.
  returned: always
  type: str
  sample: tcp://room101-serial:4001
'''

import os

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.standconsole.stand.plugins.module_utils.standctl import (
    MAX_PACKETS, PACKET_SIZE, Standctl, port_args)


def differing_packets(have, want):
    """Packet numbers, from 1, where two memories differ."""
    count = max(len(have), len(want)) // PACKET_SIZE
    return [p + 1 for p in range(count)
            if have[p * PACKET_SIZE:(p + 1) * PACKET_SIZE] != want[p * PACKET_SIZE:(p + 1) * PACKET_SIZE]]


def main():
    module = AnsibleModule(
        port_args(src=dict(type='path', required=True)),
        supports_check_mode=True,
    )
    src = os.path.abspath(module.params['src'])
    stand = Standctl(module)
    try:
        with open(src, 'rb') as f:
            want = f.read()
    except (IOError, OSError) as e:
        stand.fail('cannot read %s: %s' % (src, e.strerror or e))
    # Refused before the stand is read: a cut-off file is no backup.
    if not want or len(want) % PACKET_SIZE or len(want) > MAX_PACKETS * PACKET_SIZE:
        stand.fail('%s holds %d bytes, not 1 to %d whole packets of %d bytes'
                   % (src, len(want), MAX_PACKETS, PACKET_SIZE))

    have = stand.read_memory(module.tmpdir)[1]
    differing = differing_packets(have, want)
    if differing and not module.check_mode:
        stand.run('backup', 'write', src)
    module.exit_json(changed=bool(differing), port=stand.port, packets=len(want) // PACKET_SIZE,
                     differing_packets=differing)


if __name__ == '__main__':
    main()
