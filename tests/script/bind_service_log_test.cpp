// CYOXLogSystem: channel files from section "Log", entry format, buffering and flushing,
// and the script functions CYOXLogSystem:XLog / FlushAll.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "script/bind_service_helpers.h"
#include "services/CDiskFile.h"
#include "services/CYOXLogSystem.h"
#include "services/CYOXStartupCfg.h"

namespace {

namespace fs = std::filesystem;
using svctest::ServiceFixture;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Installs a log for the test and restores the process's log afterwards.
class ScriptLog : public ServiceFixture {
protected:
    void TearDown() override {
        CYOXLogSystem::SetInstance(nullptr);
        ServiceFixture::TearDown();
    }

    // A log whose files are root/<name>, with a hand-driven clock and time stamps at 0
    // (1970-01-01 00:00:00) plus the wall offset.
    std::unique_ptr<CYOXLogSystem> MakeLog(std::array<std::string, 3> names) {
        const fs::path dir = root;
        return std::make_unique<CYOXLogSystem>(
            std::move(names),
            [dir](const std::string& name) -> YOXFilePtr {
                return CDiskFile::Open((dir / name).string(), "wb");
            },
            [this] { return now; }, [this] { return wall; });
    }

    uint64_t now = 1000;
    int64_t wall = 0;
};

TEST_F(ScriptLog, EntryFormatIsUtcStampAndCrLf) {
    EXPECT_EQ(CYOXLogSystem::FormatEntry(0, "start"), "1970-01-01 00:00:00 start\r\n");
    EXPECT_EQ(CYOXLogSystem::FormatEntry(1700000000, "x"), "2023-11-14 22:13:20 x\r\n");
    EXPECT_EQ(CYOXLogSystem::FormatEntry(951782400, ""), "2000-02-29 00:00:00 \r\n");
}

TEST_F(ScriptLog, ChannelsWriteTheirOwnFiles) {
    auto log = MakeLog({"debug.log", "warn.log", ""});
    log->XLog(0, "first debug");
    log->XLog(1, "a warning");
    log->XLog(2, "no file for errors");
    log->XLog(3, "no channel");
    log->XLog(-1, "no channel");
    // The first entry of a channel is written at once.
    EXPECT_EQ(ReadAll(root / "debug.log"), "1970-01-01 00:00:00 first debug\r\n");
    EXPECT_EQ(ReadAll(root / "warn.log"), "1970-01-01 00:00:00 a warning\r\n");
    EXPECT_EQ(log->GetBuffered(2), 0u);
    int files = 0;
    for (const auto& e : fs::directory_iterator(root))
        files += e.is_regular_file();
    EXPECT_EQ(files, 2);
}

TEST_F(ScriptLog, EntriesWaitTwoMillisecondsOrAFlush) {
    auto log = MakeLog({"d.log", "", ""});
    log->XLog(0, "one");
    wall = 61;
    log->XLog(0, "two");  // same millisecond: buffered
    now += 1;
    log->XLog(0, "three");  // 1 ms later: still buffered
    EXPECT_EQ(ReadAll(root / "d.log"), "1970-01-01 00:00:00 one\r\n");
    EXPECT_GT(log->GetBuffered(0), 0u);
    now += 1;
    log->XLog(0, "four");  // 2 ms after the last write: all written
    EXPECT_EQ(ReadAll(root / "d.log"),
              "1970-01-01 00:00:00 one\r\n1970-01-01 00:01:01 two\r\n"
              "1970-01-01 00:01:01 three\r\n1970-01-01 00:01:01 four\r\n");
    log->XLog(0, "five");
    EXPECT_EQ(log->GetBuffered(0), 26u);
    log->FlushAll();
    EXPECT_EQ(log->GetBuffered(0), 0u);
    EXPECT_NE(ReadAll(root / "d.log").find("00:01:01 five\r\n"), std::string::npos);
}

TEST_F(ScriptLog, FullBufferIsWrittenFirst) {
    auto log = MakeLog({"big.log", "", ""});
    log->XLog(0, "start");              // 27 bytes, written at once
    const std::string text(1000, 'x');  // 1022-byte entries
    for (int i = 0; i < 9; ++i)
        log->XLog(0, text);
    EXPECT_EQ(log->GetBuffered(0), 9u * 1022);
    EXPECT_EQ(fs::file_size(root / "big.log"), 27u);
    log->XLog(0, std::string(1019, 'z'));  // 9198 + 1041 = 10239: still fits
    EXPECT_EQ(log->GetBuffered(0), 9u * 1022 + 1041);
    log->FlushAll();
    for (int i = 0; i < 9; ++i)
        log->XLog(0, text);
    log->XLog(0, std::string(1020, 'z'));  // 9198 + 1042 = 10240: the buffer goes out first
    EXPECT_EQ(fs::file_size(root / "big.log"), 27u + 9 * 1022 + 1041 + 9 * 1022);
    EXPECT_EQ(log->GetBuffered(0), 1042u);
    // An entry larger than the buffer is written whole, after what was buffered.
    log->XLog(0, std::string(20000, 'y'));
    EXPECT_EQ(log->GetBuffered(0), 0u);
    EXPECT_EQ(fs::file_size(root / "big.log"), 27u + 18 * 1022 + 1041 + 1042 + 20022);
    const std::string bytes = ReadAll(root / "big.log");
    EXPECT_EQ(bytes.substr(bytes.size() - 3), "y\r\n");
}

TEST_F(ScriptLog, ScriptsLogThroughTheProcessLog) {
    CYOXLogSystem::SetInstance(MakeLog({"", "w.log", "e.log"}));
    ASSERT_TRUE(Try("CYOXLogSystem:XLog(2, 'from lua') CYOXLogSystem:XLog(2, 'second') "
                    "CYOXLogSystem:XLog(1, 'warned') CYOXLogSystem:FlushAll()")
                    .ok);
    EXPECT_EQ(ReadAll(root / "e.log"),
              "1970-01-01 00:00:00 from lua\r\n1970-01-01 00:00:00 second\r\n");
    EXPECT_EQ(ReadAll(root / "w.log"), "1970-01-01 00:00:00 warned\r\n");
    EXPECT_FALSE(Try("CYOXLogSystem:XLog('two', 'x')").ok);
    EXPECT_FALSE(Try("CYOXLogSystem:XLog(0)").ok);
}

// The process's log takes its file names from section "Log" of the start-up table and
// creates them through the engine's file system (under the resource root).
TEST_F(ScriptLog, FileNamesComeFromTheStartupTable) {
    context->GetStartupCfg().Set("Log", "Debug", "run_debug.log");
    context->GetStartupCfg().Set("Log", "Error", "run_error.log");
    CYOXLogSystem::SetInstance(nullptr);
    EXPECT_EQ(CYOXLogSystem::Instance().GetFileName(0), "run_debug.log");
    EXPECT_EQ(CYOXLogSystem::Instance().GetFileName(1), "");
    ASSERT_TRUE(Try("CYOXLogSystem:XLog(0, 'dbg') CYOXLogSystem:XLog(1, 'lost') "
                    "CYOXLogSystem:XLog(2, 'err') CYOXLogSystem:FlushAll()")
                    .ok);
    const std::string debug = ReadAll(root / "run_debug.log");
    const std::string error = ReadAll(root / "run_error.log");
    EXPECT_EQ(debug.size(), 25u);
    EXPECT_EQ(debug.substr(19), " dbg\r\n");
    EXPECT_EQ(error.substr(19), " err\r\n");
    EXPECT_EQ(debug[4], '-');
    EXPECT_EQ(debug[13], ':');
}

}  // namespace
