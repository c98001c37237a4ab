// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include <QMetaType>
#include <QString>

namespace stand {

// Why a port could not be opened, told apart so that the user is told what to do about it.
struct OpenFailure
{
    enum class Cause {
        NoDevice,     // no device is set for the port and none is present to take its place
        Missing,      // no such device
        HostNotFound, // the device server's host name does not resolve
        Busy,         // another program holds the device
        NoPermission, // the user may not open the device
        Refused,      // the device server refused the connection
        NoAnswer,     // the device server did not answer in time
        Malformed,    // a tcp:// or rfc2217:// address that cannot be one
        LineSettings, // the device server did not set its line to 9600 8N1 when asked
        ServerClosed, // the device server closed the connection before the stand answered
        Other,
    };
    Cause cause = Cause::Other;
    QString device;
    QString reason; // the system's own words
    QString group;  // NoPermission: the group whose members may open the device, when one may
};

} // namespace stand

Q_DECLARE_METATYPE(stand::OpenFailure)
