#!/usr/bin/python
# -*- coding: utf-8 -*-
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 Stand console team

from __future__ import absolute_import, division, print_function
__metaclass__ = type

DOCUMENTATION = r'''
module: power
short_description: Set a stand's power settings
description:
  - Sets how long the stand waits before it powers off, and whether it sends the projector's
    input code after power-on, by RS-232 or infrared, how long after and how often.
  - The settings are read first; they are written, and the task reports a change, only when they
    differ. Without an input code, the stand's delay and count are not compared.
version_added: 1.0.0
author:
  - Stand console team (!UNKNOWN)
options:
  minutes:
    description:
      - The power-off delay in minutes.
    type: int
    required: true
    choices: [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]
  input_code:
    description:
      - How the input code is sent after power-on; C(none) sends none.
    type: str
    choices: [none, rs232, ir]
    default: none
  delay:
    description:
      - Seconds after power-on at which the input code is sent, 10 when not given.
      - Only with I(input_code) C(rs232) or C(ir).
    type: int
    choices: [10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60]
  count:
    description:
      - How many times the input code is sent, once when not given.
      - Only with I(input_code) C(rs232) or C(ir).
    type: int
    choices: [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]
extends_documentation_fragment:
  - standconsole.stand.standctl
  - ansible.builtin.action_common_attributes
attributes:
  check_mode:
    support: full
    details: The settings are read; nothing is written.
  diff_mode:
    support: full
    details: The settings before and after.
  platform:
    platforms: posix
seealso:
  - module: standconsole.stand.facts
'''

EXAMPLES = r'''
- name: Power off after 5 minutes; the input code by RS-232 twice, 20 s after power-on
  standconsole.stand.power:
    port: "{{ stand_port }}"
    minutes: 5
    input_code: rs232
    delay: 20
    count: 2
  delegate_to: localhost

- name: Power off after 10 minutes, no input code
  standconsole.stand.power:
    port: "{{ stand_port }}"
    minutes: 10
  delegate_to: localhost
'''

RETURN = r'''
power:
  description: The settings after the task.
  returned: success
  type: dict
  sample: {"minutes": 5, "input_code": "rs232", "delay": 20, "count": 2}
previous:
  description: The settings before the task, as the stand held them.
  returned: success
  type: dict
  sample: {"minutes": 2, "input_code": "none", "delay": 10, "count": 1}
port:
  description: The stand's port.
  returned: always
  type: str
  sample: tcp://room101-serial:4001
'''

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.standconsole.stand.plugins.module_utils.standctl import (
    POWER_FIELDS, Standctl, fail, lines, port_args, power_settings)


def meaningful(settings):
    """What the stand does with its settings: without an input code, delay and count do nothing."""
    if settings['input_code'] == 'none':
        return dict(minutes=settings['minutes'], input_code='none')
    return dict((k, settings[k]) for k in POWER_FIELDS)


def main():
    module = AnsibleModule(
        port_args(
            minutes=dict(type='int', required=True, choices=list(range(1, 11))),
            input_code=dict(type='str', choices=['none', 'rs232', 'ir'], default='none'),
            delay=dict(type='int', choices=list(range(10, 61, 5))),
            count=dict(type='int', choices=list(range(1, 11))),
        ),
        supports_check_mode=True,
    )
    p = module.params
    if p['input_code'] == 'none' and (p['delay'] is not None or p['count'] is not None):
        fail(module, 'delay and count need input_code rs232 or ir')
    # What standctl writes when they are not given.
    given = dict(minutes=p['minutes'], input_code=p['input_code'], delay=p['delay'] or 10, count=p['count'] or 1)
    want = meaningful(given)

    stand = Standctl(module)
    previous = power_settings(stand.run('power', 'read'))
    have = meaningful(previous)
    changed = have != want

    if changed and not module.check_mode:
        words = ['power', 'write', '--minutes=%d' % want['minutes']]
        if want['input_code'] != 'none':
            words += ['--input-code=' + want['input_code'], '--delay=%d' % want['delay'], '--count=%d' % want['count']]
        stand.run(*words)

    result = dict(changed=changed, port=stand.port, previous=previous, power=given if changed else previous)
    if module._diff:
        header = '%s power settings' % stand.port
        result['diff'] = dict(before=lines((k, have[k]) for k in POWER_FIELDS if k in have),
                              after=lines((k, want[k]) for k in POWER_FIELDS if k in want),
                              before_header=header, after_header=header)
    module.exit_json(**result)


if __name__ == '__main__':
    main()
