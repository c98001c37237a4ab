// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
// stand-sim: the stand's controller on a pseudo-terminal, a real serial device or a TCP port (as
// a serial device server offers it), or many stands each on a TCP port of its own, for the
// console's tests, demos and benchmarks. Prints the device path or tcp:// addresses first, logs
// every frame to stderr.
#include "standline.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

using namespace standsim;

namespace {

struct Options
{
    std::string device;
    int stands = 0;      // TCP: stands served, each on a port of its own (0: not over TCP)
    int firstPort = -1;  // ... from this port on; 0 picks a free port for each
    bool manyStands = false; // --tcp-stands rather than --tcp
    std::string listenAddress = "127.0.0.1";
    std::string memoryFile;
    LineOptions line;
};

void usage()
{
    std::fprintf(stderr,
                 "usage: stand-sim [--device PATH | --tcp PORT | --tcp-stands N FIRST_PORT]\n"
                 "                 [--listen ADDRESS] [--packets N] [--baud 9600|0]\n"
                 "                 [--silent A5,A7,...] [--drop-every K] [--bad-checksum]\n"
                 "                 [--garbage N] [--split-gap MS] [--close-after K] [--gather MS]\n"
                 "                 [--corrupt-packet P] [--memory FILE] [--fault-families A7,AA,...]\n"
                 "                 [--refuse-writes] [--extra-byte] [--change-total P:N]\n"
                 "                 [--answer-slot S] [--wrong-end]\n"
                 "Without --device it serves a new pseudo-terminal and prints its path first.\n"
                 "--tcp PORT: serves one TCP client at a time on PORT (0: any free port) of\n"
                 "ADDRESS (127.0.0.1 unless given), like a serial device server; prints\n"
                 "tcp://ADDRESS:PORT first.\n"
                 "--tcp-stands N FIRST_PORT: N stands, each with its own memory and its own\n"
                 "paced line, on ports FIRST_PORT..FIRST_PORT+N-1 (0: any free port for each),\n"
                 "one client at a time on each; prints each stand's tcp://ADDRESS:PORT on a line\n"
                 "of its own, in that order. The other options apply to each stand.\n"
                 "--gather MS: a paced reply leaves in pieces, what the line has delivered\n"
                 "over MS milliseconds at a time, as a device server passes the line on.\n"
                 "--memory FILE: the settings memory is read from FILE (a backup file) when it\n"
                 "exists, and written to it whenever a backup write completes. With\n"
                 "--tcp-stands, {n} in FILE is the stand's place (1..N) and {port} its port.\n"
                 "--corrupt-packet P: backup packet P is read with a wrong sum.\n"
                 "--refuse-writes: code, power and serial number writes are answered \"refused\".\n"
                 "--extra-byte: every reply ends with one byte too many.\n"
                 "--change-total P:N: backup packets P and later give N as the packet total.\n"
                 "--answer-slot S: every code read is answered with slot S's code, naming S.\n"
                 "--wrong-end: every reply ends with 00 instead of its end byte.\n"
                 "--fault-families: the faults hit only requests of these start bytes.\n");
}

// The options that take a value; false for one it does not know.
bool parseValue(const std::string &a, const char *v, Options &o)
{
    Faults &f = o.line.faults;
    if (a == "--device") o.device = v;
    else if (a == "--tcp") {
        o.stands = 1;
        o.firstPort = std::atoi(v);
    }
    else if (a == "--listen") o.listenAddress = v;
    else if (a == "--packets") o.line.packets = std::atoi(v);
    else if (a == "--baud") o.line.byteMs = std::atoi(v) > 0 ? 10000.0 / std::atoi(v) : 0.0;
    else if (a == "--drop-every") f.dropEvery = std::atoi(v);
    else if (a == "--garbage") f.garbageBytes = std::atoi(v);
    else if (a == "--split-gap") o.line.splitGapMs = std::atoi(v);
    else if (a == "--gather") o.line.gatherMs = std::atoi(v);
    else if (a == "--close-after") o.line.closeAfter = std::atoi(v);
    else if (a == "--corrupt-packet") f.corruptPacket = std::atoi(v);
    else if (a == "--memory") o.memoryFile = v;
    else if (a == "--answer-slot") f.answerSlot = std::atoi(v);
    else if (a == "--change-total") {
        const std::string at = v;
        const std::size_t colon = at.find(':');
        if (colon == std::string::npos)
            return false;
        f.totalChangesAt = std::atoi(at.substr(0, colon).c_str());
        f.changedTotal = std::atoi(at.substr(colon + 1).c_str());
    } else if (a == "--silent" || a == "--fault-families") {
        std::set<std::uint8_t> &set = a == "--silent" ? f.silentFamilies : f.faultFamilies;
        const std::string list = v;
        for (std::size_t p = 0; p < list.size(); p += 3)
            set.insert(std::uint8_t(std::strtoul(list.substr(p, 2).c_str(), nullptr, 16)));
    } else
        return false;
    return true;
}

bool checkOptions(const Options &o)
{
    const int lastPort = o.firstPort + (o.firstPort > 0 ? o.stands - 1 : 0);
    if (o.stands > 0 && (o.firstPort < 0 || lastPort > 65535 || !o.device.empty())) {
        std::fprintf(stderr, "--tcp and --tcp-stands take ports 0..65535 and go without --device\n");
        return false;
    }
    if (o.manyStands && (o.stands < 1 || o.stands > 10000)) {
        std::fprintf(stderr, "--tcp-stands serves 1..10000 stands\n");
        return false;
    }
    if (o.manyStands && o.stands > 1 && !o.memoryFile.empty() && o.memoryFile.find("{n}") == std::string::npos
        && o.memoryFile.find("{port}") == std::string::npos) {
        std::fprintf(stderr, "--memory needs {n} or {port} with --tcp-stands: a file for each stand\n");
        return false;
    }
    if (o.line.packets < 1 || o.line.packets > StandModel::kMaxPackets) {
        std::fprintf(stderr, "--packets must be 1..%d\n", StandModel::kMaxPackets);
        return false;
    }
    return true;
}

bool parse(int argc, char **argv, Options &o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char * { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--bad-checksum" || a == "--refuse-writes" || a == "--extra-byte" || a == "--wrong-end") {
            Faults &f = o.line.faults;
            (a == "--bad-checksum"    ? f.badChecksum
             : a == "--refuse-writes" ? f.refuseWrites
             : a == "--extra-byte"    ? f.extraByte
                                      : f.wrongEnd) = true;
            continue;
        }
        if (a == "--help" || a == "-h")
            return false;
        const char *v = value();
        if (!v)
            return false;
        if (a == "--tcp-stands") {
            const char *first = value();
            if (!first)
                return false;
            o.stands = std::atoi(v);
            o.firstPort = std::atoi(first);
            o.manyStands = true;
        } else if (!parseValue(a, v, o))
            return false;
    }
    return checkOptions(o);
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

// A stand's memory file: {n} is its place (1 for the first), {port} its TCP port.
std::string memoryFileOf(std::string pattern, int n, int port)
{
    for (const auto &[key, value] : {std::pair<std::string, std::string>{"{n}", std::to_string(n)},
                                     std::pair<std::string, std::string>{"{port}", std::to_string(port)}})
        for (std::size_t at; (at = pattern.find(key)) != std::string::npos;)
            pattern.replace(at, key.size(), value);
    return pattern;
}

// The simulator's stands (one, or with --tcp-stands many) and the loop that serves them all.
class Server
{
public:
    explicit Server(const Options &o) : o_(o) {}

    // Opens the lines and says where they are on standard output; nonzero: the exit status.
    int openLines();
    // Takes each stand's memory from its file when it has one; nonzero: the exit status.
    int loadMemories();
    // Serves until every line has closed for good; returns the exit status.
    int run();

private:
    int openDevice();
    int openPseudoTerminal();
    int openListeners();
    // A listening socket on `port` (0: any free one); -1 when it cannot be had.
    int listenOn(int port, int &boundPort);
    bool roomForDescriptors(int stands);

    const Options &o_;
    std::vector<std::unique_ptr<StandLine>> stands_;
};

int Server::openLines()
{
    if (o_.stands > 0)
        return openListeners();
    if (o_.device.empty())
        return openPseudoTerminal();
    return openDevice();
}

int Server::openDevice()
{
    const int fd = open(o_.device.c_str(), O_RDWR | O_NOCTTY);
    if (fd < 0 || !makeRaw(fd, true)) {
        std::perror(("stand-sim: " + o_.device).c_str());
        return 1;
    }
    stands_.push_back(std::make_unique<StandLine>(o_.line, o_.memoryFile, ""));
    stands_.back()->serveLine(fd);
    std::printf("%s\n", o_.device.c_str());
    return 0;
}

int Server::openPseudoTerminal()
{
    const int fd = posix_openpt(O_RDWR | O_NOCTTY);
    if (fd < 0 || grantpt(fd) != 0 || unlockpt(fd) != 0) {
        std::perror("stand-sim: pseudo-terminal");
        return 1;
    }
    const char *name = ptsname(fd);
    // Holding the slave open keeps the line up while the console closes and reopens it.
    const int keepSlave = open(name, O_RDWR | O_NOCTTY);
    if (keepSlave < 0 || !makeRaw(keepSlave, false)) {
        std::perror("stand-sim: slave side");
        return 1;
    }
    stands_.push_back(std::make_unique<StandLine>(o_.line, o_.memoryFile, ""));
    stands_.back()->serveLine(fd, keepSlave);
    std::printf("%s\n", name);
    return 0;
}

// One listening socket per stand, each address on a line of its own, in the stands' order.
int Server::openListeners()
{
    in_addr address{};
    if (inet_pton(AF_INET, o_.listenAddress.c_str(), &address) != 1) {
        std::fprintf(stderr, "stand-sim: %s is no IPv4 address\n", o_.listenAddress.c_str());
        return 2;
    }
    if (!roomForDescriptors(o_.stands))
        return 1;
    const bool many = o_.manyStands;
    for (int i = 0; i < o_.stands; ++i) {
        int port = 0;
        const int fd = listenOn(o_.firstPort == 0 ? 0 : o_.firstPort + i, port);
        if (fd < 0)
            return 1;
        const std::string memory = many ? memoryFileOf(o_.memoryFile, i + 1, port) : o_.memoryFile;
        stands_.push_back(std::make_unique<StandLine>(o_.line, memory, many ? std::to_string(port) : ""));
        stands_.back()->serveClients(fd);
        std::printf("tcp://%s:%d\n", o_.listenAddress.c_str(), port);
    }
    return 0;
}

int Server::listenOn(int port, int &boundPort)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(std::uint16_t(port));
    inet_pton(AF_INET, o_.listenAddress.c_str(), &addr.sin_addr);
    socklen_t len = sizeof addr;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || ::listen(fd, 4) != 0
        || getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
        std::perror(("stand-sim: listen on port " + std::to_string(port)).c_str());
        return -1;
    }
    boundPort = ntohs(addr.sin_port);
    return fd;
}

// Each stand holds a listening socket and a client's; the soft limit goes as high as allowed.
bool Server::roomForDescriptors(int stands)
{
    constexpr rlim_t kOwn = 16;
    const rlim_t needed = 2 * rlim_t(stands) + kOwn;
    rlimit l{};
    if (getrlimit(RLIMIT_NOFILE, &l) != 0 || l.rlim_cur >= needed)
        return true;
    l.rlim_cur = std::min(l.rlim_max, std::max(needed, l.rlim_cur));
    setrlimit(RLIMIT_NOFILE, &l);
    if (l.rlim_cur >= needed)
        return true;
    std::fprintf(stderr, "stand-sim: %d stands need %llu open files, the limit is %llu\n", stands,
                 static_cast<unsigned long long>(needed), static_cast<unsigned long long>(l.rlim_cur));
    return false;
}

int Server::loadMemories()
{
    for (const auto &stand : stands_)
        if (!stand->loadMemory()) {
            std::fprintf(stderr, "stand-sim: %s holds no settings memory of 1..%d packets\n",
                         stand->memoryFile().c_str(), StandModel::kMaxPackets);
            return 2;
        }
    return 0;
}

int Server::run()
{
    std::fprintf(stderr, "stand-sim: serving %d packets of settings memory\n", stands_.front()->packets());
    std::vector<pollfd> fds(stands_.size());
    for (;;) {
        int timeoutMs = 200;
        bool open = false;
        for (std::size_t i = 0; i < stands_.size(); ++i) {
            fds[i] = pollfd{stands_[i]->pollFd(), POLLIN, 0};
            open = open || fds[i].fd >= 0;
            if (fds[i].fd >= 0)
                timeoutMs = std::min(timeoutMs, stands_[i]->timeoutMs());
        }
        if (!open) {
            // Stay around a moment so the console sees a hang-up, not a vanished process.
            sleep(1);
            return 0;
        }
        if (poll(fds.data(), fds.size(), timeoutMs) < 0 && errno != EINTR) {
            std::perror("stand-sim: poll");
            return 1;
        }
        const Clock::time_point now = Clock::now();
        bool nobodyThere = false;
        for (std::size_t i = 0; i < stands_.size(); ++i)
            if (fds[i].fd >= 0 && !stands_[i]->serve(fds[i].revents, now))
                nobodyThere = true;
        if (nobodyThere)
            usleep(20000); // a pseudo-terminal's free side is closed; keep serving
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
    if (const int status = server.openLines())
        return status;
    if (const int status = server.loadMemories())
        return status;
    std::fflush(stdout);
    return server.run();
}
