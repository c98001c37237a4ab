// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "standline.h"

#include <algorithm>
#include <cstdio>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace standsim {

namespace {
// Start of the clock for the log's timestamps: every frame logged shows the seconds since this
// file's statics were set up.
const Clock::time_point g_start = Clock::now();
}

// The options are held by reference, so they must outlive the line; byteTime_ holds o.byteMs as a
// millisecond duration so that sendPiece can divide elapsed time by it.
StandLine::StandLine(const LineOptions &o, std::string memoryFile, std::string tag)
    : o_(o), memoryFile_(std::move(memoryFile)), tag_(std::move(tag)), model_(o.packets, o.faults), byteTime_(o.byteMs)
{
}

StandLine::~StandLine()
{
    // closeAfterEnough sets each descriptor it closes to -1, so none is closed twice here.
    for (const int fd : {fd_, keepSlave_, listenFd_})
        if (fd >= 0)
            close(fd);
}

bool StandLine::loadMemory()
{
    // Having no memory file, or a file not written yet, is not an error: the model keeps its
    // generated contents.
    if (memoryFile_.empty())
        return true;
    FILE *f = std::fopen(memoryFile_.c_str(), "rb");
    if (!f)
        return true;
    Bytes data;
    std::uint8_t buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        data.insert(data.end(), buf, buf + n);
    std::fclose(f);
    // The model refuses an empty file or one of more than kMaxPackets packets, and
    // Server::loadMemories reports that refusal.
    return model_.loadMemory(data);
}

void StandLine::serveLine(int fd, int keepSlave)
{
    fd_ = fd;
    keepSlave_ = keepSlave;
}

void StandLine::serveClients(int listenFd)
{
    listenFd_ = listenFd;
}

int StandLine::pollFd() const
{
    // While no client is connected, the listening socket is polled instead, so that POLLIN means a
    // client is waiting.
    return closed_ ? -1 : fd_ >= 0 ? fd_ : listenFd_;
}

int StandLine::timeoutMs() const
{
    // 1 ms while replies are queued, so the pacing keeps up; 50 ms while a request is half
    // received, so the 200 ms drop in serve comes on time.
    return !out_.empty() ? 1 : model_.hasPartial() ? 50 : 200;
}

void StandLine::log(const char *dir, const Bytes &b) const
{
    const double t = std::chrono::duration<double>(Clock::now() - g_start).count();
    std::string hex;
    for (std::size_t i = 0; i < b.size(); ++i) {
        char buf[4];
        std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", b[i]);
        hex += buf;
        // Long frames are cut after the sixteenth byte: a 517-byte backup packet logs 16 bytes and
        // then "... (517 bytes)".
        if (i == 15 && b.size() > 24) {
            hex += " ... (" + std::to_string(b.size()) + " bytes)";
            break;
        }
    }
    std::fprintf(stderr, "%10.3f %s%s%s %s\n", t, tag_.c_str(), tag_.empty() ? "" : " ", dir, hex.c_str());
}

bool StandLine::serve(short revents, Clock::time_point now)
{
    if (fd_ < 0) {
        if (revents & POLLIN)
            acceptClient();
        return true;
    }
    // False only when a line with no listening socket has hung up; run then sleeps briefly and
    // keeps serving.
    if (!readRequests(revents, now))
        return false;
    // The client may just have been dropped, and then nothing is sent.
    if (fd_ < 0)
        return true;
    // A frame whose rest has not come within 200 ms of its last byte is thrown away, so that the
    // next start byte begins afresh.
    if (model_.hasPartial() && now - lastByteIn_ > std::chrono::milliseconds(200)) {
        std::fprintf(stderr, "           (partial request dropped)\n");
        model_.dropPartial();
    }
    sendDue(now);
    closeAfterEnough();
    return true;
}

// A device server takes one client at a time; the next waits for this one to go.
void StandLine::acceptClient()
{
    fd_ = accept(listenFd_, nullptr, nullptr);
    if (fd_ < 0)
        return;
    const int yes = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    std::fprintf(stderr, "stand-sim: %s%sclient connected\n", tag_.c_str(), tag_.empty() ? "" : ": ");
    // A new client starts with no replies queued and none of the last client's half request.
    out_.clear();
    model_.dropPartial();
}

void StandLine::dropClient()
{
    std::fprintf(stderr, "stand-sim: %s%sclient gone\n", tag_.c_str(), tag_.empty() ? "" : ": ");
    close(fd_);
    fd_ = -1;
}

bool StandLine::readRequests(short revents, Clock::time_point now)
{
    if (revents & POLLIN) {
        std::uint8_t buf[1024];
        const ssize_t n = read(fd_, buf, sizeof buf);
        // End of file or an error on a TCP client drops it and waits for the next one; on a
        // pseudo-terminal or a device such a read is ignored.
        if (n <= 0 && listenFd_ >= 0) {
            dropClient();
            return true;
        }
        if (n > 0) {
            lastByteIn_ = now;
            for (Exchange &e : model_.feed(Bytes(buf, buf + n)))
                queueReply(e, now);
        }
    } else if ((revents & (POLLHUP | POLLERR)) && listenFd_ >= 0) {
        dropClient();
    } else if (revents & (POLLHUP | POLLERR)) {
        return false; // nobody on the other side
    }
    return true;
}

void StandLine::queueReply(Exchange &e, Clock::time_point now)
{
    log("in ", e.request);
    saveMemoryAfter(e);
    if (e.reply.empty()) {
        std::fprintf(stderr, "           (no answer)\n");
        return;
    }
    Outgoing g;
    // The reply starts at least 2 ms from now and 40 ms after the one before it. With the queue
    // empty, that is the last reply sent: if it ended 10 ms ago, the start is now + 30 ms.
    g.start = std::max(now + std::chrono::milliseconds(2), (out_.empty() ? lastReplyEnd_ : now) + kMinGap);
    // The gap fault halves the reply: a 64-byte code reply pauses after 32 bytes.
    g.splitAt = o_.splitGapMs > 0 && o_.faults.hits(e.request[0]) ? e.reply.size() / 2 : 0;
    g.bytes = std::move(e.reply);
    out_.push_back(std::move(g));
}

// The last packet of a backup write taken: the memory goes to its file.
void StandLine::saveMemoryAfter(const Exchange &e)
{
    // Only a write of the last packet (byte 2 equal to the total in byte 1) that was acknowledged
    // with status 01 in a four-byte reply.
    if (memoryFile_.empty() || e.request[0] != 0xAB || e.request[1] != e.request[2] || e.reply.size() != 4
        || e.reply[1] != 0x01)
        return;
    const Bytes mem = model_.memoryBytes();
    if (FILE *f = std::fopen(memoryFile_.c_str(), "wb")) {
        std::fwrite(mem.data(), 1, mem.size(), f);
        std::fclose(f);
        std::fprintf(stderr, "stand-sim: memory of %d packets written to %s\n", model_.packets, memoryFile_.c_str());
    }
}

void StandLine::sendDue(Clock::time_point now)
{
    while (!out_.empty()) {
        Outgoing &g = out_.front();
        if (now < g.start || !sendPiece(g, now))
            break;
        log("out", g.bytes);
        lastReplyEnd_ = now;
        // Replies leave strictly in order; the next gets its 40 ms gap from the moment this one
        // finished.
        out_.pop_front();
        if (!out_.empty())
            out_.front().start = std::max(out_.front().start, now + kMinGap);
    }
}

// Sends what the line has delivered of the reply by now; true once all of it has left.
bool StandLine::sendPiece(Outgoing &g, Clock::time_point now)
{
    std::size_t due = g.bytes.size();
    if (o_.byteMs > 0) {
        const auto elapsed = std::chrono::duration<double, std::milli>(now - g.start);
        // Paced, due = elapsed / byte time + 1: at 1.0417 ms a byte, 10 ms after the start 9 + 1 =
        // 10 bytes are due. With --baud 0 the whole reply is due at once.
        due = std::min(g.bytes.size(), std::size_t(elapsed / byteTime_) + 1);
    }
    if (g.splitAt > 0 && !g.gapTaken && due > g.splitAt)
        due = g.splitAt;
    // A piece leaves once the gather time has passed since the last one (or since the
    // reply began), and with the reply's last byte.
    const bool gathering = o_.gatherMs > 0 && due < g.bytes.size()
                           && now - (g.sent == 0 ? g.start : g.lastPiece) < std::chrono::milliseconds(o_.gatherMs);
    if (due > g.sent && !gathering) {
        // A short or failed write leaves the rest to a later call.
        const ssize_t w = write(fd_, g.bytes.data() + g.sent, due - g.sent);
        if (w > 0)
            g.sent += std::size_t(w);
        g.lastPiece = now;
    }
    // Once the first half is out, the second becomes a reply of its own that starts after the gap,
    // with its pacing restarted; false keeps it at the front of the queue.
    if (g.splitAt > 0 && !g.gapTaken && g.sent == g.splitAt) {
        g.gapTaken = true;
        g.start = now + std::chrono::milliseconds(o_.splitGapMs);
        log("out", Bytes(g.bytes.begin(), g.bytes.begin() + long(g.sent)));
        std::fprintf(stderr, "           (gap of %d ms)\n", o_.splitGapMs);
        g.bytes.erase(g.bytes.begin(), g.bytes.begin() + long(g.sent));
        g.sent = 0;
        g.splitAt = 0;
        return false;
    }
    return g.sent == g.bytes.size();
}

void StandLine::closeAfterEnough()
{
    // Waits until every queued reply has left, so the last answer still reaches the console.
    if (o_.closeAfter <= 0 || model_.requestCount() < o_.closeAfter || !out_.empty())
        return;
    std::fprintf(stderr, "stand-sim: %s%sclosing the line after %d requests\n", tag_.c_str(), tag_.empty() ? "" : ": ",
                 model_.requestCount());
    // No reconnecting either: the listening socket goes first, or a client quick to reconnect
    // would find a connection waiting in its backlog.
    for (int *fd : {&listenFd_, &fd_, &keepSlave_})
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
    // pollFd gives -1 from now on; run returns once every stand has closed.
    closed_ = true;
}

} // namespace standsim
