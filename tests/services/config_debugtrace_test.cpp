// DebugTrace: written only while "IsDebuging" is set, read once.
#include <gtest/gtest.h>

#include "services/DebugTrace.h"
#include "services/YOXCoreCfg.h"
#include "services/config_test_helpers.h"

namespace {

// Each test clears the cached debug answer and points DebugTrace at its own store. TearDown
// removes the source and clears the answer again, so the next test starts unread.
class DebugTraceTest : public testing::Test {
protected:
    void SetUp() override {
        ResetDebugTrace();
        SetDebugTraceCfgSource([this] { return static_cast<IYOXCoreCfg*>(&cfg); });
    }
    void TearDown() override {
        SetDebugTraceCfgSource({});
        ResetDebugTrace();
    }
    YOXCoreCfg cfg;
    // The expectations read sink.text to see the lines that were traced.
    cfgtest::SinkCapture sink;
};

TEST_F(DebugTraceTest, WritesFormattedLinesWhenDebugging) {
    cfg.SetBool("IsDebuging", nullptr, true);
    DebugTrace("Profile [%s][%s]:%d", "CYOXWindowMgr::Render", "End", 12);
    // DebugTraceText writes its text unchanged, so "%" and "%s" come out as they are.
    DebugTraceText("100% literal %s");
    // A 5000-character argument is expected to come out whole, followed by a newline.
    DebugTrace("%s", std::string(5000, 'x').c_str());
    EXPECT_EQ(sink.text, "Profile [CYOXWindowMgr::Render][End]:12\n100% literal %s\n" +
                             std::string(5000, 'x') + "\n");
}

// The flag is read at the first trace and kept until ResetDebugTrace, whichever way it is later
// set.
TEST_F(DebugTraceTest, SilentWhenNotDebuggingAndAnswerIsKept) {
    cfg.SetBool("IsDebuging", nullptr, false);
    DebugTrace("one");
    cfg.SetBool("IsDebuging", nullptr, true);
    DebugTrace("two");  // the first answer stands
    EXPECT_EQ(sink.text, "");
    ResetDebugTrace();
    DebugTrace("three");
    EXPECT_EQ(sink.text, "three\n");
    cfg.SetBool("IsDebuging", nullptr, false);
    DebugTrace("four");  // still on: read once
    EXPECT_EQ(sink.text, "three\nfour\n");
}

TEST_F(DebugTraceTest, NothingIsKeptBeforeTheFlagExists) {
    DebugTrace("early");
    // Count stays 0: looking up the missing flag must not create it, so tracing stays off until
    // the flag exists.
    EXPECT_EQ(cfg.Count(), 0);  // the trace creates no entry
    cfg.SetBool("IsDebuging", nullptr, true);
    DebugTrace("late");
    EXPECT_EQ(sink.text, "late\n");
}

TEST_F(DebugTraceTest, NoStoreNoOutput) {
    // Both an empty source and a source that returns null must give no output.
    SetDebugTraceCfgSource({});
    DebugTrace("nothing");
    SetDebugTraceCfgSource([] { return static_cast<IYOXCoreCfg*>(nullptr); });
    DebugTrace("nothing");
    EXPECT_EQ(sink.text, "");
}

TEST_F(DebugTraceTest, FlagOfAnotherTypeCountsAsOff) {
    // An int 1 under the flag's name does not count as true.
    cfg.SetInt("IsDebuging", nullptr, 1);
    DebugTrace("int flag");
    EXPECT_EQ(sink.text, "");
}

}  // namespace
