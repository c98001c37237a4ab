// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include <QFile>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace stand::test {

// While a read runs, opens the write end of every FIFO some reader waits on, so that a read
// that should never have opened one ends at once instead of hanging the test; says whether it
// had to.
class FifoWatchdog
{
public:
    explicit FifoWatchdog(const QStringList &fifos)
        : thread_([this, fifos] {
              while (!done_) {
                  for (const QString &fifo : fifos) {
                      // Only a FIFO: opening a regular file or a device proves nothing.
                      struct stat st{};
                      if (::lstat(QFile::encodeName(fifo).constData(), &st) != 0 || !S_ISFIFO(st.st_mode))
                          continue;
                      const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
                      if (fd >= 0) {
                          opened_ = true;
                          ::close(fd);
                      }
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          })
    {
    }
    ~FifoWatchdog()
    {
        done_ = true;
        thread_.join();
    }
    bool fifoWasOpened() const { return opened_; }

private:
    std::atomic<bool> done_{false}, opened_{false};
    std::thread thread_;
};

} // namespace stand::test
