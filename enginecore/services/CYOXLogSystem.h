#pragma once
// CYOXLogSystem: the three log channels of the process, 0 "Debug", 1 "Warn", 2 "Error",
// each writing to the file that section "Log" of the start-up table names. Entries are
// "YYYY-MM-DD hh:mm:ss text\r\n" in UTC, gathered in a 10240-byte buffer per channel. A
// channel is written when its buffer would fill, and after an entry when 2 ms or more
// have passed since it was last written; FlushAll writes all three. A channel's file is
// created ("wb") at its first write, so each run starts a new file. Entries also go to
// DebugTrace. Thread-safe.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "services/IFileSystem.h"

class CYOXLogSystem {
public:
    static constexpr int kChannels = 3;
    static constexpr size_t kBufferSize = 10240;
    static constexpr uint64_t kWriteInterval = 2;  // ms
    static constexpr const char* kChannelKeys[kChannels] = {"Debug", "Warn", "Error"};

    // Opens a channel's file for writing; the default uses the current engine context's
    // file system (Open(name, "wb")).
    using Opener = std::function<YOXFilePtr(const std::string& name)>;
    // Monotonic milliseconds; the default is steady_clock.
    using Clock = std::function<uint64_t()>;
    // Seconds since the epoch for the entries' time stamps; the default is the system clock.
    using WallClock = std::function<int64_t()>;

    // names: the file of each channel ("" writes nothing).
    explicit CYOXLogSystem(std::array<std::string, kChannels> names, Opener opener = {},
                           Clock clock = {}, WallClock wallClock = {});
    // Writes what is left to the files already open.
    ~CYOXLogSystem();
    CYOXLogSystem(const CYOXLogSystem&) = delete;
    CYOXLogSystem& operator=(const CYOXLogSystem&) = delete;

    // The process's log, created on first use with the file names of section "Log" of the
    // current context's start-up table.
    static CYOXLogSystem& Instance();
    // Replaces the process's log (null: the next Instance() creates a new one); returns
    // the previous one. For hosts that restart the engine, and for tests.
    static std::unique_ptr<CYOXLogSystem> SetInstance(std::unique_ptr<CYOXLogSystem> log);

    // Appends an entry to channel level; a level outside 0..2, or a channel without a
    // file name, writes nothing.
    void XLog(int level, std::string_view text);
    void FlushAll();

    const std::string& GetFileName(int level) const { return m_channels[level].name; }
    size_t GetBuffered(int level) const;

    // The entry text for a time stamp (seconds since the epoch, UTC).
    static std::string FormatEntry(int64_t seconds, std::string_view text);

private:
    struct Channel {
        std::string name;
        std::string buffer;
        YOXFilePtr file;
        uint64_t lastWrite = 0;
        bool written = false;
    };
    void WriteChannel(Channel& channel, std::string_view extra = {});
    void FlushLocked();

    std::array<Channel, kChannels> m_channels;
    Opener m_opener;
    Clock m_clock;
    WallClock m_wallClock;
    bool m_bClosing = false;  // no new files during destruction
    mutable std::mutex m_mutex;
};
