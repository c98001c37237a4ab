// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "platform/portdiscovery.h"

#include "platform/settingsstore.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSerialPortInfo>

#include <algorithm>

namespace stand {

namespace {

// ttyS2 before ttyS10: runs of digits compare as numbers.
bool naturalLess(const QString &a, const QString &b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            // leading zeros do not count
            qsizetype si = i, sj = j;
            while (si + 1 < ei && a[si] == u'0')
                ++si;
            while (sj + 1 < ej && b[sj] == u'0')
                ++sj;
            const QStringView ta = QStringView(a).mid(si, ei - si), tb = QStringView(b).mid(sj, ej - sj);
            if (ta.size() != tb.size())
                return ta.size() < tb.size();
            if (ta != tb)
                return ta < tb;
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    return a.size() - i < b.size() - j;
}

bool isUsbName(const QString &systemName)
{
    const QString name = QFileInfo(systemName).fileName();
    return name.startsWith(QLatin1String("ttyUSB")) || name.startsWith(QLatin1String("ttyACM"));
}

} // namespace

QList<PresentPort> portOrder(QList<PresentPort> ports)
{
    std::stable_sort(ports.begin(), ports.end(), [](const PresentPort &a, const PresentPort &b) {
        if (a.usb != b.usb)
            return a.usb;
        return naturalLess(a.device, b.device);
    });
    return ports;
}

QList<PresentPort> withStableNames(QList<PresentPort> ports, const QString &byIdFolder)
{
    // The stable names are links to the kernel's names, which change with the order of plugging.
    QHash<QString, QString> stableNames;
    const QFileInfoList links = QDir(byIdFolder).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &link : links)
        if (link.isSymLink() && !stableNames.contains(link.canonicalFilePath()))
            stableNames.insert(link.canonicalFilePath(), link.absoluteFilePath());
    for (PresentPort &p : ports) {
        const QString canonical = QFileInfo(p.systemName).canonicalFilePath();
        p.device = stableNames.value(canonical.isEmpty() ? p.systemName : canonical, p.systemName);
    }
    return ports;
}

QList<PresentPort> presentPorts(const QString &byIdFolder)
{
    QList<PresentPort> ports;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        PresentPort p;
        p.systemName = info.systemLocation();
        p.description = info.description();
        p.usb = info.hasVendorIdentifier() || isUsbName(p.systemName);
        ports << p;
    }
    return portOrder(withStableNames(ports, byIdFolder));
}

QList<PresentPort> leadingPorts(int count, const QString &byIdFolder, const std::function<QList<PresentPort>()> &scan)
{
    // Adapters with a stable name come first in the order, so n of them settle ports 1 to n.
    QList<PresentPort> adapters;
    QSet<QString> seen;
    const QFileInfoList links = QDir(byIdFolder).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &link : links) {
        const QString target = link.canonicalFilePath();
        if (!link.isSymLink() || target.isEmpty() || seen.contains(target))
            continue;
        seen.insert(target);
        adapters << PresentPort{link.absoluteFilePath(), target, {}, true};
    }
    if (adapters.size() >= count)
        return portOrder(adapters).mid(0, count);
    return scan().mid(0, count);
}

QString deviceForPort(const SettingsStore &store, int portNumber, const std::function<QList<PresentPort>()> &present)
{
    const QString key = QStringLiteral("COM%1").arg(portNumber);
    // No value a user writes: tells an entry that is there, even empty, from none.
    static const QString kNoEntry = QStringLiteral("\x01");
    const QString entry = store.read(QStringLiteral("Ports"), key, kNoEntry);
    if (entry != kNoEntry)
        return entry;
#ifdef Q_OS_WIN
    Q_UNUSED(present);
    return key;
#else
    const QList<PresentPort> ports = portNumber >= 1 ? present() : QList<PresentPort>();
    return portNumber >= 1 && portNumber <= ports.size() ? ports[portNumber - 1].device : QString();
#endif
}

} // namespace stand
