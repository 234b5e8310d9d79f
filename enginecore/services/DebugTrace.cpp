/*
 * Sends developer trace lines to yox::DebugOutput, gated by the store's "IsDebuging" flag. A
 * setter installs a function that yields the current store. DebugEnabled asks that store on each
 * trace until the flag entry exists, then keeps the answer in an atomic until ResetDebugTrace
 * marks it unread again.
 */
#include "services/DebugTrace.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include "common/YOXDebug.h"
#include "services/IYOXCoreCfg.h"

namespace {

// -1: not read yet, 0: off, 1: on.
std::atomic<int> g_debugState{-1};

std::mutex& SourceMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<IYOXCoreCfg*()>& Source() {
    static std::function<IYOXCoreCfg*()> source;
    return source;
}

bool DebugEnabled() {
    // Fast path once the answer is kept.
    int state = g_debugState.load();
    if (state >= 0) return state == 1;
    std::function<IYOXCoreCfg*()> source;
    {
        std::lock_guard lock(SourceMutex());
        // The function is copied under the lock and called after it, so the lock is not held while
        // the source runs.
        source = Source();
    }
    IYOXCoreCfg* cfg = source ? source() : nullptr;
    // Only an existing entry is read: asking the getter would create one.
    if (!cfg || cfg->Ref("IsDebuging") < 0) return false;
    state = cfg->GetBool("IsDebuging", nullptr, nullptr, false) ? 1 : 0;
    int expected = -1;
    // When two threads read the flag at once, the first answer stored wins and both return it.
    g_debugState.compare_exchange_strong(expected, state);
    return g_debugState.load() == 1;
}

void WriteLine(std::string text) {
    text += '\n';
    yox::DebugOutput(text);
}

}  // namespace

void DebugTrace(const char* format, ...) {
    if (!format || !DebugEnabled()) return;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // This first pass only measures; va_copy is needed because it consumes the argument list. A
    // format error (negative length) or an empty result writes an empty line.
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        // One extra byte for the terminator vsnprintf writes, dropped again below.
        text.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<size_t>(length));
    }
    va_end(args);
    WriteLine(std::move(text));
}

void DebugTraceText(std::string_view text) {
    if (!DebugEnabled()) return;
    WriteLine(std::string(text));
}

void SetDebugTraceCfgSource(std::function<IYOXCoreCfg*()> source) {
    std::lock_guard lock(SourceMutex());
    Source() = std::move(source);
}

void ResetDebugTrace() {
    g_debugState.store(-1);
}
