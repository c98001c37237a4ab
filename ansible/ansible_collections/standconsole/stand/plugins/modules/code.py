#!/usr/bin/python
# -*- coding: utf-8 -*-
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 Stand console team

from __future__ import absolute_import, division, print_function
__metaclass__ = type

DOCUMENTATION = r'''
module: code
short_description: Write or delete a code slot of a stand
description:
  - Puts a code, the bytes the stand sends to the projector or the visualizer, into one of the
    stand's code slots, with the baud rate at which the stand sends it.
  - The code comes from standctl's library of projector models (I(model) and I(function)), or is
    given in hex (I(hex)) or as text (I(ascii)).
  - The slot is read first; it is written, and the task reports a change, only when it holds
    another code or baud rate.
version_added: 1.0.0
author:
  - Stand console team (!UNKNOWN)
options:
  slot:
    description:
      - The code slot. 0 to 4 are the projector's ON (open), OFF (close), FUN1, FUN2 and FUN3;
        6 to 15 the visualizer's functions.
      - Defaults to 0 with I(function=open) and 1 with I(function=close); required otherwise.
    type: int
    choices: [0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15]
  model:
    description:
      - A projector model of standctl's library, C(BRAND/MODEL) as C(standctl library show) takes it.
      - Its code for I(function) and its baud rate are written.
    type: str
  function:
    description:
      - Which of the model's codes to write.
    type: str
    choices: [open, close]
  hex:
    description:
      - The code as bytes in hex separated by blanks, such as C(02 50 4F 4E 03).
    type: str
  ascii:
    description:
      - The code as text, read by C(standctl code bytes) as C(standctl code write --ascii) reads it.
        C(\r), C(\n), C(\\) and C(\xHH) stand for a carriage return, a line feed, a backslash and
        the byte HH; a character of Latin-1 is its own byte, any other is refused.
      - Give the text in single quotes in YAML; in double quotes YAML reads the escapes first.
    type: str
  baud:
    description:
      - The rate at which the stand sends the code.
      - Defaults to the model's rate with I(model), and to 9600 otherwise.
    type: int
    choices: [2400, 4800, 7200, 9600, 14400, 19200, 28800, 38400, 57600, 115200]
  state:
    description:
      - C(present) puts the code into the slot, C(absent) empties the slot.
    type: str
    choices: [present, absent]
    default: present
extends_documentation_fragment:
  - standconsole.stand.standctl
  - ansible.builtin.action_common_attributes
attributes:
  check_mode:
    support: full
    details: The slot is read; nothing is written.
  diff_mode:
    support: full
    details: The slot's code and baud rate before and after.
  platform:
    platforms: posix
'''

EXAMPLES = r'''
- name: The projector's open and close codes from the library
  standconsole.stand.code:
    port: "{{ stand_port }}"
    model: BenQ/SP920
    function: "{{ item }}"
  loop: [open, close]
  delegate_to: localhost

- name: A projector input code as text, in slot FUN1
  standconsole.stand.code:
    port: "{{ stand_port }}"
    slot: 2
    ascii: '\r*sour=hdmi#\r'
    baud: 115200
  delegate_to: localhost

- name: A visualizer code in hex
  standconsole.stand.code:
    port: "{{ stand_port }}"
    slot: 6
    hex: "02 50 4F 4E 03"
  delegate_to: localhost

- name: Empty slot FUN3
  standconsole.stand.code:
    port: "{{ stand_port }}"
    slot: 4
    state: absent
  delegate_to: localhost
'''

RETURN = r'''
slot:
  description: The code slot.
  returned: success
  type: int
  sample: 0
code:
  description: The code the slot holds after the task, in hex; empty for an empty slot.
  returned: success
  type: str
  sample: 0D 2A 70 6F 77 3D 6F 6E 23 0D
baud:
  description: The baud rate of I(code); null for an empty slot.
  returned: success
  type: int
  sample: 115200
previous:
  description: The slot's code and baud rate before the task (the baud rate is null for an empty slot).
  returned: success
  type: dict
  sample: {"code": "50 57 52 20 4F 4E 0D", "baud": 9600}
port:
  description: The stand's port.
  returned: always
  type: str
  sample: tcp://room101-serial:4001
'''

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.standconsole.stand.plugins.module_utils.standctl import (
    BAUD_RATES, Standctl, fail, hex_code, lines, port_args)

SLOTS = [0, 1, 2, 3, 4] + list(range(6, 16))
FUNCTION_SLOTS = {'open': 0, 'close': 1}


def slot_text(code, baud):
    """A slot as a diff shows it; an empty slot is no lines at all."""
    return lines([('code', code), ('baud', baud)]) if code else ''


def main():
    module = AnsibleModule(
        port_args(
            slot=dict(type='int', choices=SLOTS),
            model=dict(type='str'),
            function=dict(type='str', choices=['open', 'close']),
            hex=dict(type='str'),
            ascii=dict(type='str'),
            baud=dict(type='int', choices=BAUD_RATES),
            state=dict(type='str', choices=['present', 'absent'], default='present'),
        ),
        mutually_exclusive=[('model', 'hex', 'ascii')],
        required_together=[('model', 'function')],
        required_if=[('state', 'present', ('model', 'hex', 'ascii'), True)],
        supports_check_mode=True,
    )
    p = module.params
    present = p['state'] == 'present'
    if not present and any(p[k] is not None for k in ('model', 'function', 'hex', 'ascii', 'baud')):
        fail(module, 'state=absent takes no code: give only slot')
    slot = p['slot'] if p['slot'] is not None else FUNCTION_SLOTS.get(p['function'])
    if slot is None:
        fail(module, 'slot is required unless function names it')

    stand = Standctl(module)
    want_code, want_baud = '', None
    if present:
        if p['model']:
            want_code, want_baud = stand.library_code(p['model'], p['function'])
        else:
            try:
                want_code = hex_code(p['hex']) if p['hex'] is not None else stand.code_bytes(p['ascii'])
            except ValueError as e:
                stand.fail('slot %d: %s' % (slot, e))
        want_baud = p['baud'] or want_baud or 9600

    have = stand.run('code', 'read', str(slot))
    # An empty slot still reads with a baud rate; it means nothing.
    have_code = have.get('code', '')
    have_baud = have.get('baud') if have_code else None
    changed = (have_code, have_baud) != (want_code, want_baud)

    if changed and not module.check_mode:
        if present:
            stand.run('code', 'write', str(slot), '--hex=' + want_code, '--baud=%d' % want_baud)
        else:
            stand.run('code', 'delete', str(slot))

    result = dict(changed=changed, port=stand.port, slot=slot, code=want_code, baud=want_baud,
                  previous=dict(code=have_code, baud=have_baud))
    if module._diff:
        header = '%s slot %d' % (stand.port, slot)
        result['diff'] = dict(before=slot_text(have_code, have_baud), after=slot_text(want_code, want_baud),
                              before_header=header, after_header=header)
    module.exit_json(**result)


if __name__ == '__main__':
    main()
