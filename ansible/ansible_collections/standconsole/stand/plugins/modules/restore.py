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
  - With I(with_codes), the code slots and power settings saved beside I(src) are compared and
    restored too, with C(standctl backup write --with-codes), which reads everything back.
  - A stand whose memory has another number of packets than I(src) is refused, unless I(force), as
    a backup of another kind of stand, or cut off.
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
  with_codes:
    description:
      - Also restore the code slots and power settings from the file that
        M(standconsole.stand.backup) with I(with_codes) (or C(standctl backup read --with-codes))
        wrote beside I(src), named as I(src) with C(.codes) for C(.bin), or with C(.codes) added.
      - The task reports a change when the memory, a slot or a power setting differs.
    type: bool
    default: false
  force:
    description:
      - Write I(src) even when the stand's memory has another number of packets, passing
        C(--force) to C(standctl backup write).
      - Without it the task fails, naming both numbers, and writes nothing.
    type: bool
    default: false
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

- name: A replaced controller gets its room's memory, code slots and power settings back
  standconsole.stand.restore:
    port: "{{ stand_port }}"
    src: "/srv/stand-backups/{{ inventory_hostname }}.bin"
    with_codes: true
  delegate_to: localhost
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
differing_codes:
  description:
    - The lines of the codes file beside I(src) that the stand did not hold before the task.
  returned: success, with I(with_codes)
  type: list
  elements: str
  sample: ["slot 0 9600 02 50 4F 4E 03", "power 5 on rs232 20 3"]
port:
  description: The stand's port.
  returned: always
  type: str
  sample: tcp://room101-serial:4001
'''

import os

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.standconsole.stand.plugins.module_utils.standctl import (
    MAX_PACKETS, PACKET_SIZE, TEXT_LIMIT, Standctl, codes_file, codes_lines, port_args, regular_file)


def differing_packets(have, want):
    """Packet numbers, from 1, where two memories differ."""
    count = max(len(have), len(want)) // PACKET_SIZE
    return [p + 1 for p in range(count)
            if have[p * PACKET_SIZE:(p + 1) * PACKET_SIZE] != want[p * PACKET_SIZE:(p + 1) * PACKET_SIZE]]


def main():
    module = AnsibleModule(
        port_args(src=dict(type='path', required=True), with_codes=dict(type='bool', default=False),
                  force=dict(type='bool', default=False)),
        supports_check_mode=True,
    )
    src = os.path.abspath(module.params['src'])
    with_codes = module.params['with_codes']
    stand = Standctl(module)

    def read(path, limit):
        try:
            return regular_file(path, limit)
        except (IOError, OSError) as e:
            stand.fail('cannot read %s: %s' % (path, e.strerror or e))

    # One byte past the stand's memory: a longer file is refused below, as too long.
    want = read(src, MAX_PACKETS * PACKET_SIZE + 1)
    # Refused before the stand is read: a cut-off file is no backup.
    if not want or len(want) % PACKET_SIZE or len(want) > MAX_PACKETS * PACKET_SIZE:
        stand.fail('%s holds %d bytes, not 1 to %d whole packets of %d bytes'
                   % (src, len(want), MAX_PACKETS, PACKET_SIZE))
    want_codes = codes_lines(read(codes_file(src), TEXT_LIMIT).decode('utf-8', 'replace')) if with_codes else []

    path, have = stand.read_memory(module.tmpdir, with_codes)[:2]
    if len(have) != len(want) and not module.params['force']:
        # As standctl's backup write refuses it: a backup of another kind of stand, or cut off.
        stand.fail('the stand holds %d packets, %s holds %d: not written (force: true writes it anyway)'
                   % (len(have) // PACKET_SIZE, src, len(want) // PACKET_SIZE))
    differing = differing_packets(have, want)
    result = dict(port=stand.port, packets=len(want) // PACKET_SIZE, differing_packets=differing)
    words = ['backup', 'write']
    if with_codes:
        with open(codes_file(path), 'rb') as f:
            have_codes = codes_lines(f.read().decode('utf-8', 'replace'))
        result['differing_codes'] = [line for line in want_codes if line not in have_codes]
        words.append('--with-codes')
    changed = bool(differing or result.get('differing_codes'))
    if changed and not module.check_mode:
        stand.run(*(words + (['--force'] if module.params['force'] else [])), operands=[src])
    module.exit_json(changed=changed, **result)


if __name__ == '__main__':
    main()
