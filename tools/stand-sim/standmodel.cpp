// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "standmodel.h"

#include <algorithm>

namespace standsim {

namespace {
// The end byte is the start byte with its hex digits swapped: A5 ends with 5A, and AB ends with
// BA.
constexpr std::uint8_t endOf(std::uint8_t start) { return std::uint8_t(((start & 0x0F) << 4) | (start >> 4)); }
}

// The sum modulo 256 over [from, to), stopping at the end of b: F0 + 20 gives 10.
std::uint8_t sum8(const Bytes &b, std::size_t from, std::size_t to)
{
    unsigned s = 0;
    for (std::size_t i = from; i < to && i < b.size(); ++i)
        s += b[i];
    return std::uint8_t(s & 0xFF);
}

// Memory is always sized for kMaxPackets packets, so a load or a backup write can raise the count
// without resizing it.
StandModel::StandModel(int packetCount, Faults faults)
    : packets(std::clamp(packetCount, 1, kMaxPackets)), memory(kMaxPackets), faults_(std::move(faults))
{
    // Recognisable contents: every packet differs from the others and from its neighbours.
    for (int p = 0; p < kMaxPackets; ++p)
        for (int j = 0; j < kPacketSize; ++j)
            memory[std::size_t(p)][std::size_t(j)] = std::uint8_t((p * 31 + j * 7 + (j >> 8)) & 0xFF);
    codeSlots[0] = Slot{3, {0x50, 0x57, 0x52, 0x20, 0x4F, 0x4E, 0x0D}}; // "PWR ON\r" at 9600 b/s
}

bool StandModel::loadMemory(const Bytes &data)
{
    // The count is rounded up: 1025 bytes make three packets when packets are 512 bytes, and the
    // last one is padded with zeros. An empty file gives zero and is refused.
    const std::size_t n = (data.size() + kPacketSize - 1) / kPacketSize;
    if (n == 0 || n > std::size_t(kMaxPackets))
        return false;
    for (std::size_t p = 0; p < n; ++p) {
        // Clearing first keeps generated bytes out of a short last packet; packets beyond n stay
        // as they were but are not served.
        memory[p].fill(0);
        for (std::size_t j = 0; j < std::size_t(kPacketSize) && p * kPacketSize + j < data.size(); ++j)
            memory[p][j] = data[p * kPacketSize + j];
    }
    packets = int(n);
    return true;
}

Bytes StandModel::memoryBytes() const
{
    Bytes out;
    for (int p = 0; p < packets; ++p)
        out.insert(out.end(), memory[std::size_t(p)].begin(), memory[std::size_t(p)].end());
    return out;
}

// Whole frame lengths, start and end bytes included; 0 marks a byte that cannot start a request.
int StandModel::requestLength(std::uint8_t start)
{
    switch (start) {
    case 0xA5: return 4;
    case 0xA6: return 7;
    case 0xA7: return 4;
    case 0xA8: return 64;
    case 0xA9: return 7;
    case 0xAA: return 4;
    case 0xAB: return 517;
    case 0xAC: return 4;
    default: return 0;
    }
}

std::vector<Exchange> StandModel::feed(const Bytes &in)
{
    // Bytes pile up across calls, so one request may arrive over several reads.
    pending_.insert(pending_.end(), in.begin(), in.end());
    std::vector<Exchange> out;
    std::size_t pos = 0;
    while (pos < pending_.size()) {
        const int len = requestLength(pending_[pos]);
        if (len == 0) {
            ++pos; // cannot start a request
            continue;
        }
        // An incomplete tail stays in pending_ for the next call, or for dropPartial.
        if (pending_.size() - pos < std::size_t(len))
            break; // wait for the rest
        Bytes request(pending_.begin() + long(pos), pending_.begin() + long(pos) + len);
        // A5 00 00 5A is a frame and A5 00 00 00 is not; for the second, scanning goes on from the
        // byte after A5.
        if (request.back() != endOf(request.front())) {
            ++pos; // not a frame after all: look for the next start byte inside it
            continue;
        }
        pos += std::size_t(len);
        // Every framed request is counted, answered or not. With --drop-every 3, the third, sixth
        // and later multiples go unanswered when their family is hit.
        ++requests_;
        Bytes reply;
        const bool dropped = faults_.dropEvery > 0 && requests_ % faults_.dropEvery == 0 && faults_.hits(request[0]);
        // Silent families never answer, whatever the fault families are.
        if (!dropped && !faults_.silentFamilies.count(request.front()))
            reply = answer(request);
        // The faults apply in this order: end byte zeroed, one byte added, garbage put in front.
        // Garbage of 2 turns 5A 00 FF A5 into 11 11 5A 00 FF A5.
        if (!reply.empty() && faults_.wrongEnd && faults_.hits(request[0]))
            reply.back() = 0x00;
        if (!reply.empty() && faults_.extraByte && faults_.hits(request[0]))
            reply.push_back(0x00);
        if (!reply.empty() && faults_.garbageBytes > 0 && faults_.hits(request[0]))
            reply.insert(reply.begin(), std::size_t(faults_.garbageBytes), std::uint8_t(0x11));
        out.push_back(Exchange{std::move(request), std::move(reply)});
    }
    // Frames and skipped bytes go; a partial frame stays at the front.
    pending_.erase(pending_.begin(), pending_.begin() + long(pos));
    return out;
}

Bytes StandModel::answer(const Bytes &r)
{
    switch (r.front()) {
    case 0xA5: return keyReply(r);
    case 0xA6: return serialReply(r);
    case 0xA7: return slotReply(r);
    case 0xA8: return slotWriteReply(r);
    case 0xA9: return powerReply(r);
    case 0xAA: return backupReadReply(r);
    case 0xAB: return backupWriteReply(r);
    case 0xAC: return sensitivityReply(r);
    default: return {};
    }
}

// Port probe: the connection reply. Key command: the status reply echoes the key code, so the
// codes 01, 02 and 05..0C switch the console's lamps and 4D asks for infrared learning.
Bytes StandModel::keyReply(const Bytes &r)
{
    // The probe A5 00 00 5A is answered with FF; a key command echoes its code in byte 2; anything
    // else goes unanswered.
    if (r[1] == 0x00 && r[2] == 0x00)
        return {0x5A, 0x00, 0xFF, 0xA5};
    if (r[1] == 0x05)
        return {0x5A, 0x00, r[2], 0xA5};
    return {};
}

Bytes StandModel::serialReply(const Bytes &r)
{
    if (r[1] == 0x01) {
        // A write carries the serial number in bytes 2..4 and their sum in byte 5.
        if (sum8(r, 2, 5) != r[5] || refuses(r))
            return {0x6A, 0x01, 0xA6};
        // 12 34 56 becomes 0x123456.
        serial = (std::uint32_t(r[2]) << 16) | (std::uint32_t(r[3]) << 8) | r[4];
        return {0x6A, 0x00, 0xA6};
    }
    if (r[1] == 0x00) {
        Bytes reply{0x6A, 0x00, std::uint8_t(serial >> 16), std::uint8_t(serial >> 8), std::uint8_t(serial), 0, 0xA6};
        reply[5] = std::uint8_t(sum8(reply, 2, 5) + (faults_.badChecksum && faults_.hits(0xA6) ? 1 : 0));
        return reply;
    }
    return {0x6A, 0x01, 0xA6};
}

Bytes StandModel::codeReplyOf(std::uint8_t slot) const
{
    // Always 64 bytes; a slot beyond kSlots gives zero baud, length and code, but still a sum.
    Bytes reply(64, 0);
    reply[0] = 0x7A;
    reply[1] = slot;
    if (slot < kSlots) {
        const Slot &s = codeSlots[slot];
        reply[2] = s.baud;
        reply[3] = std::uint8_t(s.code.size());
        std::copy(s.code.begin(), s.code.end(), reply.begin() + 4);
    }
    // The sum covers only the code area, bytes 4..61.
    reply[62] = std::uint8_t(sum8(reply, 4, 62) + (faults_.badChecksum && faults_.hits(0xA7) ? 1 : 0));
    reply[63] = 0xA7;
    return reply;
}

// Read answers with the slot's code; delete empties the slot and answers with the empty code.
Bytes StandModel::slotReply(const Bytes &r)
{
    const std::uint8_t slot = r[1];
    // Byte 2 set to 00 deletes the slot, 01 reads it; any other value answers with the slot
    // unchanged.
    if (r[2] == 0x00 && slot < kSlots)
        codeSlots[slot] = Slot{};
    if (r[2] == 0x01 && faults_.answerSlot >= 0)
        return codeReplyOf(std::uint8_t(faults_.answerSlot));
    return codeReplyOf(slot);
}

Bytes StandModel::slotWriteReply(const Bytes &r)
{
    const std::uint8_t slot = r[1], baud = r[2], n = r[3];
    // A baud index 0..9, a code length 1..kMaxCode, and byte 62 holding the sum of bytes 4..61.
    const bool ok = slot < kSlots && baud <= 9 && n >= 1 && n <= kMaxCode && sum8(r, 4, 62) == r[62] && !refuses(r);
    if (ok)
        codeSlots[slot] = Slot{baud, Bytes(r.begin() + 4, r.begin() + 4 + n)};
    return {0x8A, slot, std::uint8_t(ok ? 0x00 : 0x01), 0xA8};
}

Bytes StandModel::powerReply(const Bytes &r)
{
    if (r[1] == 0x01) {
        // Mode 0..3 and bytes 4 and 5 0..10; byte 3 takes any value. Any byte 1 but 01 reads the
        // settings.
        const bool ok = r[2] <= 3 && r[4] <= 10 && r[5] <= 10 && !refuses(r);
        if (ok)
            power = Power{r[2], r[3], r[4], r[5]};
        return {0x9A, std::uint8_t(ok ? 0x00 : 0x01), 0xA9};
    }
    return {0x9A, 0x00, power.mode, power.delay, power.count, power.minutes, 0xA9};
}

Bytes StandModel::backupReadReply(const Bytes &r)
{
    const std::uint8_t p = r[2];
    // Packets are numbered from 1; packet 0, or one beyond the count, gets status 01.
    if (p == 0 || p > packets)
        return {0xAA, 0x01, p, 0xAA}; // more than the memory holds
    Bytes reply(517, 0);
    reply[0] = 0xAA;
    const bool changed = faults_.totalChangesAt > 0 && p >= faults_.totalChangesAt && faults_.hits(0xAA);
    reply[1] = std::uint8_t(changed ? faults_.changedTotal : packets);
    reply[2] = p;
    const auto &data = memory[std::size_t(p - 1)];
    std::copy(data.begin(), data.end(), reply.begin() + 3);
    // --corrupt-packet hits its packet whatever the fault families are.
    const bool corrupt = (faults_.badChecksum && faults_.hits(0xAA)) || (faults_.corruptPacket > 0 && p == faults_.corruptPacket);
    reply[515] = std::uint8_t(sum8(reply, 3, 515) + (corrupt ? 1 : 0));
    reply[516] = 0xAA;
    return reply;
}

// A packet with a wrong sum is not acknowledged at all, as a corrupted frame would not be.
Bytes StandModel::backupWriteReply(const Bytes &r)
{
    const std::uint8_t n = r[1], p = r[2];
    // Status 00 for a bad total, 02 for a bad packet number, 01 once the packet is taken.
    if (n == 0 || n > kMaxPackets)
        return {0xBA, 0x00, p, 0xAB};
    if (p == 0 || p > n)
        return {0xBA, 0x02, p, 0xAB};
    if (sum8(r, 3, 515) != r[515])
        return {};
    std::copy(r.begin() + 3, r.begin() + 515, memory[std::size_t(p - 1)].begin());
    // Each packet goes into memory as it comes, but the count changes only with the last one, so
    // an unfinished write leaves the count as it was.
    if (p == n)
        packets = n;
    return {0xBA, 0x01, p, 0xAB};
}

Bytes StandModel::sensitivityReply(const Bytes &r)
{
    // Only byte 1 set to 01 with a value 0..15 sets it; every reply carries the current value.
    if (r[1] == 0x01 && r[2] <= 15)
        sensitivity = r[2];
    return {0xCA, 0x00, sensitivity, 0xAC};
}

} // namespace standsim
