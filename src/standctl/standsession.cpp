// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "standctl/standsession.h"

#include "core/files/codelibrary.h"
#include "core/link/hex.h"
#include "core/link/linklog.h"
#include "core/text/eventtexts.h"
#include "platform/serialport.h"

#include <QDateTime>
#include <QJsonArray>
#include <QSaveFile>
#include <algorithm>

namespace stand {

StandSession::StandSession(const Command &command, QString device, int index, SerialPort &port,
                           const Catalogue &catalogue, QObject *parent)
    : QObject(parent), command_(command), device_(std::move(device)), index_(index), port_(port), cat_(catalogue),
      codeSlots_(link_), power_(link_), backup_(link_), service_(link_)
{
    link_.setLine(&port_);
    link_.setHandler(frames::CodeReply, [this](Reply r) { onCodeReply(r); });
    link_.setHandler(frames::WriteAck, [this](Reply r) { onWriteAck(r); });
    link_.setHandler(frames::PowerReply, [this](Reply r) { onPowerReply(r); });
    link_.setHandler(frames::SerialReply, [this](Reply r) { onSerialReply(r); });
    link_.setHandler(frames::SensitivityReply, [this](Reply r) { onSensitivityReply(r); });
    // After the transfer's own listener, which decides whether a transfer stopped.
    link_.addListener([this](const LinkEvent &e) { onLinkEvent(e); });
    connect(&port_, &SerialPort::received, this, [this](const QByteArray &bytes) {
        // An RFC 2217 server addressed as tcp:// doubles the FF of a reply (5A 00 FF FF A5).
        if (!telnetSeen_ && device_.startsWith(QLatin1String("tcp://"), Qt::CaseInsensitive)
            && bytes.contains(QByteArrayLiteral("\xff\xff")))
            telnetSeen_ = true;
        link_.onReceived(bytes);
    });
    connect(&port_, &SerialPort::lost, this, &StandSession::onLost);
}

void StandSession::start(bool portOpened, const QString &openError)
{
    if (!portOpened) {
        started_ = true;
        finish(ExitPort, cat_(Text::CtlPortUnavailable).arg(device_, openError));
        return;
    }
    // A clone's target starts when its source has been read.
    if (command_.job == Job::Clone && index_ > 0) {
        waiting_ = true;
        if (sourceRead_)
            cloneNow();
        return;
    }
    started_ = true;
    plan();
    armDeadline();
    step_ = steps_.takeFirst();
    send();
}

void StandSession::cloneFrom(const QByteArray &memory, const StandSettings &settings)
{
    written_ = memory;
    toWrite_ = settings;
    sourceRead_ = true;
    if (waiting_)
        cloneNow();
}

void StandSession::cloneNow()
{
    if (finished_)
        return;
    waiting_ = false;
    started_ = true;
    planWrites(toWrite_, true);
    planReads(true);
    armDeadline();
    step_ = steps_.takeFirst();
    send();
}

void StandSession::sourceFailed(int status, const QString &sourceDetail)
{
    finish(status, cat_(Text::CtlCloneSourceFailed).arg(sourceDetail));
}

// The steps of a job: most take one; all the slots, a clone and --with-codes take many.
void StandSession::plan()
{
    const Job job = command_.job;
    if (job == Job::CodeRead && command_.allSlots) {
        for (const std::uint8_t slot : kCodeSlots)
            steps_ << Step(Job::CodeRead, slot, cat_(Text::CtlStepSlot).arg(slot));
    } else if (job == Job::Clone || (job == Job::BackupRead && command_.withCodes)) {
        planReads(true);
    } else if (job == Job::BackupWrite && command_.withCodes) {
        toWrite_ = command_.settings;
        written_ = readBackupFile(command_.file).data;
        planSizeCheck();
        steps_ << Step(Job::BackupWrite, 0, cat_(Text::CtlStepMemory));
        planWrites(command_.settings, false);
        planReads(true);
    } else if (job == Job::BackupWrite) {
        written_ = readBackupFile(command_.file).data;
        planSizeCheck();
        steps_ << Step(job);
    } else {
        steps_ << Step(job, command_.slot);
    }
}

void StandSession::planSizeCheck()
{
    if (!command_.force)
        steps_ << Step(Job::BackupRead).sizeOnly();
}

void StandSession::planWrites(const StandSettings &settings, bool memory)
{
    if (memory) {
        planSizeCheck();
        steps_ << Step(Job::BackupWrite, 0, cat_(Text::CtlStepMemory)).fromHand();
    }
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

void StandSession::send()
{
    auto sent = [this](SendOutcome outcome) {
        if (outcome != SendOutcome::Sent)
            finish(ExitPort, cat_(Text::CtlPortLost));
    };
    switch (step_.job) {
    case Job::Probe:
        // As the console does on opening a port.
        sent(link_.probe());
        break;
    case Job::Key:
        link_.EnqueueKeyCommand(command_.keyCode, command_.keyPacing, false);
        break;
    case Job::CodeWrite:
        if (step_.code)
            sent(codeSlots_
                     .WriteCodeSlot(step_.slot, std::uint8_t(step_.code->baudIndex),
                                    FormatCodeText(step_.code->code, int(step_.code->code.size()), CodeForm::Hex),
                                    CodeForm::Hex, QString::number(step_.slot))
                     .outcome);
        else
            sent(codeSlots_
                     .WriteCodeSlot(step_.slot, command_.baudIndex, command_.codeText, command_.codeForm,
                                    QString::number(step_.slot))
                     .outcome);
        break;
    case Job::CodeRead:
        sent(codeSlots_.ReadCodeSlot(step_.slot));
        break;
    case Job::CodeDelete:
        sent(codeSlots_.DeleteCodeSlot(step_.slot, QString::number(step_.slot)));
        break;
    case Job::PowerRead:
        sent(power_.ReadPowerSettings(PowerWait::ArmTimeout));
        break;
    case Job::PowerWrite:
        if (step_.power)
            sent(power_.WritePowerSettings(*step_.power, PowerWait::ArmTimeout));
        else
            sent(power_
                     .WritePowerSettings(command_.delayText, command_.countText, command_.power, PowerWait::ArmTimeout)
                     .outcome);
        break;
    case Job::BackupRead:
        backup_.attach([this](const BackupEvent &e) { onBackupEvent(e); });
        if ((step_.sizing ? backup_.startSizeRead() : backup_.startDownload()) != BackupTransfer::Start::Started)
            finish(ExitPort, cat_(Text::CtlPortLost));
        break;
    case Job::BackupWrite: {
        backup_.attach([this](const BackupEvent &e) { onBackupEvent(e); });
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
        sent(service_.ReadSerial());
        break;
    case Job::SerialWrite:
        sent(service_.WriteSerial(command_.serialNumber));
        break;
    case Job::SensitivityRead:
        sent(service_.ReadSensitivity());
        break;
    case Job::SensitivityWrite:
        sent(service_.SetSensitivity(command_.levelIndex));
        break;
    case Job::Ports:
    case Job::LibraryBrands:
    case Job::LibraryModels:
    case Job::LibraryShow:
    case Job::Keys:
    case Job::Clone: // answered without a stand, or planned as other steps
        finish(ExitUsage, {});
        break;
    }
}

// What each step may take at most: its waits and, for the memory, its packets' time on the line
// at 9600 baud. A peer that keeps a step going past all of them fails the stand alone.
void StandSession::armDeadline()
{
    if (command_.timeoutSeconds > 0) {
        deadlineSeconds_ = command_.timeoutSeconds;
        deadlineTicks_ = deadlineSeconds_ * kTicksPerSecond;
        return;
    }
    constexpr int kPacketLineTicks = 30; // 517 bytes at 9600 baud, and some
    const int packets = written_.isEmpty() ? BackupTransfer::kMaxPackets : int(written_.size() / BackupImage::kPacketSize);
    int ticks = 0;
    for (const Step &s : steps_) {
        switch (s.job) {
        case Job::BackupRead:
            ticks += s.sizing ? 2 * kPacketLineTicks : BackupTransfer::kMaxPackets * (kPacketLineTicks + 10);
            break;
        case Job::BackupWrite:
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
    deadlineTicks_ = ticks * 3 / 2 + 5 * kTicksPerSecond;
    deadlineSeconds_ = (deadlineTicks_ + kTicksPerSecond - 1) / kTicksPerSecond;
}

void StandSession::tick()
{
    if (finished_ || !started_)
        return;
    link_.tick();
    if (finished_)
        return;
    if (!waiting_ && --deadlineTicks_ <= 0) {
        finish(ExitNoAnswer, cat_(Text::CtlDeadline).arg(deadlineSeconds_));
        return;
    }
    // The next step waits for the link to be idle: the last one's pacing and settle have passed.
    if (stepPending_) {
        if (link_.idle()) {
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
    // Serial number requests wait out their pacing, as in the service window: once that has
    // passed with no answer, none is coming.
    else if ((step_.job == Job::SerialRead || step_.job == Job::SerialWrite) && link_.idle())
        finish(ExitNoAnswer, cat_(Text::CtlNoAnswer));
}

void StandSession::onLinkEvent(const LinkEvent &event)
{
    if (event.kind == LinkEvent::Kind::Flooded) {
        // Closed once the port's own signal is over.
        QMetaObject::invokeMethod(this, [this] { port_.close(); }, Qt::QueuedConnection);
        finish(ExitPort, cat_(Text::CtlFlooded));
        return;
    }
    if (event.kind == LinkEvent::Kind::Connected)
        connected_ = true;
    if (const auto text = statusTextOf(event))
        lastStatus_ = cat_(*text);
    if (event.kind == LinkEvent::Kind::Decoded) {
        afterDecode(event.length);
        connected_ = false;
    }
}

void StandSession::onBackupEvent(const BackupEvent &event)
{
    if (stepOver())
        return;
    if (event.kind == BackupEvent::Kind::Progress)
        emit progressed(event.done, event.total,
                        cat_(event.reading ? Text::CtlProgressRead : Text::CtlProgressWrite).arg(event.done).arg(event.total));
    else if (event.kind == BackupEvent::Kind::Warning)
        qCDebug(lcLink) << device_ << "backup warning:" << int(event.warning);
}

void StandSession::afterDecode(int replyLength)
{
    if (stepOver())
        return;
    switch (step_.job) {
    case Job::Key:
        keyAnswered_ = keyAnswered_ || replyLength > 0;
        return;
    case Job::BackupRead:
    case Job::BackupWrite:
        afterBackup();
        return;
    case Job::Probe:
        if (connected_) {
            finish(ExitOk, cat_(Text::CtlConnected));
            return;
        }
        break;
    case Job::CodeDelete:
        // What the stand answers to a delete is its own affair; that it answered is what counts.
        if (replyLength > 0) {
            finish(ExitOk, cat_(Text::CtlCodeDeleted).arg(step_.slot));
            return;
        }
        break;
    default:
        break; // the reply handlers have finished the job if the reply was theirs
    }
    if (replyLength == 0)
        finish(ExitNoAnswer, cat_(Text::CtlNoAnswer));
    else
        finish(ExitRefused, cat_(Text::CtlWrongReply).arg(hexDump(bytesOf(link_.lastReply()))));
}

void StandSession::afterBackup()
{
    if (backup_.state() != BackupTransfer::State::Idle)
        return;
    if (step_.sizing && backup_.standPackets()) {
        checkSize();
        return;
    }
    if (backup_.completed()) {
        const int packets = step_.job == Job::BackupRead ? backup_.SectorSum_temp : backup_.SectorSum;
        result_.insert(QStringLiteral("packets"), packets);
        if (step_.job == Job::BackupWrite) {
            finish(ExitOk, cat_(Text::CtlBackupWritten).arg(packets));
            return;
        }
        if (step_.toMemory) {
            memory_ = backup_.download();
            finish(ExitOk, {});
            return;
        }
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
    if (!stop)
        return;
    // standctl's own words: the window's status texts would call a silent stand disconnected.
    QString why;
    int status = ExitRefused;
    switch (stop->check) {
    case BackupEvent::Check::NoAnswer:
        why = cat_(Text::CtlBackupNoAnswer);
        status = ExitNoAnswer;
        break;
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
    finish(status, cat_(Text::CtlBackupStopped).arg(why).arg(stop->packet));
}

// A memory of another size would leave the stand holding part of it, or more than it had.
void StandSession::checkSize()
{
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

QString StandSession::check(const CodeReply &reply, Reply r) const
{
    switch (reply.failed) {
    case CodeReply::Check::Length:
        return cat_(Text::CtlCheckLength).arg(int(r.size())).arg(kCodeFrameSize);
    case CodeReply::Check::EndByte:
        return cat_(Text::CtlCheckEnd).arg(hexDump(bytesOf(r).right(1)), hexDump(QByteArray(1, char(frames::endByteOf(frames::CodeReply)))));
    case CodeReply::Check::Checksum:
        return cat_(Text::CtlCheckSum);
    case CodeReply::Check::Slot:
        return cat_(Text::CtlCheckSlot).arg(reply.slot).arg(step_.slot);
    case CodeReply::Check::Range:
        return cat_(Text::CtlCheckRange);
    }
    return {};
}

void StandSession::onCodeReply(Reply r)
{
    if (stepOver() || step_.job != Job::CodeRead)
        return;
    const CodeReply reply = codeSlots_.OnCodeReply(r);
    if (reply.refusal) {
        finish(ExitRefused, cat_(Text::CtlReplyCheck).arg(check(reply, r)));
        return;
    }
    read_.codes << SlotCode{step_.slot, reply.code, reply.baudIndex};
    const QString code = FormatCodeText(reply.code, int(reply.code.size()), CodeForm::Hex);
    const QString baud = QString::fromLatin1(kBaudLibraryTexts[std::size_t(reply.baudIndex)]);
    result_.insert(QStringLiteral("slot"), step_.slot);
    result_.insert(QStringLiteral("code"), code);
    result_.insert(QStringLiteral("baud"), baud.toInt());
    finish(ExitOk, code.isEmpty() ? cat_(Text::CtlSlotEmpty).arg(step_.slot)
                                  : cat_(Text::CtlCodeRead).arg(step_.slot).arg(code, baud));
}

void StandSession::onWriteAck(Reply r)
{
    if (stepOver() || step_.job != Job::CodeWrite)
        return;
    const WriteAck ack = codeSlots_.OnWriteAck(r);
    if (ack.wellFormed && ack.accepted)
        finish(ExitOk, cat_(Text::CtlCodeWritten).arg(step_.slot));
    else if (!ack.wellFormed)
        finish(ExitRefused, cat_(Text::CtlWrongReply).arg(hexDump(bytesOf(r))));
    else
        refused(cat_(Text::CtlRefused).arg(writeAckMessage(cat_, ack)));
}

void StandSession::onPowerReply(Reply r)
{
    if (stepOver() || (step_.job != Job::PowerRead && step_.job != Job::PowerWrite))
        return;
    const PowerReply reply = power_.OnPowerReply(r);
    if (step_.job == Job::PowerWrite && reply.kind == PowerReply::Kind::WriteAnswer) {
        if (reply.accepted)
            finish(ExitOk, cat_(Text::CtlPowerWritten));
        else
            refused(cat_(Text::CtlRefused).arg(cat_(Text::PowerModeFailed)));
    } else if (step_.job == Job::PowerRead && reply.kind == PowerReply::Kind::Settings) {
        const PowerValues &v = reply.values;
        read_.power = v;
        const bool used = !(v.mode & 1);
        const QString via = QLatin1String(v.mode & 2 ? "ir" : "rs232");
        result_.insert(QStringLiteral("minutes"), v.minutes);
        result_.insert(QStringLiteral("inputCode"), used ? via : QStringLiteral("none"));
        result_.insert(QStringLiteral("delay"), v.delay);
        result_.insert(QStringLiteral("count"), v.count);
        const QString input = used ? cat_(Text::CtlPowerInputOn).arg(via).arg(v.delay).arg(v.count)
                                   : cat_(Text::CtlPowerInputOff);
        finish(ExitOk, cat_(Text::CtlPowerRead).arg(v.minutes).arg(input));
    }
}

void StandSession::onSerialReply(Reply r)
{
    if (stepOver() || (step_.job != Job::SerialRead && step_.job != Job::SerialWrite))
        return;
    const SerialReply reply = service_.OnSerialReply(r);
    if (step_.job == Job::SerialWrite && reply.kind == SerialReply::Kind::WriteAnswer) {
        if (!reply.wellEnded)
            finish(ExitRefused, cat_(Text::CtlWrongReply).arg(hexDump(bytesOf(r))));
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
        finish(ExitRefused, cat_(Text::CtlReplyCheck).arg(cat_(Text::CtlCheckSum)));
    }
}

void StandSession::onSensitivityReply(Reply r)
{
    if (stepOver() || (step_.job != Job::SensitivityRead && step_.job != Job::SensitivityWrite))
        return;
    const auto level = service_.OnSensitivityReply(r);
    if (!level)
        return; // a wrong reply: the decode's end reports it
    result_.insert(QStringLiteral("level"), *level + 1);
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
    if (!stepOver() && (step_.job == Job::BackupRead || step_.job == Job::BackupWrite))
        afterBackup();
    finish(ExitPort, cat_(Text::CtlPortLost));
}

bool StandSession::manySteps() const
{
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
    if (status != ExitOk || !started_) {
        end(status, status != ExitOk && !step_.context.isEmpty() ? step_.context + detail : detail);
        return;
    }
    if (!steps_.isEmpty()) {
        stepPending_ = true;
        return;
    }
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
    for (const SlotCode &s : read_.codes)
        slotList.append(QJsonObject{{QStringLiteral("slot"), s.slot},
                                 {QStringLiteral("code"), FormatCodeText(s.code, int(s.code.size()), CodeForm::Hex)},
                                 {QStringLiteral("baud"), QString::fromLatin1(kBaudLibraryTexts[std::size_t(s.baudIndex)]).toInt()}});
    for (const char *key : {"slot", "code", "baud", "minutes", "inputCode", "delay", "count", "packets"})
        result_.remove(QLatin1String(key));
    result_.insert(QStringLiteral("slots"), slotList);
    if (read_.power) {
        const PowerValues &v = *read_.power;
        result_.insert(QStringLiteral("power"), QJsonObject{{QStringLiteral("minutes"), v.minutes},
                                                            {QStringLiteral("inputCode"), v.mode & 1 ? QStringLiteral("none") : QLatin1String(v.mode & 2 ? "ir" : "rs232")},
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
        QSaveFile out(codes);
        const QByteArray text = formatStandSettings(read_, cat_(Text::CtlCodesHeading).arg(label(), QDateTime::currentDateTime().toString(Qt::ISODate))).toUtf8();
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !writeBackupFile(file, memory_) || !out.commit()) {
            end(ExitFile, cat_(Text::CtlSaveFailed).arg(file, cat_(Text::BackupNoFile)));
            return;
        }
        end(ExitOk, cat_(Text::CtlBackupReadWithCodes).arg(memory_.size() / BackupImage::kPacketSize).arg(file, codes));
        return;
    }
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
    if (memory_ != written_) {
        qsizetype packet = 0;
        while ((packet + 1) * BackupImage::kPacketSize <= std::min(memory_.size(), written_.size())
               && memory_.mid(packet * BackupImage::kPacketSize, BackupImage::kPacketSize)
                      == written_.mid(packet * BackupImage::kPacketSize, BackupImage::kPacketSize))
            ++packet;
        out << cat_(Text::CtlDiffMemory).arg(packet + 1);
    }
    for (const SlotCode &want : toWrite_.codes) {
        const auto got = std::find_if(read_.codes.begin(), read_.codes.end(), [&](const SlotCode &s) { return s.slot == want.slot; });
        // An empty slot's rate is whatever the stand keeps there.
        const bool same = got != read_.codes.end() && got->code == want.code && (want.code.isEmpty() || got->baudIndex == want.baudIndex);
        if (!same)
            out << cat_(Text::CtlDiffSlot).arg(want.slot);
    }
    auto samePower = [](const PowerValues &a, const PowerValues &b) {
        return a.mode == b.mode && a.delay == b.delay && a.count == b.count && a.minutes == b.minutes;
    };
    if (toWrite_.power && (!read_.power || !samePower(*read_.power, *toWrite_.power)))
        out << cat_(Text::CtlDiffPower);
    return out.join(QStringLiteral(", "));
}

void StandSession::end(int status, const QString &detail)
{
    if (finished_)
        return;
    finished_ = true;
    stepPending_ = false;
    status_ = status;
    detail_ = detail;
    if (telnetSeen_ && (status == ExitNoAnswer || status == ExitRefused))
        detail_ += cat_(Text::CtlTelnetHint);
    backup_.detach();
    qCDebug(lcLink) << device_ << "finished:" << status << detail;
    emit done();
}

QJsonObject StandSession::result() const
{
    QJsonObject o = result_;
    o.insert(QStringLiteral("port"), device_);
    if (!name().isEmpty())
        o.insert(QStringLiteral("name"), name());
    o.insert(QStringLiteral("status"), status_);
    o.insert(QStringLiteral("detail"), detail_);
    return o;
}

} // namespace stand
