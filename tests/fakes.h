// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "core/link/linkengine.h"
#include "core/text/catalogue.h"
#include "platform/desktop.h"
#include "platform/serialport.h"
#include "windows/linkfeedback.h"

#include <QByteArray>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QList>
#include <QPair>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <utility>
#include <set>

namespace stand::test {

// A serial line that records what is written and lets the test deliver bytes.
class FakePort final : public SerialPort
{
public:
    std::set<int> existing{1, 2, 3, 4};
    mutable int describeCalls = 0; // each a scan of the system's ports on a real port
    int openPort = 0; // 0: closed
    QList<QByteArray> written;
    QList<int> openAttempts;
    bool failWrites = false;
    int gapTicks = kSerialReplyGapTicks; // kNetworkReplyGapTicks: a device server
    int replyGapTicks() const override { return gapTicks; }
    // Why a port that does not exist fails to open.
    OpenFailure::Cause failure = OpenFailure::Cause::Missing;

    static QString deviceOf(int n) { return QStringLiteral("/dev/ttyFAKE%1").arg(n - 1); }

    // Answers before returning, as a serial device does.
    void open(int n) override
    {
        close();
        openAttempts << n;
        if (!existing.count(n)) {
            emit openFailed(OpenFailure{failure, deviceOf(n), QStringLiteral("No such file or directory"), QStringLiteral("dialout")});
            return;
        }
        openPort = n;
        emit opened();
    }
    void close() override { openPort = 0; }
    QList<Choice> describePorts() const override
    {
        ++describeCalls;
        QList<Choice> out;
        for (int n = 1; n <= 4; ++n)
            out << Choice{deviceOf(n), QStringLiteral("Fake UART"), existing.count(n) != 0};
        return out;
    }
    bool isOpen() const override { return openPort != 0; }
    bool write(const QByteArray &frame) override
    {
        if (!isOpen() || failWrites)
            return false;
        written << frame;
        return true;
    }
    void deliver(const QByteArray &bytes) { emit received(bytes); }
    // Bytes the system holds that no receive event has announced yet.
    QByteArray waiting;
    void drain() override
    {
        if (!waiting.isEmpty())
            emit received(std::exchange(waiting, QByteArray()));
    }
    void unplug()
    {
        close();
        emit lost();
    }
};

struct Message
{
    QString caption;
    QString text;
};

// Message boxes and modal windows without a modal loop.
class FakeDesktop : public Desktop
{
public:
    QList<Message> messages;
    QStringList openedDialogs;     // object names
    QStringList openedDocuments;
    bool documentsOpen = true; // false: no program opens a document
    std::function<void(QDialog *)> onModal; // runs while the "modal" window is open
    std::function<void()> onMessage;        // runs while the box is open

    void message(QWidget *, const QString &caption, const QString &text) override
    {
        messages << Message{caption, text};
        if (onMessage)
            onMessage();
    }
    void openModal(QDialog *dialog) override
    {
        openedDialogs << dialog->objectName();
        if (onModal)
            onModal(dialog);
    }
    bool openDocument(const QString &path) override
    {
        openedDocuments << path;
        return documentsOpen;
    }
    // File dialogs answer with the next of `fileNames`, cancelled ("") when none is left.
    QStringList fileNames;
    QStringList fileDialogs; // "save|open: title: filter"
    QString saveFileName(QWidget *, const QString &title, const QString &filter) override
    {
        return fileName(QStringLiteral("save: ") + title + QStringLiteral(": ") + filter);
    }
    QString openFileName(QWidget *, const QString &title, const QString &filter) override
    {
        return fileName(QStringLiteral("open: ") + title + QStringLiteral(": ") + filter);
    }
    QString fileName(const QString &dialog)
    {
        fileDialogs << dialog;
        return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
    }
    QStringList messageTexts() const
    {
        QStringList t;
        for (const Message &m : messages)
            t << m.text;
        return t;
    }
};

class RecordingFeedback final : public LinkFeedback
{
public:
    QStringList statuses;
    QStringList messages;
    std::function<void()> onMessage;

    void showStatus(const QString &text) override { statuses << text; }
    void showMessage(const QString &text) override
    {
        messages << text;
        if (onMessage)
            onMessage();
    }
    QString lastStatus() const { return statuses.isEmpty() ? QString() : statuses.last(); }
};

// A link whose events reach a feedback as the main window shows them.
class ShownLink : public LinkEngine
{
public:
    ShownLink(const Catalogue &catalogue, LinkFeedback &feedback)
    {
        addListener([&catalogue, &feedback](const LinkEvent &e) { showLinkEvent(e, catalogue, feedback); });
    }
};

// Leaves the link as a request that asked for `r` does, with nothing written to the line.
inline void armLink(LinkEngine &link, Line &line, Request r)
{
    link.setLine(nullptr);
    r.armBeforeWrite = true;
    link.send(r);
    link.setLine(&line);
}

// A reply as the tick hands it to its family's handler; `b` must outlive it.
inline Reply replyOf(const QByteArray &b)
{
    return Reply(reinterpret_cast<const std::uint8_t *>(b.constData()), std::size_t(b.size()));
}

// Ticks the link `ticks` times and returns, per frame written, the tick it left on.
inline QList<QPair<int, QByteArray>> framesByTick(LinkEngine &link, const FakePort &port, int ticks)
{
    QList<QPair<int, QByteArray>> sent;
    for (int t = 0; t < ticks; ++t) {
        const auto before = port.written.size();
        link.tick();
        for (auto i = before; i < port.written.size(); ++i)
            sent << qMakePair(t, port.written[i]);
    }
    return sent;
}

inline QByteArray bytes(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// A program folder with the data files a test asks for.
class ProgramFolder
{
public:
    ProgramFolder() { dir_.setAutoRemove(true); }
    QString path() const { return dir_.path(); }
    // `name` may name subfolders: "232Code/Brand/Model.ini".
    void write(const QString &name, const QByteArray &content)
    {
        QDir(dir_.path()).mkpath(QFileInfo(name).path());
        QFile f(QDir(dir_.path()).filePath(name));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(content);
    }
    void remove(const QString &name) { QFile::remove(QDir(dir_.path()).filePath(name)); }
    // The shipped data files, the code library folders included, and the built guides (their
    // pictures left out: many rigs are made).
    void copyShipped()
    {
        copyTree(qEnvironmentVariable("STAND_DATA"), QString(), {});
        if (qEnvironmentVariableIsSet("STAND_GUIDES"))
            copyTree(qEnvironmentVariable("STAND_GUIDES"), QStringLiteral("help"), {QStringLiteral("*.html")});
    }

private:
    void copyTree(const QString &from, const QString &into, const QStringList &names)
    {
        const QDir source(from);
        const QDir target(QDir(dir_.path()).filePath(into));
        QDirIterator it(source.path(), names, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString name = source.relativeFilePath(it.next());
            const QString to = target.filePath(name);
            target.mkpath(QFileInfo(name).path());
            QFile::copy(source.filePath(name), to);
            QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
        }
    }

    QTemporaryDir dir_;
};

// Settings under a throw-away XDG_CONFIG_HOME for the test's lifetime (on Windows, in files there).
class TemporaryConfigHome
{
public:
    TemporaryConfigHome()
    {
        qputenv("XDG_CONFIG_HOME", dir_.path().toLocal8Bit());
        // QSettings reads the variable once per process; point it at this folder explicitly.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
#ifdef Q_OS_WIN
        // The native settings are in the registry, which no folder holds: files instead.
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
#endif
    }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

} // namespace stand::test
