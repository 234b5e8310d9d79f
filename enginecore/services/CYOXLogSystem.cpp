/*
 * Buffers log entries per channel and writes them to files opened on first use through an
 * injectable opener, with injectable monotonic and wall clocks. XLog stamps an entry and appends
 * it to its channel's buffer under m_mutex. It calls WriteChannel when the buffer would fill or
 * the write interval has passed; FlushAll and the destructor write whatever remains. The
 * process-wide instance lives in g_instance behind its own mutex, separate from each log's
 * m_mutex, and SetInstance can swap it.
 */
#include "services/CYOXLogSystem.h"

#include <chrono>
#include <ctime>

#include "common/CYOXContext.h"
#include "services/CFileSystem.h"
#include "services/CYOXStartupCfg.h"
#include "services/DebugTrace.h"

namespace {

std::mutex g_instanceMutex;
std::unique_ptr<CYOXLogSystem> g_instance;

// Without a current context no file opens, so WriteChannel drops that write's entries and tries
// again at the next write.
YOXFilePtr OpenWithCurrentContext(const std::string& name) {
    CYOXContext* context = CYOXContext::GetCurrent();
    if (!context) return nullptr;
    return context->GetFileSystem().Open(name, "wb");
}

uint64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t WallSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

// Empty function arguments fall back to the file-system opener and the steady and system clocks.
CYOXLogSystem::CYOXLogSystem(std::array<std::string, kChannels> names, Opener opener, Clock clock,
                             WallClock wallClock)
    : m_opener(opener ? std::move(opener) : OpenWithCurrentContext),
      m_clock(clock ? std::move(clock) : SteadyMs),
      m_wallClock(wallClock ? std::move(wallClock) : WallSeconds) {
    for (int i = 0; i < kChannels; ++i) {
        m_channels[i].name = std::move(names[i]);
        m_channels[i].buffer.reserve(kBufferSize);
    }
}

CYOXLogSystem::~CYOXLogSystem() {
    std::lock_guard lock(m_mutex);
    // Set first so that WriteChannel opens no new file: channels that never opened one lose their
    // buffered entries here.
    m_bClosing = true;
    FlushLocked();
}

CYOXLogSystem& CYOXLogSystem::Instance() {
    std::lock_guard lock(g_instanceMutex);
    if (!g_instance) {
        std::array<std::string, kChannels> names;
        // Without a current context every name stays empty, and the instance created here writes
        // nothing until it is replaced.
        if (CYOXContext* context = CYOXContext::GetCurrent()) {
            const CYOXStartupCfg& startup = context->GetStartupCfg();
            for (int i = 0; i < kChannels; ++i)
                names[i] = startup.Get("Log", kChannelKeys[i]);
        }
        g_instance = std::make_unique<CYOXLogSystem>(std::move(names));
    }
    return *g_instance;
}

std::unique_ptr<CYOXLogSystem> CYOXLogSystem::SetInstance(std::unique_ptr<CYOXLogSystem> log) {
    std::lock_guard lock(g_instanceMutex);
    std::swap(g_instance, log);
    return log;
}

std::string CYOXLogSystem::FormatEntry(int64_t seconds, std::string_view text) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    // gmtime_r converts to UTC; for 0 seconds the stamp is 1970-01-01 00:00:00 followed by a
    // space.
    gmtime_r(&t, &utc);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    std::string entry = stamp;
    entry.append(text);
    entry += "\r\n";
    return entry;
}

void CYOXLogSystem::XLog(int level, std::string_view text) {
    if (level < 0 || level >= kChannels) return;
    const std::string entry = FormatEntry(m_wallClock(), text);
    {
        std::lock_guard lock(m_mutex);
        Channel& channel = m_channels[level];
        if (channel.name.empty()) return;
        // Example: with 10000 bytes buffered, a 300-byte entry gives 10300 >= 10240, so the buffer
        // is written first and the entry starts the emptied buffer.
        if (channel.buffer.size() + entry.size() >= kBufferSize) {
            WriteChannel(channel);
            // An entry too long for the buffer goes straight to the file.
            if (entry.size() >= kBufferSize) {
                WriteChannel(channel, entry);
                DebugTraceText(entry);
                return;
            }
        }
        channel.buffer += entry;
        // The first entry of a channel is written at once, which also creates its file; later ones
        // wait until kWriteInterval ms have passed since the last write.
        if (!channel.written || m_clock() - channel.lastWrite >= kWriteInterval)
            WriteChannel(channel);
    }
    // Traced after the lock is released, except for an oversized entry, which is traced while the
    // lock is still held.
    DebugTraceText(entry);
}

void CYOXLogSystem::FlushAll() {
    std::lock_guard lock(m_mutex);
    FlushLocked();
}

void CYOXLogSystem::FlushLocked() {
    for (Channel& channel : m_channels)
        if (!channel.buffer.empty()) WriteChannel(channel);
}

size_t CYOXLogSystem::GetBuffered(int level) const {
    std::lock_guard lock(m_mutex);
    return level >= 0 && level < kChannels ? m_channels[level].buffer.size() : 0;
}

void CYOXLogSystem::WriteChannel(Channel& channel, std::string_view extra) {
    // A file that cannot be created drops the entries of this write; the next write
    // tries again.
    if (!channel.file && !m_bClosing && !channel.name.empty())
        channel.file = m_opener(channel.name);
    if (channel.file) {
        if (!channel.buffer.empty())
            channel.file->Write(channel.buffer.data(), static_cast<int>(channel.buffer.size()));
        if (!extra.empty()) channel.file->Write(extra.data(), static_cast<int>(extra.size()));
        // A seek hands buffered bytes to the system, so the file is readable at once.
        channel.file->Seek(0, YOX_SEEK_CUR);
    }
    channel.buffer.clear();
    channel.lastWrite = m_clock();
    channel.written = true;
}
