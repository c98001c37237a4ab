#!/usr/bin/python
# -*- coding: utf-8 -*-
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 Stand console team

from __future__ import absolute_import, division, print_function
__metaclass__ = type

DOCUMENTATION = r'''
module: settings
short_description: Set a stand's serial number and the sensitivity of its touch keys
description:
  - Sets the values that the service window sets, with C(standctl serial write) and
    C(standctl sensitivity write).
  - Each value given is read first; it is written, and the task reports a change, only when the
    stand holds another. A value not given is left as it is.
version_added: 1.0.0
author:
  - Stand console team (!UNKNOWN)
options:
  serial_number:
    description:
      - The stand's serial number, 0 to 16777215 (the 24 bits the stand keeps).
    type: int
  sensitivity:
    description:
      - The sensitivity of the stand's touch keys.
    type: int
    choices: [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16]
extends_documentation_fragment:
  - standconsole.stand.standctl
  - ansible.builtin.action_common_attributes
attributes:
  check_mode:
    support: full
    details: The values are read; nothing is written.
  diff_mode:
    support: full
    details: The values given, before and after.
  platform:
    platforms: posix
seealso:
  - module: standconsole.stand.facts
'''

EXAMPLES = r'''
- name: Number a new stand after its room
  standconsole.stand.settings:
    port: "{{ stand_port }}"
    serial_number: "{{ room_number }}"
  delegate_to: localhost

- name: Less sensitive touch keys
  standconsole.stand.settings:
    port: "{{ stand_port }}"
    sensitivity: 6
  delegate_to: localhost
'''

RETURN = r'''
serial_number:
  description: The serial number after the task; only when I(serial_number) was given.
  returned: when I(serial_number) is given
  type: int
  sample: 101
sensitivity:
  description: The sensitivity after the task; only when I(sensitivity) was given.
  returned: when I(sensitivity) is given
  type: int
  sample: 6
previous:
  description: The values given, as the stand held them before the task.
  returned: success
  type: dict
  sample: {"serial_number": 0, "sensitivity": 8}
port:
  description: The stand's port.
  returned: always
  type: str
  sample: tcp://room101-serial:4001
'''

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.standconsole.stand.plugins.module_utils.standctl import (
    MAX_SERIAL_NUMBER, Standctl, fail, lines, port_args)

# option: standctl's command word and the field of its answer, in the order they are set
VALUES = [('serial_number', ('serial', 'serial')), ('sensitivity', ('sensitivity', 'level'))]


def main():
    module = AnsibleModule(
        port_args(
            serial_number=dict(type='int'),
            sensitivity=dict(type='int', choices=list(range(1, 17))),
        ),
        required_one_of=[('serial_number', 'sensitivity')],
        supports_check_mode=True,
    )
    p = module.params
    if p['serial_number'] is not None and not 0 <= p['serial_number'] <= MAX_SERIAL_NUMBER:
        fail(module, 'serial_number %d is not 0 to %d' % (p['serial_number'], MAX_SERIAL_NUMBER))

    stand = Standctl(module)
    given = [(option, words) for option, words in VALUES if p[option] is not None]
    previous = dict((option, stand.run(word, 'read')[field]) for option, (word, field) in given)
    changes = [(option, word) for option, (word, field) in given if previous[option] != p[option]]
    if not module.check_mode:
        for option, word in changes:
            stand.run(word, 'write', str(p[option]))

    result = dict(changed=bool(changes), port=stand.port, previous=previous)
    result.update((option, p[option]) for option in previous)
    if module._diff:
        header = '%s settings' % stand.port
        result['diff'] = dict(before=lines((option, previous[option]) for option in previous),
                              after=lines((option, p[option]) for option in previous),
                              before_header=header, after_header=header)
    module.exit_json(**result)


if __name__ == '__main__':
    main()
