// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
// stand-sim: the stand's controller on a pseudo-terminal, a real serial device or a TCP port (as
// a serial device server offers it), for the console's tests and demos. Prints the device path
// or tcp:// address as its first line, logs every frame to stderr.
#include "standmodel.h"

#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <arpa/inet.h>
#include <deque>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

using namespace standsim;
using Clock = std::chrono::steady_clock;

namespace {

struct Options
{
    std::string device;
    int tcpPort = -1; // serve TCP instead of a line; 0 picks a free port
    std::string listenAddress = "127.0.0.1";
    int packets = 20;
    double byteMs = 1.0417; // 10 bits at 9600 baud
    int splitGapMs = 0;
    int gatherMs = 0; // TCP: paced bytes leave in pieces this far apart
    int closeAfter = 0;
    std::string memoryFile;
    Faults faults;
};

void usage()
{
    std::fprintf(stderr,
                 "usage: stand-sim [--device PATH | --tcp PORT [--listen ADDRESS]]\n"
                 "                 [--packets N] [--baud 9600|0]\n"
                 "                 [--silent A5,A7,...] [--drop-every K] [--bad-checksum]\n"
                 "                 [--garbage N] [--split-gap MS] [--close-after K] [--gather MS]\n"
                 "                 [--corrupt-packet P] [--memory FILE] [--fault-families A7,AA,...]\n"
                 "                 [--refuse-writes] [--extra-byte] [--change-total P:N]\n"
                 "                 [--answer-slot S] [--wrong-end]\n"
                 "Without --device it serves a new pseudo-terminal and prints its path first.\n"
                 "--tcp PORT: serves one TCP client at a time on PORT (0: any free port) of\n"
                 "ADDRESS (127.0.0.1 unless given), like a serial device server; prints\n"
                 "tcp://ADDRESS:PORT first.\n"
                 "--gather MS: a paced reply leaves in pieces, what the line has delivered\n"
                 "over MS milliseconds at a time, as a device server passes the line on.\n"
                 "--memory FILE: the settings memory is read from FILE (a backup file) when it\n"
                 "exists, and written to it whenever a backup write completes.\n"
                 "--corrupt-packet P: backup packet P is read with a wrong sum.\n"
                 "--refuse-writes: code, power and serial number writes are answered \"refused\".\n"
                 "--extra-byte: every reply ends with one byte too many.\n"
                 "--change-total P:N: backup packets P and later give N as the packet total.\n"
                 "--answer-slot S: every code read is answered with slot S's code, naming S.\n"
                 "--wrong-end: every reply ends with 00 instead of its end byte.\n"
                 "--fault-families: the faults hit only requests of these start bytes.\n");
}

bool parse(int argc, char **argv, Options &o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char * { return i + 1 < argc ? argv[++i] : nullptr; };
        const char *v = nullptr;
        if (a == "--bad-checksum" || a == "--refuse-writes" || a == "--extra-byte" || a == "--wrong-end") {
            (a == "--bad-checksum"    ? o.faults.badChecksum
             : a == "--refuse-writes" ? o.faults.refuseWrites
             : a == "--extra-byte"    ? o.faults.extraByte
                                      : o.faults.wrongEnd) = true;
            continue;
        }
        if (a == "--help" || a == "-h")
            return false;
        if (!(v = value()))
            return false;
        if (a == "--device") o.device = v;
        else if (a == "--tcp") o.tcpPort = std::atoi(v);
        else if (a == "--listen") o.listenAddress = v;
        else if (a == "--packets") o.packets = std::atoi(v);
        else if (a == "--baud") o.byteMs = std::atoi(v) > 0 ? 10000.0 / std::atoi(v) : 0.0;
        else if (a == "--drop-every") o.faults.dropEvery = std::atoi(v);
        else if (a == "--garbage") o.faults.garbageBytes = std::atoi(v);
        else if (a == "--split-gap") o.splitGapMs = std::atoi(v);
        else if (a == "--gather") o.gatherMs = std::atoi(v);
        else if (a == "--close-after") o.closeAfter = std::atoi(v);
        else if (a == "--corrupt-packet") o.faults.corruptPacket = std::atoi(v);
        else if (a == "--memory") o.memoryFile = v;
        else if (a == "--answer-slot") o.faults.answerSlot = std::atoi(v);
        else if (a == "--change-total") {
            const std::string at = v;
            const std::size_t colon = at.find(':');
            if (colon == std::string::npos)
                return false;
            o.faults.totalChangesAt = std::atoi(at.substr(0, colon).c_str());
            o.faults.changedTotal = std::atoi(at.substr(colon + 1).c_str());
        }
        else if (a == "--silent" || a == "--fault-families") {
            std::set<std::uint8_t> &set = a == "--silent" ? o.faults.silentFamilies : o.faults.faultFamilies;
            std::string list = v;
            for (std::size_t p = 0; p < list.size(); p += 3)
                set.insert(std::uint8_t(std::strtoul(list.substr(p, 2).c_str(), nullptr, 16)));
        } else
            return false;
    }
    if (o.tcpPort > 65535 || (o.tcpPort >= 0 && !o.device.empty())) {
        std::fprintf(stderr, "--tcp takes a port 0..65535 and goes without --device\n");
        return false;
    }
    if (o.packets < 1 || o.packets > StandModel::kMaxPackets) {
        std::fprintf(stderr, "--packets must be 1..%d\n", StandModel::kMaxPackets);
        return false;
    }
    return true;
}

Clock::time_point g_start = Clock::now();

void logFrame(const char *dir, const Bytes &b)
{
    const double t = std::chrono::duration<double>(Clock::now() - g_start).count();
    std::string hex;
    for (std::size_t i = 0; i < b.size(); ++i) {
        char buf[4];
        std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", b[i]);
        hex += buf;
        if (i == 15 && b.size() > 24) {
            hex += " ... (" + std::to_string(b.size()) + " bytes)";
            break;
        }
    }
    std::fprintf(stderr, "%10.3f %s %s\n", t, dir, hex.c_str());
}

bool makeRaw(int fd, bool setBaud)
{
    termios t{};
    if (tcgetattr(fd, &t) != 0)
        return false;
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    if (setBaud) {
        cfsetispeed(&t, B9600);
        cfsetospeed(&t, B9600);
    }
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

// One reply on its way out: its bytes leave no earlier than `start`, paced byte by byte.
struct Outgoing
{
    Bytes bytes;
    Clock::time_point start;
    std::size_t sent = 0;
    std::size_t splitAt = 0; // gap fault: where the reply pauses
    Clock::time_point lastPiece; // --gather: when the last piece left
    bool gapTaken = false;
};

// The simulator's one line (a pseudo-terminal, a device, or a TCP client of its own listening
// socket) and the stand behind it.
class Server
{
public:
    explicit Server(const Options &o) : o_(o), model_(o.packets, o.faults), byteTime_(o.byteMs) {}

    // Opens the line and says where it is on standard output; nonzero: the exit status.
    int openLine();
    // Takes the stand's memory from --memory's file when it has one; nonzero: the exit status.
    int loadMemory();
    // Serves until the line closes for good; returns the exit status.
    int run();

private:
    int listen();
    int openPseudoTerminal();
    bool acceptClient();
    void dropClient();
    // Waits up to `timeoutMs` for requests, reads what came and queues each reply; `now` is
    // when the wait ended. False when poll itself failed.
    bool readRequests(int timeoutMs, Clock::time_point &now);
    void queueReply(Exchange &e, Clock::time_point now);
    void saveMemoryAfter(const Exchange &e);
    // Sends what is due of the queued replies, paced like a 9600-baud line.
    void sendDue(Clock::time_point now);
    bool closeAfterEnough();

    const Options &o_;
    StandModel model_;
    int fd_ = -1;
    int keepSlave_ = -1;
    int listenFd_ = -1;
    std::deque<Outgoing> out_;
    Clock::time_point lastByteIn_ = Clock::now();
    Clock::time_point lastReplyEnd_ = Clock::now() - std::chrono::seconds(1);
    std::chrono::duration<double, std::milli> byteTime_;
    static constexpr std::chrono::milliseconds kMinGap{40};
};

int Server::openLine()
{
    if (o_.tcpPort >= 0)
        return listen();
    if (o_.device.empty())
        return openPseudoTerminal();
    fd_ = open(o_.device.c_str(), O_RDWR | O_NOCTTY);
    if (fd_ < 0 || !makeRaw(fd_, true)) {
        std::perror(("stand-sim: " + o_.device).c_str());
        return 1;
    }
    std::printf("%s\n", o_.device.c_str());
    return 0;
}

int Server::listen()
{
    listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(std::uint16_t(o_.tcpPort));
    socklen_t len = sizeof addr;
    if (inet_pton(AF_INET, o_.listenAddress.c_str(), &addr.sin_addr) != 1) {
        std::fprintf(stderr, "stand-sim: %s is no IPv4 address\n", o_.listenAddress.c_str());
        return 2;
    }
    if (listenFd_ < 0 || bind(listenFd_, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0
        || ::listen(listenFd_, 4) != 0 || getsockname(listenFd_, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
        std::perror("stand-sim: listen");
        return 1;
    }
    std::printf("tcp://%s:%u\n", o_.listenAddress.c_str(), unsigned(ntohs(addr.sin_port)));
    return 0;
}

int Server::openPseudoTerminal()
{
    fd_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (fd_ < 0 || grantpt(fd_) != 0 || unlockpt(fd_) != 0) {
        std::perror("stand-sim: pseudo-terminal");
        return 1;
    }
    const char *name = ptsname(fd_);
    // Holding the slave open keeps the line up while the console closes and reopens it.
    keepSlave_ = open(name, O_RDWR | O_NOCTTY);
    if (keepSlave_ < 0 || !makeRaw(keepSlave_, false)) {
        std::perror("stand-sim: slave side");
        return 1;
    }
    std::printf("%s\n", name);
    return 0;
}

int Server::loadMemory()
{
    if (o_.memoryFile.empty())
        return 0;
    FILE *f = std::fopen(o_.memoryFile.c_str(), "rb");
    if (!f)
        return 0;
    Bytes data;
    std::uint8_t buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        data.insert(data.end(), buf, buf + n);
    std::fclose(f);
    if (model_.loadMemory(data))
        return 0;
    std::fprintf(stderr, "stand-sim: %s holds no settings memory of 1..%d packets\n", o_.memoryFile.c_str(),
                 StandModel::kMaxPackets);
    return 2;
}

// A device server takes one client at a time; the next waits for this one to go.
bool Server::acceptClient()
{
    fd_ = accept(listenFd_, nullptr, nullptr);
    if (fd_ < 0)
        return false;
    const int yes = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    std::fprintf(stderr, "stand-sim: client connected\n");
    out_.clear();
    model_.dropPartial();
    return true;
}

void Server::dropClient()
{
    std::fprintf(stderr, "stand-sim: client gone\n");
    close(fd_);
    fd_ = -1;
}

bool Server::readRequests(int timeoutMs, Clock::time_point &now)
{
    pollfd p{fd_, POLLIN, 0};
    const int r = poll(&p, 1, timeoutMs);
    now = Clock::now();
    if (r < 0 && errno != EINTR) {
        std::perror("stand-sim: poll");
        return false;
    }
    if (r > 0 && (p.revents & POLLIN)) {
        std::uint8_t buf[1024];
        const ssize_t n = read(fd_, buf, sizeof buf);
        if (n <= 0 && listenFd_ >= 0) {
            dropClient();
            return true;
        }
        if (n > 0) {
            lastByteIn_ = now;
            for (Exchange &e : model_.feed(Bytes(buf, buf + n)))
                queueReply(e, now);
        }
    } else if (r > 0 && (p.revents & (POLLHUP | POLLERR)) && listenFd_ >= 0) {
        dropClient();
    } else if (r > 0 && (p.revents & (POLLHUP | POLLERR))) {
        usleep(20000); // nobody on the other side; keep serving
    }
    return true;
}

void Server::queueReply(Exchange &e, Clock::time_point now)
{
    logFrame("in ", e.request);
    saveMemoryAfter(e);
    if (e.reply.empty()) {
        std::fprintf(stderr, "           (no answer)\n");
        return;
    }
    Outgoing g;
    g.start = std::max(now + std::chrono::milliseconds(2), (out_.empty() ? lastReplyEnd_ : now) + kMinGap);
    g.splitAt = o_.splitGapMs > 0 && o_.faults.hits(e.request[0]) ? e.reply.size() / 2 : 0;
    g.bytes = std::move(e.reply);
    out_.push_back(std::move(g));
}

// The last packet of a backup write taken: the memory goes to its file.
void Server::saveMemoryAfter(const Exchange &e)
{
    if (o_.memoryFile.empty() || e.request[0] != 0xAB || e.request[1] != e.request[2] || e.reply.size() != 4
        || e.reply[1] != 0x01)
        return;
    const Bytes mem = model_.memoryBytes();
    if (FILE *f = std::fopen(o_.memoryFile.c_str(), "wb")) {
        std::fwrite(mem.data(), 1, mem.size(), f);
        std::fclose(f);
        std::fprintf(stderr, "stand-sim: memory of %d packets written to %s\n", model_.packets, o_.memoryFile.c_str());
    }
}

void Server::sendDue(Clock::time_point now)
{
    while (!out_.empty()) {
        Outgoing &g = out_.front();
        if (now < g.start)
            break;
        std::size_t due = g.bytes.size();
        if (o_.byteMs > 0) {
            const auto elapsed = std::chrono::duration<double, std::milli>(now - g.start);
            due = std::min(g.bytes.size(), std::size_t(elapsed / byteTime_) + 1);
        }
        if (g.splitAt > 0 && !g.gapTaken && due > g.splitAt)
            due = g.splitAt;
        // A piece leaves once the gather time has passed since the last one (or since the
        // reply began), and with the reply's last byte.
        const bool gathering = o_.gatherMs > 0 && due < g.bytes.size()
                               && now - (g.sent == 0 ? g.start : g.lastPiece) < std::chrono::milliseconds(o_.gatherMs);
        if (due > g.sent && !gathering) {
            const ssize_t w = write(fd_, g.bytes.data() + g.sent, due - g.sent);
            if (w > 0)
                g.sent += std::size_t(w);
            g.lastPiece = now;
        }
        if (g.splitAt > 0 && !g.gapTaken && g.sent == g.splitAt) {
            g.gapTaken = true;
            g.start = now + std::chrono::milliseconds(o_.splitGapMs);
            logFrame("out", Bytes(g.bytes.begin(), g.bytes.begin() + long(g.sent)));
            std::fprintf(stderr, "           (gap of %d ms)\n", o_.splitGapMs);
            g.bytes.erase(g.bytes.begin(), g.bytes.begin() + long(g.sent));
            g.sent = 0;
            g.splitAt = 0;
            break;
        }
        if (g.sent < g.bytes.size())
            break;
        logFrame("out", g.bytes);
        lastReplyEnd_ = now;
        out_.pop_front();
        if (!out_.empty())
            out_.front().start = std::max(out_.front().start, now + kMinGap);
    }
}

bool Server::closeAfterEnough()
{
    if (o_.closeAfter <= 0 || model_.requestCount() < o_.closeAfter || !out_.empty())
        return false;
    std::fprintf(stderr, "stand-sim: closing the line after %d requests\n", model_.requestCount());
    // No reconnecting either: the listening socket goes first, or a client quick to reconnect
    // would find a connection waiting in its backlog.
    if (listenFd_ >= 0)
        close(listenFd_);
    close(fd_);
    if (keepSlave_ >= 0)
        close(keepSlave_);
    // Stay around a moment so the console sees a hang-up, not a vanished process.
    sleep(1);
    return true;
}

int Server::run()
{
    std::fprintf(stderr, "stand-sim: serving %d packets of settings memory\n", model_.packets);
    for (;;) {
        if (listenFd_ >= 0 && fd_ < 0 && !acceptClient())
            continue;
        const int timeoutMs = !out_.empty() ? 1 : model_.hasPartial() ? 50 : 200;
        Clock::time_point now;
        if (!readRequests(timeoutMs, now))
            return 1;
        if (fd_ < 0)
            continue;
        if (model_.hasPartial() && now - lastByteIn_ > std::chrono::milliseconds(200)) {
            std::fprintf(stderr, "           (partial request dropped)\n");
            model_.dropPartial();
        }
        sendDue(now);
        if (closeAfterEnough())
            return 0;
    }
}

} // namespace

int main(int argc, char **argv)
{
    Options o;
    if (!parse(argc, argv, o)) {
        usage();
        return 2;
    }
    // A client that goes away mid-reply is noticed at the next read, not by a signal.
    std::signal(SIGPIPE, SIG_IGN);
    Server server(o);
    if (const int status = server.openLine())
        return status;
    if (const int status = server.loadMemory())
        return status;
    std::fflush(stdout);
    return server.run();
}
