# -*- coding: utf-8 -*-
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 Stand console team
"""The backup module, after a look at every host of the play: two stands backed up into one file
would overwrite each other and both report ok, so each of them fails instead, before any stand
is read.

The module runs per host and sees no other; here, on the controller, the task's own dest (and
delegate_to) is templated with each play host's variables, as that host's run of the task will
template it.
"""

from __future__ import absolute_import, division, print_function
__metaclass__ = type

import os

from ansible.errors import AnsibleError
from ansible.module_utils.common.text.converters import to_text
from ansible.parsing.mod_args import ModuleArgsParser
from ansible.plugins.action import ActionBase
from ansible.template import Templar


class ActionModule(ActionBase):

    def run(self, tmp=None, task_vars=None):
        task_vars = task_vars or {}
        result = super(ActionModule, self).run(tmp, task_vars)
        shared = self._sharing_dest(task_vars)
        if shared:
            hosts = sorted([task_vars.get('inventory_hostname')] + shared)
            port = self._task.args.get('port')
            result.update(failed=True, dest=self._task.args.get('dest'), hosts=hosts, msg=(
                "%s%s and %s back up into the same file, %s: each stand needs a dest of its own, or one "
                "stand's backup overwrites the other's" % ('%s: ' % port if port else '', ', '.join(hosts[:-1]),
                                                           hosts[-1], self._task.args.get('dest'))))
            return result
        result.update(self._execute_module(module_name='standconsole.stand.backup', module_args=self._task.args,
                                           task_vars=task_vars))
        return result

    def _sharing_dest(self, task_vars):
        """The other play hosts whose run of this task writes this host's dest on the same host."""
        hostvars = task_vars.get('hostvars')
        variables = getattr(hostvars, '_variable_manager', None)
        inventory = getattr(hostvars, '_inventory', None)
        ds = self._task.get_ds()
        play = None
        parent = self._task._parent
        while parent is not None and play is None:
            play = getattr(parent, '_play', None)
            parent = getattr(parent, '_parent', None)
        if variables is None or inventory is None or not isinstance(ds, dict) or play is None:
            return []
        try:
            args, delegate_to = ModuleArgsParser(task_ds=ds, collection_list=self._task.collections).parse(
                skip_action_validation=True)[1:]
        except AnsibleError:
            return []
        if 'dest' not in args:
            return []  # from module_defaults: not templated per host here
        raw_runner = None if delegate_to in (None, '') or not isinstance(delegate_to, str) else delegate_to

        def place(host_vars):
            templar = Templar(loader=self._loader, variables=host_vars)
            dest = to_text(templar.template(args['dest']))
            runner = to_text(templar.template(raw_runner)) if raw_runner else host_vars.get('inventory_hostname')
            return runner, os.path.normpath(dest)

        me = task_vars.get('inventory_hostname')
        mine = place(task_vars)
        loop_var = self._task.loop_control.loop_var if self._task.loop_control else 'item'
        shared = []
        for name in task_vars.get('ansible_play_hosts_all', []):
            if name == me:
                continue
            host = inventory.get_host(name)
            if host is None:
                continue
            try:
                theirs = variables.get_vars(play=play, host=host, task=self._task, include_delegate_to=False)
                if loop_var in task_vars:
                    theirs[loop_var] = task_vars[loop_var]
                if place(theirs) == mine:
                    shared.append(name)
            except AnsibleError:
                continue  # that host's own run fails on it
        return shared
