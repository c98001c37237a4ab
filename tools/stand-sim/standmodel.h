// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <vector>

namespace standsim {

using Bytes = std::vector<std::uint8_t>;

struct Faults
{
    std::set<std::uint8_t> silentFamilies; // request start bytes that get no answer
    int dropEvery = 0;                     // no answer to every k-th request (0: off)
    bool badChecksum = false;              // replies that carry a sum get a wrong one
    int garbageBytes = 0;                  // bytes that cannot start a reply, sent before each reply
    int corruptPacket = 0;                 // this backup packet is read with a wrong sum (0: off)
    bool refuseWrites = false;             // code, power and serial number writes are refused
    bool extraByte = false;                // every reply ends with one byte too many
    int totalChangesAt = 0;                // backup packets from this one on give `changedTotal` (0: off)
    int changedTotal = 0;
    int answerSlot = -1;                   // code reads are answered with this slot's code (-1: off)
    bool wrongEnd = false;                 // every reply ends with 00 instead of its end byte
    std::set<std::uint8_t> faultFamilies;  // the faults above hit only these request families (empty: all)

    bool hits(std::uint8_t family) const { return faultFamilies.empty() || faultFamilies.count(family) != 0; }
};

struct Exchange
{
    Bytes request;
    Bytes reply; // empty: no answer
};

// The stand's controller as the console sees it: requests in, replies out, and the state the
// requests change. No timing here; the program around it paces the line.
class StandModel
{
public:
    static constexpr int kMaxPackets = 120;
    static constexpr int kPacketSize = 512;
    static constexpr int kSlots = 16;
    static constexpr int kMaxCode = 58;

    explicit StandModel(int packets = 20, Faults faults = {});

    // The settings memory from a backup file's bytes (n x 512, the last packet padded), and
    // back. False when the data holds no packet or more than the memory takes.
    bool loadMemory(const Bytes &data);
    Bytes memoryBytes() const;

    // Frames the bytes into requests by start byte and length; bytes that cannot start a
    // request are skipped, an unfinished request waits for more bytes.
    std::vector<Exchange> feed(const Bytes &in);
    // The line went quiet in the middle of a request: forget the part received.
    void dropPartial() { pending_.clear(); }
    bool hasPartial() const { return !pending_.empty(); }
    int requestCount() const { return requests_; }

    // Length of a request that begins with this byte, 0 when no request does.
    static int requestLength(std::uint8_t start);

    struct Slot
    {
        std::uint8_t baud = 0;
        Bytes code;
    };
    struct Power
    {
        std::uint8_t mode = 1, delay = 10, count = 1, minutes = 2;
    };

    std::array<Slot, kSlots> codeSlots;
    std::uint32_t serial = 0;
    std::uint8_t sensitivity = 7;
    Power power;
    int packets;                                                 // packets the settings memory holds
    std::vector<std::array<std::uint8_t, kPacketSize>> memory;   // kMaxPackets packets

private:
    Bytes answer(const Bytes &request);
    Bytes keyReply(const Bytes &r);
    Bytes serialReply(const Bytes &r);
    Bytes slotReply(const Bytes &r);
    Bytes slotWriteReply(const Bytes &r);
    Bytes powerReply(const Bytes &r);
    Bytes backupReadReply(const Bytes &r);
    Bytes backupWriteReply(const Bytes &r);
    Bytes sensitivityReply(const Bytes &r);
    Bytes codeReplyOf(std::uint8_t slot) const;
    bool refuses(const Bytes &write) const { return faults_.refuseWrites && faults_.hits(write[0]); }

    Faults faults_;
    Bytes pending_;
    int requests_ = 0;
};

std::uint8_t sum8(const Bytes &b, std::size_t from, std::size_t to); // bytes [from, to)

} // namespace standsim
