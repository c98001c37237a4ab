// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace stand {

class SettingsStore;

// A serial port present on this machine.
struct PresentPort
{
    QString device;      // the name to open: /dev/serial/by-id/... for a USB adapter where it exists
    QString systemName;  // the kernel's name, /dev/ttyUSB0
    QString description; // the adapter's own description, may be empty
    bool usb = false;
};

// The serial ports present, in the order ports 1 to 4 take them: USB adapters first by their
// stable names, then the built-in ports in number order. byIdFolder holds the stable names.
QList<PresentPort> presentPorts(const QString &byIdFolder = QStringLiteral("/dev/serial/by-id"));
// The same order for a given list.
QList<PresentPort> portOrder(QList<PresentPort> ports);
// The ports with the stable name of byIdFolder as their device, where one links to them.
QList<PresentPort> withStableNames(QList<PresentPort> ports, const QString &byIdFolder);

// The first `count` ports of that order. Where the USB adapters' stable names in byIdFolder are
// enough, the system's terminals are not scanned: a scan takes milliseconds on Linux and longer on
// Windows, and the port opens before the window's first reply. Otherwise `scan` gives them all.
QList<PresentPort> leadingPorts(int count, const QString &byIdFolder = QStringLiteral("/dev/serial/by-id"),
                                const std::function<QList<PresentPort>()> &scan = [] { return presentPorts(); });

// What port number n (1..4) opens: the store's [Ports] COMn entry, and without one "COMn" on
// Windows, elsewhere the n-th port present (empty when fewer are). An entry may name a serial
// device server as tcp://HOST:PORT. `present` is asked only where the position decides.
QString deviceForPort(const SettingsStore &store, int portNumber,
                      const std::function<QList<PresentPort>()> &present);

} // namespace stand
