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
};

} // namespace stand
