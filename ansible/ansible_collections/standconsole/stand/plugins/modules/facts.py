#!/usr/bin/python
# -*- coding: utf-8 -*-
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 Stand console team

from __future__ import absolute_import, division, print_function
__metaclass__ = type

DOCUMENTATION = r'''
module: facts
short_description: Gather facts about a stand
description:
  - Asks the stand whether it is connected, then reads its serial number, the sensitivity of its
    touch keys and its power settings.
  - Sets them as host facts whose names start with C(stand_), and returns them as plain values too.
  - A port that opens but where no stand answers is a fact, C(stand_connected=false), with the other
    facts null; a port that cannot be opened fails the task.
version_added: 1.0.0
author:
  - Stand console team (!UNKNOWN)
extends_documentation_fragment:
  - standconsole.stand.standctl
  - ansible.builtin.action_common_attributes
  - ansible.builtin.action_common_attributes.facts
attributes:
  check_mode:
    support: full
  diff_mode:
    support: none
  facts:
    support: full
  platform:
    platforms: posix
seealso:
  - module: standconsole.stand.power
  - module: standconsole.stand.settings
'''

EXAMPLES = r'''
- name: Gather the stands' facts on the controller
  standconsole.stand.facts:
    port: "{{ stand_port }}"
  delegate_to: localhost

- name: Stands that want a longer power-off delay
  ansible.builtin.debug:
    msg: "{{ inventory_hostname }} (serial number {{ stand_serial_number }}) powers off after {{ stand_power.minutes }} min"
  when: stand_connected and stand_power.minutes < 5
'''

RETURN = r'''
ansible_facts:
  description: The facts, as host facts.
  returned: success
  type: complex
  contains:
    stand_connected:
      description: Whether the stand answered the probe.
      type: bool
      sample: true
    stand_serial_number:
      description: The stand's serial number; null when it is not connected.
      type: int
      sample: 4242
    stand_sensitivity:
      description: The sensitivity of its touch keys, 1 to 16; null when it is not connected.
      type: int
      sample: 8
    stand_power:
      description:
        - Its power settings, as M(standconsole.stand.power) takes them; null when it is not connected.
        - I(delay) and I(count) are the stand's even when I(input_code) is C(none).
      type: dict
      sample: {"minutes": 2, "input_code": "none", "delay": 10, "count": 1}
connected:
  description: As C(stand_connected).
  returned: success
  type: bool
  sample: true
serial_number:
  description: As C(stand_serial_number).
  returned: success
  type: int
  sample: 4242
sensitivity:
  description: As C(stand_sensitivity).
  returned: success
  type: int
  sample: 8
power:
  description: As C(stand_power).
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
    NO_ANSWER, Standctl, port_args, power_settings)


def main():
    module = AnsibleModule(port_args(), supports_check_mode=True)
    stand = Standctl(module)
    facts = dict(connected=False, serial_number=None, sensitivity=None, power=None)
    if stand.run('probe', accept=(NO_ANSWER,))['status'] != NO_ANSWER:
        facts.update(
            connected=True,
            serial_number=stand.run('serial', 'read')['serial'],
            sensitivity=stand.run('sensitivity', 'read')['level'],
            power=power_settings(stand.run('power', 'read')),
        )
    ansible_facts = dict(('stand_' + k, v) for k, v in facts.items())
    module.exit_json(changed=False, port=stand.port, ansible_facts=ansible_facts, **facts)


if __name__ == '__main__':
    main()
