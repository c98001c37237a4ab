// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "core/exchanges/backuptransfer.h"
#include "core/exchanges/codeslots.h"
#include "core/exchanges/powersettings.h"
#include "core/exchanges/servicerequests.h"
#include "core/files/standsettings.h"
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
    // A clone's target: writes what the source read once it is known, then reads it all back.
    void cloneFrom(const QByteArray &memory, const StandSettings &settings);
    // ... or gives up because the source could not be read.
    void sourceFailed(int status, const QString &sourceDetail);

    // What the job read: the memory (a clone's source, --with-codes), the code slots and the
    // power settings.
    QByteArray memory() const { return memory_; }
    const StandSettings &settingsRead() const { return read_; }
    bool readsAllSlots() const;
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
    // Status 5 because the stand said no, not because its answer failed a check.
    bool saidNo() const { return saidNo_; }
    // What the job found, for --json.
    QJsonObject result() const;

    LinkEngine &link() { return link_; }

signals:
    // A backup transfer moved on: packets done of total, and the transfer's own status text.
    void progressed(int done, int total, const QString &statusText);
    void done();

private:
    // One exchange of a job; a job is one step or several, each starting once the link is idle.
    struct Step
    {
        Step(Job j = Job::Probe, std::uint8_t s = 0, QString c = {}) : job(j), slot(s), context(std::move(c)) {}
        Step withCode(const SlotCode &c) { code = c; return *this; }
        Step withPower(const std::optional<PowerValues> &p) { power = p; return *this; }
        Step keptInHand() { toMemory = true; return *this; }
        Step fromHand() { fromMemory = true; return *this; }
        Step sizeOnly() { sizing = true; return *this; }
        Job job;
        std::uint8_t slot;
        QString context;                  // what a failure is about, in a job of many steps
        std::optional<SlotCode> code;     // a slot written from a clone or a codes file
        std::optional<PowerValues> power; // power settings written from one
        bool toMemory = false;            // a backup read kept in hand, not saved
        bool fromMemory = false;          // a backup write of a memory in hand
        bool sizing = false;              // packet 1 read for the size of the stand's memory
    };
    // Before a memory is written: the stand's own size first, unless forced.
    void planSizeCheck();
    void armDeadline();
    static constexpr int kTicksPerSecond = 50;
    void checkSize();
    void plan();
    void cloneNow();
    void planWrites(const StandSettings &settings, bool memory);
    void planReads(bool memory);
    void send();
    bool manySteps() const;
    void endJob();
    void end(int status, const QString &detail);
    QString compareWithWritten() const;
    void onLinkEvent(const LinkEvent &event);
    void onBackupEvent(const BackupEvent &event);
    void afterBackup();
    // Each step's answer, as its exchange reports it.
    template <class T>
    AnswerHandler<T> whileRunning(void (StandSession::*handler)(const Answer<T> &));
    bool ended(Completion::Kind ending, const QByteArray &reply);
    void onProbeAnswer(const Answer<bool> &answer);
    void onSlotRead(const Answer<CodeReply> &answer);
    void onSlotWritten(const Answer<WriteAck> &answer);
    void onSlotDeleted(const Answer<bool> &answer);
    void onPowerAnswer(const Answer<PowerReply> &answer);
    void onSerialAnswer(const Answer<SerialReply> &answer);
    void onLevelAnswer(const Answer<std::optional<int>> &answer);
    void onLost();
    void finish(int status, const QString &detail);
    void refused(const QString &detail);
    QString check(const CodeReply &reply, const QByteArray &r) const;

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
    bool connected_ = false; // the probe's answer was the connection reply
    int status_ = ExitOk;
    QString detail_;
    QString lastStatus_;
    QJsonObject result_;

    QList<Step> steps_;
    Step step_;
    bool stepPending_ = false; // the next step starts once the link is idle
    bool waiting_ = false;     // a clone's target waits for its source
    bool sourceRead_ = false;
    bool saidNo_ = false;
    int deadlineTicks_ = 0;   // the job's ticks left
    int deadlineSeconds_ = 0; // ... and what it was given, for the message
    bool telnetSeen_ = false; // a tcp:// line brought Telnet's doubled FF bytes
    QByteArray memory_, written_;
    StandSettings read_, toWrite_;
};

} // namespace stand
