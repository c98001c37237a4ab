// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "core/link/frames.h"
#include "core/link/linkengine.h"

namespace stand::test {

// Link events as the link reports them, for tables of expected events.
inline LinkEvent answered(frames::Family family)
{
    LinkEvent e{LinkEvent::Kind::Answered};
    e.family = family;
    return e;
}

inline LinkEvent statusCode(std::uint8_t code)
{
    LinkEvent e{LinkEvent::Kind::StatusCode};
    e.code = code;
    return e;
}

} // namespace stand::test
