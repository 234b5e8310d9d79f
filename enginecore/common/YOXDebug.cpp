/*
 * Sends debug text to a replaceable sink, or to stderr when no sink is set. The sink is swapped
 * under a mutex.
 */
#include "common/YOXDebug.h"

#include <cstdio>
#include <mutex>

namespace yox {
namespace {

std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

DebugSink& CurrentSink() {
    static DebugSink sink;
    return sink;
}

}  // namespace

void DebugOutput(std::string_view text) {
    // The sink is copied under the lock and called outside it, so a sink may call SetDebugSink or
    // DebugOutput without deadlock.
    DebugSink sink;
    {
        std::lock_guard lock(SinkMutex());
        sink = CurrentSink();
    }
    if (sink) {
        sink(text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stderr);
}

DebugSink SetDebugSink(DebugSink sink) {
    std::lock_guard lock(SinkMutex());
    DebugSink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

}  // namespace yox
