// The file-system functions of scripts.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "script/bind_service_helpers.h"
#include "services/CFileSystem.h"

namespace {

using svctest::ServiceFixture;

using ScriptFiles = ServiceFixture;

TEST_F(ScriptFiles, WritePathAndSearchPaths) {
    EXPECT_EQ(Value("YOXAPIGetWritePath()"), context->GetFileSystem().GetWritePath());
    EXPECT_EQ(Value("YOXAPIGetWritePath()"), root.string() + "/");
    // Outside the root, which is searched as a whole for bare names.
    const std::filesystem::path extra = root.string() + "_extra";
    std::filesystem::create_directories(extra);
    std::ofstream(extra / "found.txt", std::ios::binary) << "from extra";
    EXPECT_EQ(Value("YOXAPI_GetFileContent('found.txt')"), "nil");
    ASSERT_TRUE(Try("YOXAPI_AddSearchPath('" + extra.string() + "')").ok);
    ASSERT_TRUE(Try("YOXAPI_AddSearchPath('" + extra.string() + "')").ok);
    EXPECT_EQ(context->GetFileSystem().GetSearchPaths().size(), 1u);
    EXPECT_EQ(Value("YOXAPI_GetFileContent('found.txt')"), "from extra");
    std::filesystem::remove_all(extra);
}

TEST_F(ScriptFiles, SizesAndContents) {
    WriteFile("data.bin", std::string("a\0b\0c", 5));
    WriteFile("ui/only_in_ui.txt", "12345678");
    WriteFile("empty.txt", "");
    EXPECT_EQ(Value("#YOXAPI_GetFileContent('data.bin')"), "5");
    EXPECT_EQ(Value("YOXAPI_GetFileContent('data.bin') == 'a\\0b\\0c'"), "true");
    EXPECT_EQ(Value("YOXAPI_GetFileContent('empty.txt')"), "nil");
    EXPECT_EQ(Value("YOXAPI_GetFileContent('nothing.txt')"), "nil");
    // Through the resources (root and search paths) or opened directly; only the boolean
    // true selects the resources.
    EXPECT_EQ(Value("YOXAPI_GetFileSize('data.bin', true)"), "5");
    EXPECT_EQ(Value("YOXAPI_GetFileSize('" + (root / "data.bin").string() + "', false)"), "5");
    // A bare name opened directly is relative to the current folder; the resources find it
    // in the root's "ui" folder.
    EXPECT_EQ(Value("YOXAPI_GetFileSize('only_in_ui.txt', false)"), "-1");
    EXPECT_EQ(Value("YOXAPI_GetFileSize('only_in_ui.txt', true)"), "8");
    EXPECT_EQ(Value("YOXAPI_GetFileSize('only_in_ui.txt', 1)"), "-1");
    EXPECT_EQ(Value("YOXAPI_GetFileSize('nothing.txt', true)"), "-1");
    EXPECT_EQ(Value("YOXAPI_GetFileSize('nothing.txt', 1)"), "-1");
    EXPECT_FALSE(Try("YOXAPI_GetFileSize()").ok);
    EXPECT_FALSE(Try("YOXAPI_GetFileContent({})").ok);
}

}  // namespace
