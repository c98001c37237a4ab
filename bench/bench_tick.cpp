// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
// Idle and busy tick cost, for the "cheap when idle" target. Run: build/bin/bench_tick
#include "core/link/linkengine.h"
#include "core/text/eventtexts.h"

#include <chrono>
#include <cstdio>

int main()
{
    stand::Catalogue catalogue(stand::Language::English);
    stand::LinkEngine engine;
    // The status line's text is looked up as the console does.
    QString status;
    engine.addListener([&](const stand::LinkEvent &e) {
        if (const auto text = stand::statusTextOf(e))
            status = catalogue(*text);
    });
    constexpr int kTicks = 10'000'000;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kTicks; ++i)
        engine.tick();
    const auto idle = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / kTicks;

    const QByteArray reply = QByteArray::fromHex("5A0005A5");
    const auto t1 = std::chrono::steady_clock::now();
    constexpr int kReplies = 1'000'000;
    for (int i = 0; i < kReplies; ++i) {
        engine.onReceived(reply);
        engine.tick();
        engine.tick();
    }
    const auto decode = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t1).count() / kReplies;
    std::printf("idle tick: %.1f ns, receive + decode of a status reply: %.1f ns (budget: 20 ms a tick)\n", idle, decode);
    return 0;
}
