# -*- coding: utf-8 -*-
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 Stand console team

from __future__ import absolute_import, division, print_function
__metaclass__ = type


class ModuleDocFragment(object):

    DOCUMENTATION = r'''
options:
  port:
    description:
      - The stand's port as standctl names it.
      - A serial device such as C(/dev/ttyUSB0); C(tcp://HOST:PORT) for a stand behind a serial
        device server, or C(rfc2217://HOST:PORT) for one whose line standctl sets through RFC 2217.
    type: str
    required: true
  standctl:
    description:
      - The standctl program on the host that runs the task, a name looked up in C(PATH) or a path.
    type: path
    default: standctl
requirements:
  - standctl on the host that runs the task.
notes:
  - "The module runs standctl on the host it runs on. That is usually the controller
    (C(delegate_to: localhost)), or a jump host of the site that reaches its stands."
  - A failed task's message starts with the port and gives standctl's reason; C(status) is
    standctl's exit status (3 port unavailable or lost, 4 no answer, 5 refused or wrong answer).
'''
