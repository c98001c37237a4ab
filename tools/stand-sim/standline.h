// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "standmodel.h"

#include <chrono>
#include <deque>
#include <string>

namespace standsim {

using Clock = std::chrono::steady_clock;

// What every stand of the process takes from the command line.
struct LineOptions
{
    int packets = 20;
    double byteMs = 1.0417; // 10 bits at 9600 baud
    int splitGapMs = 0;
    int gatherMs = 0; // TCP: paced bytes leave in pieces this far apart
    int closeAfter = 0;
    Faults faults;
};

// One stand and its line: a pseudo-terminal, a device, or the one client of its own listening
// socket, paced like a serial line of its own.
class StandLine
{
public:
    // `tag` goes before each frame logged (empty for a process of one stand).
    StandLine(const LineOptions &o, std::string memoryFile, std::string tag);
    ~StandLine();
    StandLine(const StandLine &) = delete;
    StandLine &operator=(const StandLine &) = delete;

    // Takes the memory from the memory file when there is one; false when it holds none.
    bool loadMemory();
    const std::string &memoryFile() const { return memoryFile_; }
    int packets() const { return model_.packets; }

    // The line is `fd` (a device), with `keepSlave` held open beside it (a pseudo-terminal).
    void serveLine(int fd, int keepSlave = -1);
    // Clients connect to `listenFd`, one at a time.
    void serveClients(int listenFd);

    // The descriptor to wait on: the line, or the listening socket while no client is there;
    // -1 once closed for good.
    int pollFd() const;
    // How long the stand may wait for its descriptor before it has something to do.
    int timeoutMs() const;
    // Takes what its descriptor has (a request's bytes, a client), then sends what is due.
    // False when the poll showed a line that nobody holds (a pseudo-terminal's free side).
    bool serve(short revents, Clock::time_point now);
    bool closed() const { return closed_; }

private:
    // One reply on its way out: its bytes leave no earlier than `start`, paced byte by byte.
    struct Outgoing
    {
        Bytes bytes;
        Clock::time_point start;
        std::size_t sent = 0;
        std::size_t splitAt = 0;     // gap fault: where the reply pauses
        Clock::time_point lastPiece; // --gather: when the last piece left
        bool gapTaken = false;
    };

    void acceptClient();
    void dropClient();
    bool readRequests(short revents, Clock::time_point now);
    void queueReply(Exchange &e, Clock::time_point now);
    void saveMemoryAfter(const Exchange &e);
    // Sends what is due of the queued replies, paced like a 9600-baud line.
    void sendDue(Clock::time_point now);
    bool sendPiece(Outgoing &g, Clock::time_point now);
    void closeAfterEnough();
    void log(const char *dir, const Bytes &b) const;

    const LineOptions &o_;
    std::string memoryFile_;
    std::string tag_;
    StandModel model_;
    int fd_ = -1;
    int keepSlave_ = -1;
    int listenFd_ = -1;
    bool closed_ = false;
    std::deque<Outgoing> out_;
    Clock::time_point lastByteIn_ = Clock::now();
    Clock::time_point lastReplyEnd_ = Clock::now() - std::chrono::seconds(1);
    std::chrono::duration<double, std::milli> byteTime_;
    static constexpr std::chrono::milliseconds kMinGap{40};
};

} // namespace standsim
