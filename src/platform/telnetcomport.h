// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace stand {

// The client side of a Telnet connection to a device server that sets its serial line on request
// (RFC 2217, COM-PORT-OPTION): the line bytes with Telnet's escaping taken off and put on, and the
// negotiation that sets the server's line to 9600 baud, 8 data bits, no parity, 1 stop bit.
// Pure bytes in and out: the socket belongs to the transport.
class TelnetComPort
{
public:
    static constexpr std::uint8_t kIac = 0xFF;
    static constexpr std::uint8_t kComPortOption = 44;
    static constexpr std::uint32_t kBaud = 9600;

    // What the client says first: the options it offers and asks for.
    QByteArray start();
    // The frame as it goes on the wire: every 0xFF doubled.
    static QByteArray encode(const QByteArray &frame);

    struct Decoded
    {
        QByteArray data;   // the serial line's bytes, and nothing of the negotiation
        QByteArray answer; // to send back to the server now
    };
    // Takes what the socket read; a command may be split across reads.
    Decoded decode(const QByteArray &bytes);

    // The server agreed to the option and confirmed all four settings as asked.
    bool lineSet() const;
    // Why the line cannot be set as asked: the server refused the option or set another value.
    std::optional<QString> refusal() const { return refusal_; }
    // The settings the server confirmed, for the log: "9600 8N1" once all are known.
    QString confirmed() const;

private:
    enum class State { Data, Iac, Option, Sub, SubIac };
    void command(std::uint8_t verb, std::uint8_t option, QByteArray &answer);
    // An answer about `option`, unless that option has had its share: a server that counters
    // every answer would otherwise keep the exchange going for the whole session.
    void reply(std::uint8_t verb, std::uint8_t option, QByteArray &answer);
    void subnegotiation();
    QByteArray settings() const;

    State state_ = State::Data;
    std::uint8_t verb_ = 0;
    QByteArray sub_;
    std::array<bool, 256> we_{};   // options we do
    std::array<bool, 256> they_{}; // options the server does
    // A refusal is said once: asked again, the option's state is what it was.
    std::array<bool, 256> declinedUs_{}, declinedThem_{};
    std::array<std::uint8_t, 256> answers_{};
    bool settingsSent_ = false;
    std::optional<std::uint32_t> baud_;
    std::optional<std::uint8_t> dataSize_, parity_, stopSize_;
    std::optional<QString> refusal_;
};

} // namespace stand
