// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "core/files/backupfile.h"
#include "core/link/linkengine.h"

#include <QString>
#include <functional>
#include <optional>

namespace stand {

// What a transfer did, as values; the backup window and standctl say it in their own words.
struct BackupEvent
{
    enum class Kind {
        Progress, // packet `done` of `total` went through
        Finished, // ... and it was the last one
        Stopped,  // the transfer ended short: `stop` says why
        Warning,  // the stand's acknowledgement flagged the packet numbers: `warning`
        Sized,    // a size read found the stand's packet total: `total`
    };
    enum class Warning { TotalOutOfRange, PacketPastTotal };
    // The check that stopped a transfer.
    // Line: the next request could not be written; LineLost: the port went away meanwhile.
    enum class Check { NoAnswer, Refused, PacketNumber, TotalChanged, Checksum, Acknowledgement, Cut, Line, LineLost };
    struct Stop
    {
        Check check = Check::NoAnswer;
        int packet = 0;                  // the packet awaited
        int gotPacket = 0, gotTotal = 0; // PacketNumber, TotalChanged and Acknowledgement: what arrived
        int total = 0;                   // TotalChanged: the total packet 1 gave
    };

    Kind kind = Kind::Progress;
    bool reading = true; // a download, not an upload
    int done = 0, total = 0;
    Stop stop;
    Warning warning = Warning::TotalOutOfRange;
};

// Reads the stand's settings memory into the image and writes it back, packet by packet. Each
// packet's request carries its own completion, which sends the next one in the same tick.
class BackupTransfer
{
public:
    static constexpr int kMaxPackets = 120;
    using Listener = std::function<void(const BackupEvent &)>;

    // Takes the AA and BA replies that no packet request awaits, for the life of the link.
    explicit BackupTransfer(LinkEngine &link);

    enum class State { Idle, Reading, Writing };
    State state() const { return state_; }

    // A front end takes the transfer (the window's load) and lets it go (its unload); replies
    // that come while nobody holds it are dropped.
    void attach(Listener listener);
    void detach();
    bool attached() const { return attached_; }

    enum class Start { Started, NothingOpened, LineRefused };
    Start startDownload();
    Start startUpload();
    // Reads packet 1 only, for the packet total it carries: how large the stand's memory is.
    // Nothing is kept of it for saving or uploading.
    Start startSizeRead();
    // The total the last size read found; nullopt while none has.
    std::optional<int> standPackets() const { return standPackets_; }

    // A complete download is held, ready to be saved.
    bool hasDownload() const { return hasDownload_; }
    // A whole file (or a memory in hand) is held, ready to be uploaded.
    bool hasOpenedFile() const { return hasOpenedFile_; }
    // Writes the complete download; false when there is none or the file cannot be written.
    // `refusal` says why a target that is no regular file was left alone.
    bool save(const QString &fileName, FileRefusal *refusal = nullptr);
    // Takes a file into the image for an upload. A file too long for the stand leaves its
    // first packets in the image, which then holds neither a file nor a download.
    struct Opened
    {
        BackupFileStatus status;
        qint64 bytes = 0; // the file's length
        int packets = 0;
        FileRefusal refusal = FileRefusal::None; // NotAFile: what it is
    };
    Opened open(const QString &fileName);
    // The same for a memory held in hand, as a download of another stand.
    Opened take(const QByteArray &memory);
    // The complete download, empty when there is none.
    QByteArray download() const { return hasDownload() ? image_.packets(downloadedPackets_) : QByteArray(); }
    // Packets 1..count of the image, whatever it holds.
    QByteArray imagePackets(int count) const { return image_.packets(count); }

    // The packets of the transfer under way, or of the file opened for an upload.
    int packetTotal() const { return packetTotal_; }
    // The packets of the last complete download.
    int downloadedPackets() const { return downloadedPackets_; }
    // The packet (1-based) whose request went last.
    int packetAsked() const { return packetAsked_; }
    // The packets that went through in the transfer under way; 0 once it is over.
    int packetsDone() const { return packetsDone_; }

    // The last transfer went through to its last packet.
    bool completed() const { return completed_; }
    std::optional<BackupEvent::Stop> stopped() const { return stopped_; }

private:
    bool requestPacket();
    bool sendPacket();
    void onCompletion(const Completion &done);
    void onPacket(Reply r);
    void onAck(Reply r);
    void report(const BackupEvent &event);
    void progress(BackupEvent::Kind kind, bool reading, int done, int total);
    // A transfer that ends without completing: say why and let the user try again.
    void stop(BackupEvent::Check check, int gotPacket = 0, int gotTotal = 0, int total = 0);
    Opened load(const BackupFileContents &contents);

    LinkEngine &link_;
    Listener listener_;
    BackupImage image_;
    State state_ = State::Idle;
    bool attached_ = false;
    bool hasDownload_ = false;
    bool hasOpenedFile_ = false;
    int packetTotal_ = 0;
    int packetsDone_ = 0;
    int packetAsked_ = 0;
    int downloadedPackets_ = 0;
    bool completed_ = false;
    std::optional<BackupEvent::Stop> stopped_;
    bool sizeOnly_ = false;
    std::optional<int> standPackets_;
};

} // namespace stand
