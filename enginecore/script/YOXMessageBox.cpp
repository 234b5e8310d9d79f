/*
 * Routes message boxes to one process-wide sink function kept behind a mutex. Without a sink, the
 * box is written to the debug output as one line. Both the sink and the mutex are function-local
 * statics, so they are created on first use.
 */
#include "script/YOXMessageBox.h"

#include <mutex>
#include <string>
#include <utility>

#include "common/YOXDebug.h"

namespace yox {
namespace {

std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

MessageBoxSink& CurrentSink() {
    static MessageBoxSink sink;
    return sink;
}

}  // namespace

void ShowMessageBox(std::string_view title, std::string_view text) {
    // The sink is copied under the lock and called after the lock is released, so a sink can call
    // SetMessageBoxSink without deadlocking on the non-recursive mutex.
    MessageBoxSink sink;
    {
        std::lock_guard lock(SinkMutex());
        sink = CurrentSink();
    }
    if (sink) {
        sink(title, text);
        return;
    }
    std::string line;
    line.reserve(title.size() + text.size() + 4);
    // With title "Debug" and text "x" the line reads "[Debug] x" followed by a newline; the
    // reserve of 4 covers the brackets, the space and the newline.
    line.append("[").append(title).append("] ").append(text).append("\n");
    DebugOutput(line);
}

MessageBoxSink SetMessageBoxSink(MessageBoxSink sink) {
    std::lock_guard lock(SinkMutex());
    MessageBoxSink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

}  // namespace yox
