#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 Stand console team
"""The Windows setup program under Wine, as a user meets it: a silent install into a folder of
one's choosing, every file and Start-menu entry in place, the uninstall entry, the installed Quessa
showing its window, and a silent uninstall that takes away what the setup brought and no more.

Each case runs in a Wine prefix of its own, copied from one made fresh for this run inside the
build folder: nothing of the build's own prefix (which forces the offscreen platform) helps.
Usage: test_installer.py BUILD_DIR (or STAND_WINDOWS_BUILD), after scripts/package-windows.sh.
"""

import glob
import os
import re
import shutil
import struct
import subprocess
import sys
import time
import unittest
import zipfile

BUILD = os.path.abspath(os.environ.get('STAND_WINDOWS_BUILD') or (sys.argv.pop(1) if len(sys.argv) > 1 else ''))
WINE = '/usr/lib/wine/wine64'
WINESERVER = '/usr/lib/wine/wineserver'
TRIPLET = 'x86_64-w64-mingw32'
UNINSTALL_KEY = r'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\StandConsole'
EDITIONS = ['brenvik', 'tolmari', 'quessa', 'lunderel']
MENU = 'ProgramData/Microsoft/Windows/Start Menu/Programs/Stand console'

work = os.path.join(BUILD, 'installer-test')
pristine = os.path.join(work, 'pristine')


def version():
    with open(os.path.join(BUILD, 'CMakeCache.txt')) as f:
        return re.search(r'^CMAKE_PROJECT_VERSION:STATIC=(.*)$', f.read(), re.M).group(1)


def dist(suffix):
    return os.path.join(BUILD, 'dist', 'stand-console-%s-%s' % (version(), suffix))


def wine_env(prefix, **extra):
    env = {k: v for k, v in os.environ.items() if not k.startswith(('QT_', 'WINE', 'DISPLAY'))}
    # Quiet, no offer to fetch .NET or HTML engines, and no menu entries in the Unix desktop for
    # the setup's shortcuts.
    env.update(WINEPREFIX=prefix, WINEDEBUG='-all',
               WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d', **extra)
    return env


def wine(prefix, *args, timeout=300, **extra):
    return subprocess.run([WINE, *args], env=wine_env(prefix, **extra), capture_output=True,
                          text=True, errors='replace', timeout=timeout)


def settle(prefix):
    """Waits until every process of the prefix has ended and the registry is on disk."""
    subprocess.run([WINESERVER, '-w'], env=wine_env(prefix), check=True, timeout=300)


def new_prefix(name):
    prefix = os.path.join(work, name)
    shutil.rmtree(prefix, ignore_errors=True)
    shutil.copytree(pristine, prefix, symlinks=True)
    return prefix


def unix_path(prefix, windows_path):
    drive, rest = windows_path.split(':', 1)
    assert drive.upper() == 'C', windows_path
    return os.path.join(prefix, 'drive_c', *[p for p in rest.split('\\') if p])


def install(prefix, folder):
    """Runs the setup silently into the Windows folder; returns the folder's Unix path."""
    # Wine quotes an argument with a space; /D= must come unquoted, as typed, to the line's end.
    r = wine(prefix, dist('setup.exe'), '/S', *('/D=' + folder).split(' '))
    settle(prefix)
    assert r.returncode == 0, 'setup failed with %d: %s' % (r.returncode, r.stderr)
    return unix_path(prefix, folder)


def registry(prefix, key):
    """The values of a registry key, or None without the key."""
    r = wine(prefix, 'reg', 'query', key)
    if r.returncode != 0:
        return None
    values = {}
    for line in r.stdout.splitlines():
        m = re.match(r'^\s+(\S+)\s+(REG_\w+)\s+(.*?)\s*$', line)
        if m:
            values[m.group(1)] = int(m.group(3), 16) if m.group(2) == 'REG_DWORD' else m.group(3)
    return values


def tree(folder):
    """Every file below a folder, as relative paths with /."""
    found = set()
    for root, _, names in os.walk(folder):
        for n in names:
            found.add(os.path.relpath(os.path.join(root, n), folder).replace(os.sep, '/'))
    return found


def shell_link(data):
    """The target, working folder, arguments and icon of a .lnk file (MS-SHLLINK)."""
    flags = struct.unpack_from('<I', data, 0x14)[0]
    pos, link = 0x4C, {}
    if flags & 0x1:  # an item id list
        pos += 2 + struct.unpack_from('<H', data, pos)[0]
    if flags & 0x2:  # link info: the target's local path
        size, header = struct.unpack_from('<II', data, pos)
        info = data[pos:pos + size]
        if header >= 0x24:
            start = struct.unpack_from('<I', info, 0x1C)[0]
            end = start
            while info[end:end + 2] != b'\0\0':
                end += 2
            link['target'] = info[start:end].decode('utf-16-le')
        else:
            start = struct.unpack_from('<I', info, 0x10)[0]
            link['target'] = info[start:info.index(b'\0', start)].decode('latin-1')
        pos += size
    unicode = bool(flags & 0x80)
    for bit, name in [(0x4, 'name'), (0x8, 'relative'), (0x10, 'workdir'), (0x20, 'arguments'),
                      (0x40, 'icon')]:
        if flags & bit:
            count = struct.unpack_from('<H', data, pos)[0]
            pos += 2
            width = 2 if unicode else 1
            text = data[pos:pos + count * width].decode('utf-16-le' if unicode else 'latin-1')
            link[name] = text.rstrip('\0')  # Wine counts the terminator too
            pos += count * width
    return link


def imports(pe):
    """The DLLs a Windows program or DLL names in its import table."""
    out = subprocess.run([TRIPLET + '-objdump', '-p', pe], capture_output=True, text=True, check=True).stdout
    return re.findall(r'DLL Name: (\S+)', out)


def setUpModule():
    for f in (dist('setup.exe'), dist('windows-x64.zip')):
        if not os.path.isfile(f):
            raise unittest.SkipTest('%s missing: run scripts/package-windows.sh %s' % (f, BUILD))
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    r = wine(pristine, 'wineboot', '--init')
    assert r.returncode == 0, 'wineboot failed: %s' % r.stderr
    # A PC without serial ports. Wine would make COM1 of this machine's /dev/ttyS0, a port with
    # no UART behind it on which a write never ends; with COM1..COM4 taken it becomes COM5, which
    # the console does not offer.
    for n in range(1, 5):
        r = wine(pristine, 'reg', 'add', r'HKLM\Software\Wine\Ports', '/v', 'COM%d' % n, '/d', '', '/f')
        assert r.returncode == 0, r.stderr
    settle(pristine)
    for link in glob.glob(os.path.join(pristine, 'dosdevices', 'com*')):
        os.remove(link)


class Installed(unittest.TestCase):
    """A silent install into a folder with a space in its name."""
    FOLDER = r'C:\Programs\Stand console'

    @classmethod
    def setUpClass(cls):
        cls.prefix = new_prefix('installed')
        cls.folder = install(cls.prefix, cls.FOLDER)
        with zipfile.ZipFile(dist('windows-x64.zip')) as z:
            root = 'stand-console-%s/' % version()
            cls.portable = {i.filename[len(root):]: z.read(i) for i in z.infolist() if not i.is_dir()}

    def test_every_file_of_the_portable_zip_and_the_uninstaller(self):
        self.assertEqual(tree(self.folder), set(self.portable) | {'uninstall.exe'})
        for name, content in self.portable.items():
            with open(os.path.join(self.folder, name), 'rb') as f:
                self.assertEqual(f.read(), content, name)

    def test_what_is_shipped_and_what_is_not(self):
        files = {f.lower() for f in tree(self.folder)}
        for needed in ['standctl.exe', 'platforms/qwindows.dll', 'styles/qwindowsvistastyle.dll',
                       'qt6serialport.dll', 'libstdc++-6.dll', 'code.txt', 'type.txt', 'name1.txt',
                       'name2.txt', 'help/en/index.html', 'help/zh/index.html',
                       'licenses/readme.txt', 'licenses/apache-2.0.txt', 'licenses/lgpl-3.0.txt',
                       'licenses/gpl-3.0.txt'] + [e + '.exe' for e in EDITIONS]:
            self.assertIn(needed, files)
        self.assertTrue(any(f.startswith('232code/') for f in files))
        self.assertTrue(any(f.startswith('v232code/') for f in files))
        for test_only in ['qt6test.dll', 'platforms/qoffscreen.dll', 'imageformats/qico.dll']:
            self.assertNotIn(test_only, files)
        self.assertFalse([f for f in files if f.startswith('tst_') or f.startswith('bench_')])

    # Every DLL a program or plugin loads is installed beside the programs or is Windows' own:
    # a missing one would stop a program before its first line.
    def test_every_imported_dll_is_there(self):
        system = {f.lower() for f in os.listdir(os.path.join(self.prefix, 'drive_c/windows/system32'))}
        installed = {f.lower() for f in os.listdir(self.folder)}

        def windows_own(dll):  # API sets are names the loader maps, not files
            return dll in system or dll.startswith(('api-ms-win-', 'ext-ms-win-'))

        pes = [f for f in tree(self.folder) if f.endswith(('.exe', '.dll')) and f != 'uninstall.exe']
        for pe in pes:
            for dll in imports(os.path.join(self.folder, pe)):
                self.assertTrue(dll.lower() in installed or windows_own(dll.lower()), '%s needs %s' % (pe, dll))

    def test_programs_are_stripped(self):
        for pe in [f for f in tree(self.folder) if f.endswith(('.exe', '.dll'))]:
            out = subprocess.run([TRIPLET + '-objdump', '-h', os.path.join(self.folder, pe)],
                                 capture_output=True, text=True, check=True).stdout
            self.assertNotIn('.debug_info', out, pe)

    def test_start_menu_entries(self):
        menu = os.path.join(self.prefix, 'drive_c', MENU)
        rows = [(e.capitalize(), e + '.exe', '', e + '.exe') for e in EDITIONS]
        rows.append(('standctl command prompt', 'cmd.exe', '/k standctl --help', None))
        self.assertEqual(set(os.listdir(menu)), {r[0] + '.lnk' for r in rows})
        for name, target, arguments, icon in rows:
            with self.subTest(entry=name):
                with open(os.path.join(menu, name + '.lnk'), 'rb') as f:
                    link = shell_link(f.read())
                self.assertTrue(link['target'].lower().endswith('\\' + target), link)
                self.assertEqual(link.get('workdir', '').lower(), self.FOLDER.lower())
                self.assertEqual(link.get('arguments', ''), arguments)
                if icon:
                    self.assertEqual(link['icon'].lower(), (self.FOLDER + '\\' + icon).lower())
                    self.assertEqual(link['target'].lower(), (self.FOLDER + '\\' + target).lower())

    def test_uninstall_entry(self):
        entry = registry(self.prefix, UNINSTALL_KEY)
        self.assertIsNotNone(entry)
        uninstaller = '"%s\\uninstall.exe"' % self.FOLDER
        for value, expected in [('DisplayName', 'Stand console'), ('DisplayVersion', version()),
                                ('Publisher', 'Stand console team'),
                                ('UninstallString', uninstaller),
                                ('QuietUninstallString', uninstaller + ' /S'),
                                ('DisplayIcon', self.FOLDER + '\\quessa.exe,0'),
                                ('InstallLocation', self.FOLDER)]:
            self.assertEqual(entry.get(value), expected, value)
        size_kb = sum(os.path.getsize(os.path.join(self.folder, f)) for f in tree(self.folder)) / 1024
        self.assertLess(abs(entry['EstimatedSize'] - size_kb), size_kb * 0.05, entry['EstimatedSize'])

    # What Explorer shows of each program, and whether Windows gives it a console window.
    def test_program_resources(self):
        rows = [(e, 'Windows GUI', True, '%s stand console' % e.capitalize()) for e in EDITIONS]
        rows.append(('standctl', 'Windows CUI', False, 'standctl, stands from the command line'))
        major, minor, patch = version().split('.')
        for program, subsystem, has_icon, description in rows:
            with self.subTest(program=program):
                exe = os.path.join(self.folder, program + '.exe')
                headers = subprocess.run([TRIPLET + '-objdump', '-p', exe], capture_output=True,
                                         text=True, check=True).stdout
                self.assertRegex(headers, r'Subsystem\s+\S+\s+\(%s\)' % subsystem)
                rc = subprocess.run([TRIPLET + '-windres', '-i', exe, '-O', 'rc'], capture_output=True,
                                    text=True, check=True).stdout
                strings = dict(re.findall(r'VALUE "(\w+)", "([^"]*)"', rc))
                self.assertEqual(strings.get('FileVersion'), version())
                self.assertEqual(strings.get('ProductVersion'), version())
                self.assertEqual(strings.get('ProductName'), 'Stand console')
                self.assertEqual(strings.get('CompanyName'), 'Stand console team')
                self.assertEqual(strings.get('FileDescription'), description)
                self.assertEqual(strings.get('OriginalFilename'), program + '.exe')
                self.assertIn('Stand console team', strings.get('LegalCopyright', ''))
                self.assertRegex(rc, r'FILEVERSION %s, ?%s, ?%s, ?0' % (major, minor, patch))
                group = re.search(r'"IDI_ICON1" 14 /\* RT_GROUP_ICON \*/\s*BEGIN\s*0, 1, (\d+),', rc)
                self.assertEqual(int(group.group(1)) if group else 0, 7 if has_icon else 0)

    # The installed Quessa on the Windows platform, on a display of its own, with no serial port:
    # it says so in a box at start-up, then shows its panel and runs on.
    def test_quessa_starts(self):
        xvfb = subprocess.Popen(['Xvfb', '-displayfd', '1', '-screen', '0', '1024x768x24', '-nolisten', 'tcp'],
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        try:
            display = ':' + xvfb.stdout.readline().strip()
            xvfb.stdout.close()
            x_env = dict(os.environ, DISPLAY=display)
            quessa = subprocess.Popen([WINE, os.path.join(self.folder, 'quessa.exe'), '-platform', 'windows'],
                                      env=wine_env(self.prefix, DISPLAY=display),
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                shown, boxes = False, 0
                deadline = time.monotonic() + 60
                while not shown and quessa.poll() is None and time.monotonic() < deadline:
                    time.sleep(1)
                    found = subprocess.run(['xdotool', 'search', '--onlyvisible', '--class', r'^quessa\.exe$'],
                                           env=x_env, capture_output=True, text=True).stdout.split()
                    for window in found:
                        geometry = subprocess.run(['xdotool', 'getwindowgeometry', '--shell', window], env=x_env,
                                                  capture_output=True, text=True).stdout
                        height = int(re.search(r'HEIGHT=(\d+)', geometry).group(1))
                        if height >= 300:  # the panel; the box is a few lines high
                            shown = True
                        else:
                            boxes += 1
                            subprocess.run(['xdotool', 'key', '--window', window, 'Return'], env=x_env,
                                           capture_output=True)
                self.assertTrue(shown, 'no Quessa panel (exit status %s)' % quessa.poll())
                self.assertGreaterEqual(boxes, 1, 'no box said that there is no port')
                time.sleep(3)
                self.assertIsNone(quessa.poll(), 'Quessa ended with %s' % quessa.returncode)
                with open(os.path.join(work, 'quessa.xwd'), 'wb') as shot:  # for a person to look at
                    subprocess.run(['xwd', '-root', '-display', display], stdout=shot)
            finally:
                # Our own prefix: ending its processes ends only this test's.
                subprocess.run([WINESERVER, '-k'], env=wine_env(self.prefix))
                quessa.wait(timeout=60)
        finally:
            xvfb.terminate()
            xvfb.wait()


class Uninstalled(unittest.TestCase):
    """The silent uninstall as the uninstall entry gives it, of an installation left as installed
    and of one a user saved files in."""

    @classmethod
    def setUpClass(cls):
        cls.prefix = new_prefix('uninstalled')
        cls.folders = {}
        for case, folder, user_files in [('untouched', r'C:\Stand console', []),
                                         ('used', r'C:\Used', ['backup.bin', '232Code/Mine/X1.ini'])]:
            unix = install(cls.prefix, folder)
            for f in user_files:
                os.makedirs(os.path.dirname(os.path.join(unix, f)), exist_ok=True)
                with open(os.path.join(unix, f), 'w') as out:
                    out.write('mine')
            quiet = registry(cls.prefix, UNINSTALL_KEY)['QuietUninstallString']
            program, arguments = re.match(r'^"([^"]+)"\s*(.*)$', quiet).groups()
            # The uninstaller runs a copy of itself and returns at once: the prefix's end waits.
            r = wine(cls.prefix, program, *arguments.split())
            settle(cls.prefix)
            assert r.returncode == 0, r.stderr
            cls.folders[case] = (unix, set(user_files))

    def test_only_user_files_remain(self):
        for case, (unix, user_files) in self.folders.items():
            with self.subTest(case=case):
                if user_files:
                    self.assertEqual(tree(unix), user_files)
                else:
                    self.assertFalse(os.path.exists(unix))

    def test_start_menu_and_entry_are_gone(self):
        self.assertFalse(os.path.exists(os.path.join(self.prefix, 'drive_c', MENU)))
        self.assertIsNone(registry(self.prefix, UNINSTALL_KEY))


class Reinstalled(unittest.TestCase):
    """A setup run over an installation, into another folder: the earlier one goes through its own
    uninstaller first, leaving what a user saved there, and one uninstall entry remains."""

    @classmethod
    def setUpClass(cls):
        cls.prefix = new_prefix('reinstalled')
        cls.earlier = install(cls.prefix, r'C:\Earlier')
        with open(os.path.join(cls.earlier, 'notes.txt'), 'w') as out:
            out.write('mine')
        cls.earlier_files = tree(cls.earlier)
        cls.later = install(cls.prefix, r'C:\Later')

    def test_earlier_folder_keeps_only_user_files(self):
        self.assertEqual(tree(self.earlier), {'notes.txt'})
        self.assertIn('quessa.exe', self.earlier_files)

    def test_later_installation_is_whole_and_registered(self):
        with zipfile.ZipFile(dist('windows-x64.zip')) as z:
            root = 'stand-console-%s/' % version()
            expected = {i.filename[len(root):] for i in z.infolist() if not i.is_dir()}
        self.assertEqual(tree(self.later), expected | {'uninstall.exe'})
        entry = registry(self.prefix, UNINSTALL_KEY)
        self.assertEqual(entry['InstallLocation'], r'C:\Later')
        menu = os.path.join(self.prefix, 'drive_c', MENU)
        self.assertEqual(len(os.listdir(menu)), len(EDITIONS) + 1)


if __name__ == '__main__':
    unittest.main()
