#pragma once

#include "editions/catalogue.h"
#include "link/linkengine.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace stand {

// The stand's settings memory as the PC holds it: packet p (1-based) in slot p-1, its 512 data
// bytes at positions 1..512. Lives for the whole run.
struct BackupImage
{
    static constexpr int kSlots = 128;
    static constexpr int kPacketSize = 512;
    static constexpr int kMaxBytes = kSlots * kPacketSize;
    std::array<std::array<std::uint8_t, kPacketSize + 1>, kSlots> slot{};

    QByteArray packets(int count) const; // the data of packets 1..count, end to end
};

// What a transfer shows: the backup window, or a command-line front end.
class BackupView
{
public:
    virtual ~BackupView() = default;
    virtual void setStatusText(const QString &text) = 0;
    virtual int progressMaximum() const = 0;
    virtual void setProgress(int value) = 0;
    virtual void setButtonsEnabled(bool enabled) = 0;
};

// Reads the stand's settings memory into the image and writes it back, packet by packet. Each
// accepted reply sends the next request from within its handler, in the same tick.
class BackupTransfer
{
public:
    static constexpr int kMaxPackets = 120;

    // Takes the AA and BA replies of the link, and sees its every decode, for the life of the
    // console.
    BackupTransfer(LinkEngine &link, const Catalogue &catalogue, LinkFeedback &feedback);

    enum class State { Idle, Reading, Writing };
    State state() const { return state_; }

    // The window: attaching is its load, detaching its unload.
    void attach(BackupView *view);
    void detach(BackupView *view);

    // The read and write buttons.
    void startDownload();
    void startUpload();
    // The save button asks this before its dialog: false (and the message shown) without a
    // complete download.
    bool mayDownloadBeSaved();
    // The save and open buttons, after their dialogs. An empty name is a cancelled dialog.
    // Their texts go to the status line; false when nothing was saved, or the image holds no
    // opened file afterwards.
    bool save(const QString &fileName);
    bool open(const QString &fileName);

    // The last transfer went through to its last packet.
    bool completed() const { return completed_; }
    // Why the last transfer stopped short, if it did: the status text and the check that failed.
    enum class Check { NoAnswer, Refused, PacketNumber, Checksum, Acknowledgement, Cut, Line };
    struct Stop
    {
        Text reason;
        Check check;
        int packet = 0; // the packet awaited
        int gotPacket = 0, gotTotal = 0; // PacketNumber: what arrived
    };
    std::optional<Stop> stopped() const { return stopped_; }

    bool RequestBackupPacket();
    bool SendBackupPacket();
    void OnBackupPacket(const ReplyFrame &r);
    void OnBackupAck(const ReplyFrame &r);
    // The end of every decode: a transfer that this decode did not carry on has stopped.
    void afterDecode(int replyLength);

    BackupImage image;
    int imageDownloaded = 0;
    int imageFromFile = 0;

    // Transfer state, as the window's members.
    bool FormOn = false;
    int SectorSum = 0;
    int SectorCnt = 0;
    int Send_cnt = 0;
    int SectorCnt_temp = 0;
    int SectorSum_temp = 0;

private:
    void status(const QString &text);
    void progress(int done, int total);
    void buttons(bool enabled);
    // A transfer that ends without completing: say why and let the user try again.
    void stop(Text why, Check check, int gotPacket = 0, int gotTotal = 0);

    LinkEngine &link_;
    const Catalogue &catalogue_;
    LinkFeedback &feedback_;
    BackupView *view_ = nullptr;
    State state_ = State::Idle;
    bool carriedOn_ = false; // the decode running now sent the next request
    bool completed_ = false;
    std::optional<Stop> stopped_;
};

} // namespace stand
