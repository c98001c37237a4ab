// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include <QByteArray>

namespace stand {

// The line as the link uses it: whatever carries the bytes (a serial device, a device server)
// implements this above the core.
class Line
{
public:
    virtual ~Line() = default;
    virtual bool isOpen() const = 0;
    // Hands the whole frame to the line at once; false when nothing is open or the write fails.
    virtual bool write(const QByteArray &frame) = 0;
    // Reports now the bytes that the system holds for us but has not announced yet.
    virtual void drain() {}
    // The link decoded a reply from this line: the stand is there, not only the port.
    virtual void replyDecoded() {}

    // Quiet ticks that end a reply. A serial line's bytes follow each other closely; a device
    // server passes them on in pieces, some tens of milliseconds apart.
    static constexpr int kSerialReplyGapTicks = 2;
    static constexpr int kNetworkReplyGapTicks = 5;
    virtual int replyGapTicks() const { return kSerialReplyGapTicks; }
};

} // namespace stand
