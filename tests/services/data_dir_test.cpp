// Data folders: beside the executable first, then in the installed share folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "services/YOXDataDir.h"
#include "services/fs_test_helpers.h"

namespace {

TEST(DataDir, BesideTheProgramThenTheShareFolder) {
    fstest::TempDir prefix;
    const std::string bin = prefix / "bin/";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(prefix / "share/orvotool/template");
    std::filesystem::create_directories(prefix / "share/orvotool/plugin");
    std::filesystem::create_directories(bin + "plugin");

    EXPECT_EQ(yox::FindDataDir("plugin", bin), bin + "plugin/");
    EXPECT_EQ(yox::FindDataDir("template", bin), bin + "../share/orvotool/template/");
    // Found nowhere: beside the program, where a new folder would go.
    EXPECT_EQ(yox::FindDataDir("missing", bin), bin + "missing/");
    // Without a trailing separator the same.
    EXPECT_EQ(yox::FindDataDir("template", prefix / "bin"), bin + "../share/orvotool/template/");
}

TEST(DataDir, ProgramDirIsTheTestsOwnFolder) {
    const std::string dir = yox::ProgramDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    EXPECT_TRUE(std::filesystem::exists(dir + "test_services"));
}

}  // namespace
