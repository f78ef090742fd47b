#pragma once

#include "countdown/ticker.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

// The command a benchmark's ticker handed over, and when. The benchmarks never reach the real
// shutdown: their tickers get a runner that only records.
struct recorded_call {
    std::mutex mutex;
    std::optional<std::chrono::steady_clock::time_point> at;
    std::u16string command;
};

// Records the command and ends the event loop: the benchmark is done once the count has run out.
inline command_runner recording_runner(const std::shared_ptr<recorded_call> &call)
{
    return [call](const std::u16string &command) {
        const auto now = std::chrono::steady_clock::now();
        {
            const std::lock_guard lock(call->mutex);
            call->at = now;
            call->command = command;
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        return 0;
    };
}
