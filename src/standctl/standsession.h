// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "core/exchanges/backuptransfer.h"
#include "core/exchanges/codeslots.h"
#include "core/exchanges/powersettings.h"
#include "core/exchanges/servicerequests.h"
#include "core/link/linkengine.h"
#include "standctl/commandline.h"

#include <QJsonObject>
#include <QObject>
#include <memory>

namespace stand {

class Catalogue;
class SerialPort;

// One stand on one port running one job of a command line, headless: the link and the same
// exchanges the windows use, driven tick by tick.
class StandSession final : public QObject
{
    Q_OBJECT
public:
    // The session talks through `port`, which the caller opens and owns.
    StandSession(const Command &command, QString device, int index, SerialPort &port, const Catalogue &catalogue,
                 QObject *parent = nullptr);

    // Sends the job's first frame, or, when the port could not be opened, ends with why.
    void start(bool portOpened, const QString &openError);
    // One 20 ms tick of this stand's link.
    void tick();

    bool finished() const { return finished_; }
    int status() const { return status_; }
    QString device() const { return device_; }
    // The stand's name from a stands file, empty for one given by --port.
    QString name() const { return command_.names.value(index_); }
    // What progress lines call the stand.
    QString label() const { return name().isEmpty() ? device_ : name(); }
    QString detail() const { return detail_; }
    // What the job found, for --json.
    QJsonObject result() const;

    LinkEngine &link() { return link_; }

signals:
    // A backup transfer moved on: packets done of total, and the transfer's own status text.
    void progressed(int done, int total, const QString &statusText);
    void done();

private:
    void send();
    void onLinkEvent(const LinkEvent &event);
    void onBackupEvent(const BackupEvent &event);
    void afterDecode(int replyLength);
    void afterBackup();
    void onCodeReply(Reply r);
    void onWriteAck(Reply r);
    void onPowerReply(Reply r);
    void onSerialReply(Reply r);
    void onSensitivityReply(Reply r);
    void onLost();
    void finish(int status, const QString &detail);
    QString check(const CodeReply &reply, Reply r) const;

    const Command &command_;
    QString device_;
    int index_;
    SerialPort &port_;
    const Catalogue &cat_;
    LinkEngine link_;
    CodeSlots codeSlots_;
    PowerSettings power_;
    BackupTransfer backup_;
    ServiceRequests service_;
    bool finished_ = false;
    bool started_ = false;
    bool keyAnswered_ = false;
    bool connected_ = false; // the decode running now took the connection reply
    int status_ = ExitOk;
    QString detail_;
    QString lastStatus_;
    QJsonObject result_;
};

} // namespace stand
