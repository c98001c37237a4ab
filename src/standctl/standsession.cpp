// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "standctl/standsession.h"

#include "core/files/codelibrary.h"
#include "core/link/hex.h"
#include "core/link/linklog.h"
#include "core/text/eventtexts.h"
#include "platform/linkdriver.h"
#include "platform/serialport.h"

#include <QDateTime>
#include <QJsonArray>
#include <QSaveFile>
#include <algorithm>

namespace stand {

namespace {
// How a power record sends its input code, as --input-code names it.
QString inputCodeName(const PowerValues &v)
{
    // The infrared flag is consulted only when an input code is used, so an unused one is "none"
    // whatever that flag holds.
    return !v.inputCodeUsed() ? QStringLiteral("none") : v.infrared() ? QStringLiteral("ir") : QStringLiteral("rs232");
}
}

StandSession::StandSession(const Command &command, QString device, int index, SerialPort &port,
                           const Catalogue &catalogue, QObject *parent)
    : QObject(parent), command_(command), device_(std::move(device)), index_(index), port_(port), cat_(catalogue),
      codeSlots_(link_), power_(link_), backup_(link_), service_(link_)
{
    // Every link event reaches onLinkEvent, which records the connection, the last status text and
    // whether a key command got an answer, and ends the session on a flood.
    link_.addListener([this](const LinkEvent &e) { onLinkEvent(e); });
    // An RFC 2217 server addressed as tcp:// doubles the FF of a reply (5A 00 FF FF A5).
    connect(&port_, &SerialPort::received, this, [this](const QByteArray &bytes) {
        if (!telnetSeen_ && device_.startsWith(QLatin1String("tcp://"), Qt::CaseInsensitive)
            && bytes.contains(QByteArrayLiteral("\xff\xff")))
            telnetSeen_ = true;
    });
    LinkDriver::connect(port_, link_);
    connect(&port_, &SerialPort::lost, this, &StandSession::onLost);
}

void StandSession::start(bool portOpened, const QString &openError)
{
    // A port that failed to open ends the session at once with ExitPort and the open error in its
    // detail; no step is planned or sent.
    if (!portOpened) {
        started_ = true;
        finish(ExitPort, cat_(Text::CtlPortUnavailable).arg(device_, openError));
        return;
    }
    // A clone's target starts when its source has been read.
    if (command_.job == Job::Clone && index_ > 0) {
        // The target waits with started_ still false, so tick() ignores it and no deadline runs.
        // If cloneFrom() already delivered the source it starts now, otherwise cloneFrom() starts
        // it.
        waiting_ = true;
        if (sourceRead_)
            cloneNow();
        return;
    }
    started_ = true;
    plan();
    // The deadline is summed over steps_ before the first step is taken out, so that step is
    // counted too.
    armDeadline();
    step_ = steps_.takeFirst();
    send();
}

void StandSession::cloneFrom(const QByteArray &memory, const StandSettings &settings)
{
    // The source's memory becomes written_ and its settings toWrite_, which planWrites() sends and
    // compareWithWritten() checks. Whichever of start() and cloneFrom() runs second calls
    // cloneNow().
    written_ = memory;
    toWrite_ = settings;
    sourceRead_ = true;
    if (waiting_)
        cloneNow();
}

void StandSession::cloneNow()
{
    // A source failure may already have ended this target while it waited.
    if (finished_)
        return;
    waiting_ = false;
    started_ = true;
    // Writes first (size check unless --force, the memory from written_, each slot, then power),
    // then reads everything back so endJob() can compare.
    planWrites(toWrite_, true);
    planReads(true);
    armDeadline();
    step_ = steps_.takeFirst();
    send();
}

void StandSession::sourceFailed(int status, const QString &sourceDetail)
{
    // The source's status is passed on and its detail wrapped in this target's own text.
    finish(status, cat_(Text::CtlCloneSourceFailed).arg(sourceDetail));
}

// The steps of a job: most take one; all the slots, a clone and --with-codes take many.
void StandSession::plan()
{
    const Job job = command_.job;
    // One CodeRead step per entry of kCodeSlots, each with its slot text as context.
    if (job == Job::CodeRead && command_.allSlots) {
        for (const std::uint8_t slot : kCodeSlots)
            steps_ << Step(Job::CodeRead, slot, cat_(Text::CtlStepSlot).arg(slot));
    } else if (job == Job::Clone || (job == Job::BackupRead && command_.withCodes)) {
        planReads(true);
    } else if (job == Job::BackupWrite && command_.withCodes) {
        // written_ holds the file for the size check, the deadline and the read-back compare. The
        // memory step has no fromHand(), so send() opens command_.file itself; codes and power are
        // written next, then everything is read back.
        toWrite_ = command_.settings;
        written_ = readBackupFile(command_.file).data;
        planSizeCheck();
        steps_ << Step(Job::BackupWrite, 0, cat_(Text::CtlStepMemory));
        planWrites(command_.settings, false);
        planReads(true);
    } else if (job == Job::BackupWrite) {
        // Without codes the file's data is loaded only so that the size check and the deadline
        // know its packet count.
        written_ = readBackupFile(command_.file).data;
        planSizeCheck();
        steps_ << Step(job);
    } else {
        // Any other job is a single step, with the command's slot where it has one.
        steps_ << Step(job, command_.slot);
    }
}

void StandSession::planSizeCheck()
{
    // The size-only read asks the stand how many packets its memory holds; checkSize() then
    // compares that with written_.
    if (!command_.force)
        steps_ << Step(Job::BackupRead).sizeOnly();
}

void StandSession::planWrites(const StandSettings &settings, bool memory)
{
    if (memory) {
        planSizeCheck();
        steps_ << Step(Job::BackupWrite, 0, cat_(Text::CtlStepMemory)).fromHand();
    }
    // An empty code deletes its slot instead of writing it; power is written last and only when
    // the settings carry power values.
    for (const SlotCode &code : settings.codes)
        steps_ << Step(code.code.isEmpty() ? Job::CodeDelete : Job::CodeWrite, code.slot,
                       cat_(Text::CtlStepSlot).arg(code.slot))
                      .withCode(code);
    if (settings.power)
        steps_ << Step(Job::PowerWrite, 0, cat_(Text::CtlStepPower)).withPower(settings.power);
}

void StandSession::planReads(bool memory)
{
    if (memory)
        steps_ << Step(Job::BackupRead, 0, cat_(Text::CtlStepMemory)).keptInHand();
    for (const std::uint8_t slot : kCodeSlots)
        steps_ << Step(Job::CodeRead, slot, cat_(Text::CtlStepSlot).arg(slot));
    steps_ << Step(Job::PowerRead, 0, cat_(Text::CtlStepPower));
}

bool StandSession::readsAllSlots() const
{
    return command_.job == Job::CodeRead && command_.allSlots;
}

// A step's answer counts only while the job runs: a deadline may have ended it meanwhile.
template <class T>
AnswerHandler<T> StandSession::whileRunning(void (StandSession::*handler)(const Answer<T> &))
{
    // The handler runs only when the session has not finished and the answer arrived; any other
    // ending is turned into the session's end by ended(). With the && order, ended() is not called
    // once finished_ is set.
    return [this, handler](const Answer<T> &a) {
        if (!finished_ && !ended(a.ending, a.reply))
            (this->*handler)(a);
    };
}

void StandSession::send()
{
    // Any send outcome other than Sent ends the session as a lost port.
    auto sent = [this](SendOutcome outcome) {
        if (outcome != SendOutcome::Sent)
            finish(ExitPort, cat_(Text::CtlPortLost));
    };
    switch (step_.job) {
    case Job::Probe:
        // As the console does on opening a port.
        sent(link_.probe([this](const Completion &c) {
            // The probe's completion is not wrapped by whileRunning(); onProbeAnswer() repeats the
            // same checks itself.
            onProbeAnswer(Answer<bool>{c.kind, bytesOf(c.reply), c.kind == Completion::Kind::Answered});
        }));
        break;
    case Job::Key:
        // A key command has no completion handler and its result is not checked here; tick() ends
        // the step once the link is idle.
        link_.queueKeyCommand(command_.keyCode, command_.keyPacing, false);
        break;
    case Job::CodeWrite:
        // A planned step carries its own code and baud index; without one, the command line's code
        // and baud are used.
        sent(codeSlots_.writeSlot(step_.slot, std::uint8_t(step_.code ? step_.code->baudIndex : command_.baudIndex),
                                  step_.code ? step_.code->code : command_.code, whileRunning(&StandSession::onSlotWritten)));
        break;
    case Job::CodeRead:
        sent(codeSlots_.readSlot(step_.slot, whileRunning(&StandSession::onSlotRead)));
        break;
    case Job::CodeDelete:
        sent(codeSlots_.deleteSlot(step_.slot, whileRunning(&StandSession::onSlotDeleted)));
        break;
    case Job::PowerRead:
        sent(power_.readValues(whileRunning(&StandSession::onPowerAnswer)));
        break;
    case Job::PowerWrite:
        sent(power_.writeValues(step_.power ? *step_.power : command_.power, whileRunning(&StandSession::onPowerAnswer)));
        break;
    case Job::BackupRead:
        // The handler is attached anew for each backup step; a sizing step only asks for the
        // stand's packet count, otherwise the whole memory is downloaded.
        backup_.attach([this](const BackupEvent &e) { onBackupEvent(e); });
        if ((step_.sizing ? backup_.startSizeRead() : backup_.startDownload()) != BackupTransfer::Start::Started)
            finish(ExitPort, cat_(Text::CtlPortLost));
        break;
    case Job::BackupWrite: {
        backup_.attach([this](const BackupEvent &e) { onBackupEvent(e); });
        // fromHand() steps upload written_, as taken from the clone source; others open the
        // command's file. A file problem ends with ExitFile before anything is sent.
        const BackupTransfer::Opened opened = step_.fromMemory ? backup_.take(written_) : backup_.open(command_.file);
        if (opened.status != BackupFileStatus::Ok) {
            finish(ExitFile, backupFileProblem(cat_, command_.file, opened.status, opened.bytes));
            break;
        }
        if (backup_.startUpload() != BackupTransfer::Start::Started)
            finish(ExitPort, cat_(Text::CtlPortLost));
        break;
    }
    case Job::SerialRead:
        sent(service_.readSerial(whileRunning(&StandSession::onSerialAnswer)));
        break;
    case Job::SerialWrite:
        sent(service_.writeSerial(command_.serialNumber, whileRunning(&StandSession::onSerialAnswer)));
        break;
    case Job::SensitivityRead:
        sent(service_.readSensitivity(whileRunning(&StandSession::onLevelAnswer)));
        break;
    case Job::SensitivityWrite:
        sent(service_.setSensitivity(command_.levelIndex, whileRunning(&StandSession::onLevelAnswer)));
        break;
    case Job::Ports:
    case Job::LibraryBrands:
    case Job::LibraryModels:
    case Job::LibraryShow:
    case Job::Keys:
    case Job::CodeBytes:
    case Job::Watch: // a service of its own
    case Job::Clone: // answered without a stand, or planned as other steps
        // These jobs have no step for a stand; reaching here ends with ExitUsage and no detail.
        finish(ExitUsage, {});
        break;
    }
}

// What each step may take at most: its waits and, for the memory, its packets' time on the line
// at 9600 baud. A peer that keeps a step going past all of them fails the stand alone.
void StandSession::armDeadline()
{
    // A --timeout above zero replaces the computed budget.
    if (command_.timeoutSeconds > 0) {
        deadlineSeconds_ = command_.timeoutSeconds;
        deadlineTicks_ = deadlineSeconds_ * kTicksPerSecond;
        return;
    }
    constexpr int kPacketLineTicks = 30; // 517 bytes at 9600 baud, and some
    // The upload's packet count is taken from written_; when it is empty, kMaxPackets is assumed.
    const int packets = written_.isEmpty() ? BackupTransfer::kMaxPackets : int(written_.size() / BackupImage::kPacketSize);
    int ticks = 0;
    // The budget is the sum over all planned steps and is counted down once for the whole job, not
    // reset per step.
    for (const Step &s : steps_) {
        switch (s.job) {
        case Job::BackupRead:
            // A sizing read adds 60 ticks; a full download adds kMaxPackets times 40.
            ticks += s.sizing ? 2 * kPacketLineTicks : BackupTransfer::kMaxPackets * (kPacketLineTicks + 10);
            break;
        case Job::BackupWrite:
            // Each upload packet is allowed its line time plus 80 ticks.
            ticks += packets * (kPacketLineTicks + 80);
            break;
        case Job::SerialRead:
        case Job::SerialWrite:
        case Job::SensitivityRead:
        case Job::SensitivityWrite:
            ticks += 150;
            break;
        default:
            ticks += 100;
            break;
        }
    }
    // The sum gets half again plus five seconds of ticks, and the seconds shown are rounded up.
    // Example: a single serial read is 150 ticks, giving 225 ticks plus five seconds' worth.
    deadlineTicks_ = ticks * 3 / 2 + 5 * kTicksPerSecond;
    deadlineSeconds_ = (deadlineTicks_ + kTicksPerSecond - 1) / kTicksPerSecond;
}

void StandSession::tick()
{
    // Nothing runs before start() or cloneNow(), nor after the end.
    if (finished_ || !started_)
        return;
    link_.tick();
    // link_.tick() may deliver an answer that ends the session, hence the second check.
    if (finished_)
        return;
    // The countdown expires with ExitNoAnswer, naming the seconds it allowed.
    if (!waiting_ && --deadlineTicks_ <= 0) {
        finish(ExitNoAnswer, cat_(Text::CtlDeadline).arg(deadlineSeconds_));
        return;
    }
    // The next step waits for the link to be idle: the last one's pacing and settle have passed.
    if (stepPending_) {
        if (link_.idle()) {
            // finish() sets stepPending_ only when steps_ is not empty, so takeFirst() has a step
            // to take.
            stepPending_ = false;
            step_ = steps_.takeFirst();
            send();
        }
        return;
    }
    // A key command is done once it has left and its pacing and any answer have passed.
    if (step_.job == Job::Key && link_.idle())
        finish(ExitOk, keyAnswered_ ? cat_(Text::CtlKeyAnswered).arg(command_.keyName, lastStatus_)
                                    : cat_(Text::CtlKeySent).arg(command_.keyName));
}

void StandSession::onLinkEvent(const LinkEvent &event)
{
    // A flood ends the session with ExitPort; the port itself is closed through a queued call
    // rather than here.
    if (event.kind == LinkEvent::Kind::Flooded) {
        // Closed once the port's own signal is over.
        QMetaObject::invokeMethod(this, [this] { port_.close(); }, Qt::QueuedConnection);
        finish(ExitPort, cat_(Text::CtlFlooded));
        return;
    }
    if (event.kind == LinkEvent::Kind::Connected)
        connected_ = true;
    // lastStatus_ keeps only the most recent status text of any link event.
    if (const auto text = statusTextOf(event))
        lastStatus_ = cat_(*text);
    // What a key command brought back, for its report.
    if (event.kind == LinkEvent::Kind::Decoded && event.length > 0)
        keyAnswered_ = true;
}

void StandSession::onBackupEvent(const BackupEvent &event)
{
    // Events after the end are ignored.
    if (finished_)
        return;
    switch (event.kind) {
    case BackupEvent::Kind::Progress:
        // Progress goes out through the progressed signal, with a read or write text carrying done
        // and total.
        emit progressed(event.done, event.total,
                        cat_(event.reading ? Text::CtlProgressRead : Text::CtlProgressWrite).arg(event.done).arg(event.total));
        break;
    case BackupEvent::Kind::Warning:
        qCDebug(lcLink) << device_ << "backup warning:" << int(event.warning);
        break;
    case BackupEvent::Kind::Finished:
    case BackupEvent::Kind::Stopped:
    // Each of these endings goes to afterBackup(), which works out from the transfer's state what
    // happened.
    case BackupEvent::Kind::Sized:
        afterBackup();
        break;
    }
}

// How a step's wait ended when its answer did not come: the job's end, and true.
bool StandSession::ended(Completion::Kind ending, const QByteArray &reply)
{
    // Returns false only for Answered. Every other ending finishes the session with its own status
    // and returns true, so the caller stops.
    switch (ending) {
    case Completion::Kind::Answered:
        return false;
    case Completion::Kind::NoAnswer:
        // A device server that went away is being reconnected: no answer could come.
        if (port_.isOpen())
            finish(ExitNoAnswer, cat_(Text::CtlNoAnswer));
        else
            finish(ExitPort, cat_(Text::CtlPortLost));
        break;
    case Completion::Kind::OtherReply:
        // A reply of the wrong kind is refused with its bytes in hex, without marking saidNo_.
        finish(ExitRefused, cat_(Text::CtlWrongReply).arg(hexDump(reply)));
        break;
    case Completion::Kind::LineLost:
    case Completion::Kind::Dropped:
        finish(ExitPort, cat_(Text::CtlPortLost));
        break;
    }
    return true;
}

void StandSession::onProbeAnswer(const Answer<bool> &answer)
{
    if (finished_ || ended(answer.ending, answer.reply))
        return;
    // An answered probe counts as connected only if the link reported Connected by then; any other
    // answer is a wrong reply.
    if (connected_)
        finish(ExitOk, cat_(Text::CtlConnected));
    else
        finish(ExitRefused, cat_(Text::CtlWrongReply).arg(hexDump(answer.reply)));
}

// What the stand answers to a delete is its own affair; that it answered is what counts.
void StandSession::onSlotDeleted(const Answer<bool> &)
{
    finish(ExitOk, cat_(Text::CtlCodeDeleted).arg(step_.slot));
}

void StandSession::afterBackup()
{
    // Nothing is decided until the transfer is idle again.
    if (backup_.state() != BackupTransfer::State::Idle)
        return;
    // A sizing step that learned the stand's packet count hands over to checkSize().
    if (step_.sizing && backup_.standPackets()) {
        checkSize();
        return;
    }
    if (backup_.completed()) {
        // A download counts the packets it received, an upload the total it sent.
        const int packets = step_.job == Job::BackupRead ? backup_.downloadedPackets() : backup_.packetTotal();
        result_.insert(QStringLiteral("packets"), packets);
        if (step_.job == Job::BackupWrite) {
            finish(ExitOk, cat_(Text::CtlBackupWritten).arg(packets));
            return;
        }
        // A read kept in hand stores the memory in memory_ for endJob() and the compare, and ends
        // the step with no detail.
        if (step_.toMemory) {
            memory_ = backup_.download();
            finish(ExitOk, {});
            return;
        }
        // A single backup read saves to a name derived from the command's file, this stand's
        // index, device and name, and puts that name in the result.
        const QString file = outputFileFor(command_.file, index_, device_, name());
        result_.insert(QStringLiteral("file"), file);
        if (!backup_.save(file)) {
            finish(ExitFile, cat_(Text::CtlSaveFailed).arg(file, cat_(Text::BackupNoFile)));
            return;
        }
        finish(ExitOk, cat_(Text::CtlBackupRead).arg(packets).arg(file));
        return;
    }
    const auto stop = backup_.stopped();
    // A transfer that neither completed nor stopped has nothing to report.
    if (!stop)
        return;
    // standctl's own words: the window's status texts would call a silent stand disconnected.
    QString why;
    // Status defaults to ExitRefused with saidNo_ false, so failed reply checks count as bad
    // replies; only an explicit refusal sets saidNo_.
    int status = ExitRefused;
    switch (stop->check) {
    case BackupEvent::Check::NoAnswer:
        if (port_.isOpen()) {
            why = cat_(Text::CtlBackupNoAnswer);
            status = ExitNoAnswer;
            break;
        }
        [[fallthrough]]; // a device server went away and is being reconnected: no answer could come
    case BackupEvent::Check::Line:
    case BackupEvent::Check::LineLost:
        why = cat_(Text::CtlPortLost);
        status = ExitPort;
        break;
    case BackupEvent::Check::Refused:
        why = cat_(Text::CtlBackupRefused);
        saidNo_ = true;
        break;
    case BackupEvent::Check::PacketNumber:
        why = cat_(Text::CtlReplyCheck).arg(cat_(Text::CtlCheckPacket).arg(stop->gotPacket).arg(stop->gotTotal).arg(stop->packet));
        break;
    case BackupEvent::Check::TotalChanged:
        why = cat_(Text::CtlReplyCheck).arg(cat_(Text::CtlCheckTotal).arg(stop->total).arg(stop->gotTotal));
        break;
    case BackupEvent::Check::Checksum:
        why = cat_(Text::CtlReplyCheck).arg(cat_(Text::CtlCheckSum));
        break;
    case BackupEvent::Check::Acknowledgement:
        why = cat_(Text::CtlReplyCheck).arg(cat_(Text::CtlCheckAck).arg(hexDump(bytesOf(link_.lastReply()))));
        break;
    case BackupEvent::Check::Cut:
        why = cat_(Text::CtlReplyCheck).arg(cat_(Text::CtlCheckCut));
        break;
    }
    // The detail names the reason and the packet at which the transfer stopped.
    finish(status, cat_(Text::CtlBackupStopped).arg(why).arg(stop->packet));
}

// A memory of another size would leave the stand holding part of it, or more than it had.
void StandSession::checkSize()
{
    // writing is written_'s size in whole packets, so a trailing part shorter than a packet is not
    // counted. Equal counts end the step with ExitOk and no detail, so the next planned step
    // follows; a clone reports against its source, other jobs against the file.
    const int stand = *backup_.standPackets();
    const int writing = int(written_.size() / BackupImage::kPacketSize);
    result_.insert(QStringLiteral("standPackets"), stand);
    if (stand == writing)
        finish(ExitOk, {});
    else if (command_.job == Job::Clone)
        finish(ExitFile, cat_(Text::CtlSizeDiffersSource).arg(writing).arg(stand));
    else
        finish(ExitFile, cat_(Text::CtlSizeDiffersFile).arg(command_.file).arg(writing).arg(stand));
}

QString StandSession::check(const CodeReply &reply, const QByteArray &r) const
{
    // Called only when reply.failed is set. Length compares the reply's size with kCodeFrameSize,
    // EndByte its last byte with the code reply's end byte, and Slot the slot it named with the
    // one asked for.
    switch (*reply.failed) {
    case CodeReply::Check::Length:
        return cat_(Text::CtlCheckLength).arg(r.size()).arg(kCodeFrameSize);
    case CodeReply::Check::EndByte:
        return cat_(Text::CtlCheckEnd).arg(hexDump(r.right(1)), hexDump(QByteArray(1, char(frames::endByteOf(frames::CodeReply)))));
    case CodeReply::Check::Checksum:
        return cat_(Text::CtlCheckSum);
    case CodeReply::Check::Slot:
        return cat_(Text::CtlCheckSlot).arg(reply.slot).arg(step_.slot);
    case CodeReply::Check::Range:
        return cat_(Text::CtlCheckRange);
    }
    return {};
}

void StandSession::onSlotRead(const Answer<CodeReply> &answer)
{
    const CodeReply &reply = answer.value;
    if (reply.failed) {
        finish(ExitRefused, cat_(Text::CtlReplyCheck).arg(check(reply, answer.reply)));
        return;
    }
    // Each slot read is kept in read_ for slotTables(), endJob() and the compare.
    read_.codes << SlotCode{step_.slot, reply.code, reply.baudIndex};
    const QString code = hexDump(reply.code);
    const QString baud = QString::fromLatin1(kBaudLibraryTexts[std::size_t(reply.baudIndex)]);
    // These flat keys describe one read; endJob() removes them when the job read many slots.
    result_.insert(QStringLiteral("slot"), step_.slot);
    result_.insert(QStringLiteral("code"), code);
    result_.insert(QStringLiteral("baud"), baud.toInt());
    finish(ExitOk, code.isEmpty() ? cat_(Text::CtlSlotEmpty).arg(step_.slot)
                                  : cat_(Text::CtlCodeRead).arg(step_.slot).arg(code, baud));
}

void StandSession::onSlotWritten(const Answer<WriteAck> &answer)
{
    const WriteAck &ack = answer.value;
    // A well-formed reply that is not accepted is the stand saying no and sets saidNo_; a
    // malformed one is refused as a wrong reply without it.
    if (ack.wellFormed && ack.accepted)
        finish(ExitOk, cat_(Text::CtlCodeWritten).arg(step_.slot));
    else if (!ack.wellFormed)
        finish(ExitRefused, cat_(Text::CtlWrongReply).arg(hexDump(answer.reply)));
    else
        refused(cat_(Text::CtlRefused).arg(writeAckMessage(cat_, ack, QString::number(step_.slot))));
}

void StandSession::onPowerAnswer(const Answer<PowerReply> &answer)
{
    const PowerReply &reply = answer.value;
    // The reply's kind must match the step: a settings answer to a write, or a write answer to a
    // read, is a wrong reply.
    if (step_.job == Job::PowerWrite && reply.kind == PowerReply::Kind::WriteAnswer) {
        if (reply.accepted)
            finish(ExitOk, cat_(Text::CtlPowerWritten));
        else
            refused(cat_(Text::CtlRefused).arg(cat_(Text::PowerModeFailed)));
    } else if (step_.job == Job::PowerRead && reply.kind == PowerReply::Kind::Settings) {
        const PowerValues &v = reply.values;
        // read_.power is what endJob() reports and compareWithWritten() checks.
        read_.power = v;
        result_.insert(QStringLiteral("minutes"), v.minutes);
        result_.insert(QStringLiteral("inputCode"), inputCodeName(v));
        result_.insert(QStringLiteral("delay"), v.delay);
        result_.insert(QStringLiteral("count"), v.count);
        const QString input = v.inputCodeUsed() ? cat_(Text::CtlPowerInputOn).arg(inputCodeName(v)).arg(v.delay).arg(v.count)
                                                : cat_(Text::CtlPowerInputOff);
        finish(ExitOk, cat_(Text::CtlPowerRead).arg(v.minutes).arg(input));
    } else {
        finish(ExitRefused, cat_(Text::CtlWrongReply).arg(hexDump(answer.reply)));
    }
}

void StandSession::onSerialAnswer(const Answer<SerialReply> &answer)
{
    const SerialReply &reply = answer.value;
    if (step_.job == Job::SerialWrite && reply.kind == SerialReply::Kind::WriteAnswer) {
        // A write answer that did not end properly is a wrong reply; a proper one that was not
        // accepted is a refusal.
        if (!reply.wellEnded)
            finish(ExitRefused, cat_(Text::CtlWrongReply).arg(hexDump(answer.reply)));
        else if (!reply.accepted)
            refused(cat_(Text::CtlRefused).arg(cat_(Text::ServiceWriteFailed)));
        else {
            result_.insert(QStringLiteral("serial"), command_.serialNumber);
            finish(ExitOk, cat_(Text::CtlSerialWritten).arg(command_.serialNumber));
        }
    } else if (step_.job == Job::SerialRead && reply.kind == SerialReply::Kind::Number) {
        result_.insert(QStringLiteral("serial"), reply.number);
        finish(ExitOk, cat_(Text::CtlSerialRead).arg(reply.number));
    } else if (step_.job == Job::SerialRead && reply.kind == SerialReply::Kind::BadSum) {
        // A serial number with a bad checksum fails the reply check instead of being reported.
        finish(ExitRefused, cat_(Text::CtlReplyCheck).arg(cat_(Text::CtlCheckSum)));
    } else {
        finish(ExitRefused, cat_(Text::CtlWrongReply).arg(hexDump(answer.reply)));
    }
}

void StandSession::onLevelAnswer(const Answer<std::optional<int>> &answer)
{
    const auto level = answer.value;
    // level is a zero-based index; texts and the JSON level show it plus one, so index 2 shows as
    // 3.
    if (!level) {
        finish(ExitRefused, cat_(Text::CtlWrongReply).arg(hexDump(answer.reply)));
        return;
    }
    result_.insert(QStringLiteral("level"), *level + 1);
    // After a write the stand answers with the level it now holds; a level other than the one
    // asked for is reported as refused.
    if (step_.job == Job::SensitivityWrite && *level != command_.levelIndex)
        refused(cat_(Text::CtlLevelKept).arg(*level + 1).arg(command_.levelIndex + 1));
    else
        finish(ExitOk, cat_(step_.job == Job::SensitivityWrite ? Text::CtlLevelSet : Text::CtlLevelRead).arg(*level + 1));
}

void StandSession::onLost()
{
    if (finished_)
        return;
    // A transfer under way stops at its packet, and says which.
    link_.onLineLost();
    // If the link's handling already ended the session, this finish() does nothing, since it
    // returns once finished_ is set.
    finish(ExitPort, cat_(Text::CtlPortLost));
}

bool StandSession::manySteps() const
{
    // These jobs end through endJob() when their last step succeeds.
    return command_.job == Job::Clone || command_.withCodes || command_.allSlots;
}

// The stand said no: status 5, and not for an answer that failed a check.
void StandSession::refused(const QString &detail)
{
    saidNo_ = true;
    finish(ExitRefused, detail);
}

// A step's end: the job's end when it failed or was the only one, else the next step.
void StandSession::finish(int status, const QString &detail)
{
    if (finished_)
        return;
    // A failure, or any finish before the session started, ends the job now; a failure's detail is
    // prefixed with the step's context, so it names the slot or part that failed.
    if (status != ExitOk || !started_) {
        end(status, status != ExitOk && !step_.context.isEmpty() ? step_.context + detail : detail);
        return;
    }
    // A success with steps left only marks the next one pending; tick() sends it once the link is
    // idle.
    if (!steps_.isEmpty()) {
        stepPending_ = true;
        return;
    }
    // A job of one step ends with that step's own detail.
    if (!manySteps()) {
        end(status, detail);
        return;
    }
    endJob();
}

void StandSession::endJob()
{
    const Job job = command_.job;
    QJsonArray slotList;
    // Every slot read goes into the slots array, with baud as a number parsed from its library
    // text.
    for (const SlotCode &s : read_.codes)
        slotList.append(QJsonObject{{QStringLiteral("slot"), s.slot},
                                 {QStringLiteral("code"), hexDump(s.code)},
                                 {QStringLiteral("baud"), QString::fromLatin1(kBaudLibraryTexts[std::size_t(s.baudIndex)]).toInt()}});
    // The flat per-step keys are dropped so the result holds only the summary; packets is added
    // back when memory_ holds a read.
    for (const char *key : {"slot", "code", "baud", "minutes", "inputCode", "delay", "count", "packets"})
        result_.remove(QLatin1String(key));
    result_.insert(QStringLiteral("slots"), slotList);
    if (read_.power) {
        const PowerValues &v = *read_.power;
        result_.insert(QStringLiteral("power"), QJsonObject{{QStringLiteral("minutes"), v.minutes},
                                                            {QStringLiteral("inputCode"), inputCodeName(v)},
                                                            {QStringLiteral("delay"), v.delay},
                                                            {QStringLiteral("count"), v.count}});
    }
    if (!memory_.isEmpty())
        result_.insert(QStringLiteral("packets"), int(memory_.size() / BackupImage::kPacketSize));

    if (job == Job::CodeRead) {
        end(ExitOk, cat_(Text::CtlSlotsRead).arg(read_.codes.size()));
        return;
    }
    if (job == Job::BackupRead) {
        // Both files or neither: a memory without its codes is not what was asked for.
        const QString file = outputFileFor(command_.file, index_, device_, name());
        const QString codes = settingsFileFor(file);
        result_.insert(QStringLiteral("file"), file);
        result_.insert(QStringLiteral("codesFile"), codes);
        // The codes text goes to a QSaveFile that is committed only after the memory file was
        // written; the || chain stops at the first failure and ends with ExitFile.
        QSaveFile out(codes);
        const QByteArray text = formatStandSettings(read_, cat_(Text::CtlCodesHeading).arg(label(), QDateTime::currentDateTime().toString(Qt::ISODate))).toUtf8();
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !writeBackupFile(file, memory_) || !out.commit()) {
            end(ExitFile, cat_(Text::CtlSaveFailed).arg(file, cat_(Text::BackupNoFile)));
            return;
        }
        end(ExitOk, cat_(Text::CtlBackupReadWithCodes).arg(memory_.size() / BackupImage::kPacketSize).arg(file, codes));
        return;
    }
    // A clone's source ends here; memory_ and read_ keep what was read.
    if (job == Job::Clone && index_ == 0) {
        end(ExitOk, cat_(Text::CtlCloneSourceRead).arg(memory_.size() / BackupImage::kPacketSize).arg(read_.codes.size()));
        return;
    }
    // A write: what was written, read back.
    // Only what was written counts: all slots are read back, but not all need have been written.
    const QString differences = compareWithWritten();
    if (differences.isEmpty())
        end(ExitOk, cat_(toWrite_.power ? Text::CtlAllMatch : Text::CtlAllMatchNoPower)
                        .arg(written_.size() / BackupImage::kPacketSize)
                        .arg(toWrite_.codes.size()));
    else
        end(ExitRefused, cat_(Text::CtlReadBackDiffers).arg(differences));
}

QString StandSession::compareWithWritten() const
{
    QStringList out;
    // The first differing packet is found by comparing whole packets from the start, and reported
    // 1-based: packets 0 and 1 equal and packet 2 different gives 3. When one side is shorter and
    // all shared packets match, the first packet past the shorter side is named.
    if (memory_ != written_) {
        qsizetype packet = 0;
        while ((packet + 1) * BackupImage::kPacketSize <= std::min(memory_.size(), written_.size())
               && memory_.mid(packet * BackupImage::kPacketSize, BackupImage::kPacketSize)
                      == written_.mid(packet * BackupImage::kPacketSize, BackupImage::kPacketSize))
            ++packet;
        out << cat_(Text::CtlDiffMemory).arg(packet + 1);
    }
    for (const SlotCode &want : toWrite_.codes) {
        // A slot that was written but not read back counts as a difference.
        const auto got = std::find_if(read_.codes.begin(), read_.codes.end(), [&](const SlotCode &s) { return s.slot == want.slot; });
        // An empty slot's rate is whatever the stand keeps there.
        const bool same = got != read_.codes.end() && got->code == want.code && (want.code.isEmpty() || got->baudIndex == want.baudIndex);
        if (!same)
            out << cat_(Text::CtlDiffSlot).arg(want.slot);
    }
    // Power is compared only when power values were written.
    if (toWrite_.power && read_.power != toWrite_.power)
        out << cat_(Text::CtlDiffPower);
    // Differences are joined with commas; an empty string means everything matched.
    return out.join(QStringLiteral(", "));
}

void StandSession::end(int status, const QString &detail)
{
    // end() runs once; later calls do nothing.
    if (finished_)
        return;
    finished_ = true;
    stepPending_ = false;
    status_ = status;
    detail_ = detail;
    // The hint is added only to no-answer and refused ends on a port where doubled FF bytes were
    // seen.
    if (telnetSeen_ && (status == ExitNoAnswer || status == ExitRefused))
        detail_ += cat_(Text::CtlTelnetHint);
    backup_.detach();
    qCDebug(lcLink) << device_ << "finished:" << status << detail;
    emit done();
}

QJsonObject StandSession::result() const
{
    // port, name (only when set), status and detail are added last and overwrite any keys of the
    // same name in result_.
    QJsonObject o = result_;
    o.insert(QStringLiteral("port"), device_);
    if (!name().isEmpty())
        o.insert(QStringLiteral("name"), name());
    o.insert(QStringLiteral("status"), status_);
    o.insert(QStringLiteral("detail"), detail_);
    return o;
}

} // namespace stand
