// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "standctl/standsession.h"

#include "core/files/codelibrary.h"
#include "core/link/hex.h"
#include "core/link/linklog.h"
#include "core/text/eventtexts.h"
#include "platform/serialport.h"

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
    connect(&port_, &SerialPort::received, this, [this](const QByteArray &bytes) { link_.onReceived(bytes); });
    connect(&port_, &SerialPort::lost, this, &StandSession::onLost);
}

void StandSession::start(bool portOpened, const QString &openError)
{
    started_ = true;
    if (!portOpened) {
        finish(ExitPort, cat_(Text::CtlPortUnavailable).arg(device_, openError));
        return;
    }
    send();
}

void StandSession::send()
{
    auto sent = [this](SendOutcome outcome) {
        if (outcome != SendOutcome::Sent)
            finish(ExitPort, cat_(Text::CtlPortLost));
    };
    switch (command_.job) {
    case Job::Probe:
        // As the console does on opening a port.
        sent(link_.probe());
        break;
    case Job::Key:
        link_.EnqueueKeyCommand(command_.keyCode, command_.keyPacing, false);
        break;
    case Job::CodeWrite:
        sent(codeSlots_
                 .WriteCodeSlot(command_.slot, command_.baudIndex, command_.codeText, command_.codeForm,
                                QString::number(command_.slot))
                 .outcome);
        break;
    case Job::CodeRead:
        sent(codeSlots_.ReadCodeSlot(command_.slot));
        break;
    case Job::CodeDelete:
        sent(codeSlots_.DeleteCodeSlot(command_.slot, QString::number(command_.slot)));
        break;
    case Job::PowerRead:
        sent(power_.ReadPowerSettings(PowerWait::ArmTimeout));
        break;
    case Job::PowerWrite:
        sent(power_
                 .WritePowerSettings(command_.delayText, command_.countText, command_.power, PowerWait::ArmTimeout)
                 .outcome);
        break;
    case Job::BackupRead:
        backup_.attach([this](const BackupEvent &e) { onBackupEvent(e); });
        if (backup_.startDownload() != BackupTransfer::Start::Started)
            finish(ExitPort, cat_(Text::CtlPortLost));
        break;
    case Job::BackupWrite: {
        backup_.attach([this](const BackupEvent &e) { onBackupEvent(e); });
        const BackupTransfer::Opened opened = backup_.open(command_.file);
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
    case Job::LibraryShow: // answered without a stand
        finish(ExitUsage, {});
        break;
    }
}

void StandSession::tick()
{
    if (finished_ || !started_)
        return;
    link_.tick();
    // A key command is done once it has left and its pacing and any answer have passed.
    if (!finished_ && command_.job == Job::Key && link_.idle())
        finish(ExitOk, keyAnswered_ ? cat_(Text::CtlKeyAnswered).arg(command_.keyName, lastStatus_)
                                    : cat_(Text::CtlKeySent).arg(command_.keyName));
    // Serial number requests wait out their pacing, as in the service window: once that has
    // passed with no answer, none is coming.
    if (!finished_ && (command_.job == Job::SerialRead || command_.job == Job::SerialWrite) && link_.idle())
        finish(ExitNoAnswer, cat_(Text::CtlNoAnswer));
}

void StandSession::onLinkEvent(const LinkEvent &event)
{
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
    if (finished_)
        return;
    if (event.kind == BackupEvent::Kind::Progress)
        emit progressed(event.done, event.total,
                        cat_(event.reading ? Text::CtlProgressRead : Text::CtlProgressWrite).arg(event.done).arg(event.total));
    else if (event.kind == BackupEvent::Kind::Warning)
        qCDebug(lcLink) << device_ << "backup warning:" << int(event.warning);
}

void StandSession::afterDecode(int replyLength)
{
    if (finished_)
        return;
    switch (command_.job) {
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
            finish(ExitOk, cat_(Text::CtlCodeDeleted).arg(command_.slot));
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
    if (backup_.completed()) {
        const int packets = command_.job == Job::BackupRead ? backup_.SectorSum_temp : backup_.SectorSum;
        result_.insert(QStringLiteral("packets"), packets);
        if (command_.job == Job::BackupWrite) {
            finish(ExitOk, cat_(Text::CtlBackupWritten).arg(packets));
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
        why = cat_(Text::CtlPortLost);
        status = ExitPort;
        break;
    case BackupEvent::Check::Refused:
        why = cat_(Text::CtlBackupRefused);
        break;
    case BackupEvent::Check::PacketNumber:
        why = cat_(Text::CtlReplyCheck).arg(cat_(Text::CtlCheckPacket).arg(stop->gotPacket).arg(stop->gotTotal).arg(stop->packet));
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

QString StandSession::check(const CodeReply &reply, Reply r) const
{
    switch (reply.failed) {
    case CodeReply::Check::Length:
        return cat_(Text::CtlCheckLength).arg(int(r.size())).arg(kCodeFrameSize);
    case CodeReply::Check::Checksum:
        return cat_(Text::CtlCheckSum);
    case CodeReply::Check::Range:
        return cat_(Text::CtlCheckRange);
    }
    return {};
}

void StandSession::onCodeReply(Reply r)
{
    if (finished_ || command_.job != Job::CodeRead)
        return;
    const CodeReply reply = codeSlots_.OnCodeReply(r);
    if (reply.refusal) {
        finish(ExitRefused, cat_(Text::CtlReplyCheck).arg(check(reply, r)));
        return;
    }
    const QString code = FormatCodeText(reply.code, int(reply.code.size()), CodeForm::Hex);
    const QString baud = QString::fromLatin1(kBaudLibraryTexts[std::size_t(reply.baudIndex)]);
    result_.insert(QStringLiteral("slot"), command_.slot);
    result_.insert(QStringLiteral("code"), code);
    result_.insert(QStringLiteral("baud"), baud.toInt());
    finish(ExitOk, code.isEmpty() ? cat_(Text::CtlSlotEmpty).arg(command_.slot)
                                  : cat_(Text::CtlCodeRead).arg(command_.slot).arg(code, baud));
}

void StandSession::onWriteAck(Reply r)
{
    if (finished_ || command_.job != Job::CodeWrite)
        return;
    const WriteAck ack = codeSlots_.OnWriteAck(r);
    if (ack.wellFormed && ack.accepted)
        finish(ExitOk, cat_(Text::CtlCodeWritten).arg(command_.slot));
    else if (!ack.wellFormed)
        finish(ExitRefused, cat_(Text::CtlWrongReply).arg(hexDump(bytesOf(r))));
    else
        finish(ExitRefused, cat_(Text::CtlRefused).arg(writeAckMessage(cat_, ack)));
}

void StandSession::onPowerReply(Reply r)
{
    if (finished_ || (command_.job != Job::PowerRead && command_.job != Job::PowerWrite))
        return;
    const PowerReply reply = power_.OnPowerReply(r);
    if (command_.job == Job::PowerWrite && reply.kind == PowerReply::Kind::WriteAnswer) {
        if (reply.accepted)
            finish(ExitOk, cat_(Text::CtlPowerWritten));
        else
            finish(ExitRefused, cat_(Text::CtlRefused).arg(cat_(Text::PowerModeFailed)));
    } else if (command_.job == Job::PowerRead && reply.kind == PowerReply::Kind::Settings) {
        const PowerValues &v = reply.values;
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
    if (finished_ || (command_.job != Job::SerialRead && command_.job != Job::SerialWrite))
        return;
    const SerialReply reply = service_.OnSerialReply(r);
    if (command_.job == Job::SerialWrite && reply.kind == SerialReply::Kind::WriteAnswer) {
        if (!reply.wellEnded)
            finish(ExitRefused, cat_(Text::CtlWrongReply).arg(hexDump(bytesOf(r))));
        else if (!reply.accepted)
            finish(ExitRefused, cat_(Text::CtlRefused).arg(cat_(Text::ServiceWriteFailed)));
        else {
            result_.insert(QStringLiteral("serial"), command_.serialNumber);
            finish(ExitOk, cat_(Text::CtlSerialWritten).arg(command_.serialNumber));
        }
    } else if (command_.job == Job::SerialRead && reply.kind == SerialReply::Kind::Number) {
        result_.insert(QStringLiteral("serial"), reply.number);
        finish(ExitOk, cat_(Text::CtlSerialRead).arg(reply.number));
    } else if (command_.job == Job::SerialRead && reply.kind == SerialReply::Kind::BadSum) {
        finish(ExitRefused, cat_(Text::CtlReplyCheck).arg(cat_(Text::CtlCheckSum)));
    }
}

void StandSession::onSensitivityReply(Reply r)
{
    if (finished_ || (command_.job != Job::SensitivityRead && command_.job != Job::SensitivityWrite))
        return;
    const auto level = service_.OnSensitivityReply(r);
    if (!level)
        return; // a wrong reply: the decode's end reports it
    result_.insert(QStringLiteral("level"), *level + 1);
    if (command_.job == Job::SensitivityWrite && *level != command_.levelIndex)
        finish(ExitRefused, cat_(Text::CtlLevelKept).arg(*level + 1).arg(command_.levelIndex + 1));
    else
        finish(ExitOk, cat_(command_.job == Job::SensitivityWrite ? Text::CtlLevelSet : Text::CtlLevelRead).arg(*level + 1));
}

void StandSession::onLost()
{
    if (finished_)
        return;
    finish(ExitPort, cat_(Text::CtlPortLost));
}

void StandSession::finish(int status, const QString &detail)
{
    if (finished_)
        return;
    finished_ = true;
    status_ = status;
    detail_ = detail;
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
