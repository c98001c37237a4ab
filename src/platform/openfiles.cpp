// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "platform/openfiles.h"

#include "platform/tcptransport.h"

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace stand {

std::optional<qint64> raiseOpenFileLimit()
{
#ifdef Q_OS_UNIX
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return std::nullopt;
    if (limit.rlim_cur != limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    if (limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    return qint64(limit.rlim_cur);
#else
    return std::nullopt;
#endif
}

int filesPerPort(const QString &device)
{
    return isNetworkDevice(device) ? 1 : 2;
}

} // namespace stand
