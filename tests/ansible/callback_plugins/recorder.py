# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 Stand console team
# Every task result of a run as a JSON line in $STAND_ANSIBLE_EVENTS, for the test to read.

from __future__ import absolute_import, division, print_function
__metaclass__ = type

import json
import os

from ansible.plugins.callback import CallbackBase

DOCUMENTATION = '''
name: recorder
type: notification
short_description: task results as JSON lines, for the collection's tests
description:
  - Appends each task result to the file named by STAND_ANSIBLE_EVENTS.
'''


class CallbackModule(CallbackBase):
    CALLBACK_VERSION = 2.0
    CALLBACK_TYPE = 'notification'
    CALLBACK_NAME = 'recorder'
    CALLBACK_NEEDS_ENABLED = True

    def _record(self, status, result):
        with open(os.environ['STAND_ANSIBLE_EVENTS'], 'a') as f:
            f.write(json.dumps(dict(host=result._host.get_name(), task=result._task.get_name(), status=status,
                                    result=result._result), default=str) + '\n')

    def v2_runner_on_ok(self, result):
        self._record('ok', result)

    def v2_runner_on_failed(self, result, ignore_errors=False):
        self._record('failed', result)

    def v2_runner_on_skipped(self, result):
        self._record('skipped', result)

    def v2_runner_on_unreachable(self, result):
        self._record('unreachable', result)
