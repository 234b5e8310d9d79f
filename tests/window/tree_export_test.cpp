/*
 * Checks the text dump of a window tree and the function that writes it to a file. Each window
 * gets one line, visited depth first. A line is "|__", with one "| " in front for each level of
 * depth, then the name and a tab. After the tab come the window's renders as bracketed "[ID:Name]"
 * entries. Failed writes must return false and fill the error string.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "window/YOXTreeExport.h"
#include "window/window_test_helpers.h"

namespace {

using TreeExportTest = WindowTest;

// Reads the whole file in binary mode, so the line endings are compared exactly as written.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(TreeExportTest, OneLinePerWindowDepthFirstWithRenderObjects) {
    CYOXWindow* root = NewWindow("Root");
    CYOXWindow* a = NewWindow("a");
    CYOXWindow* a1 = NewWindow("a1");
    CYOXWindow* a2 = NewWindow("");
    CYOXWindow* b = NewWindow("b");
    root->AddChild(a);
    root->AddChild(b);
    a->AddChild(a1);
    a->AddChild(a2);
    AddRecorder(root, "x", &log)->SetName("pic");
    RecordingRender* second = AddRecorder(root, "y", &log);
    second->SetID("Line");
    AddRecorder(a1, "z", &log);  // a recorder is named after its label
    // The unnamed window a2 still gets a line, "|__" followed directly by the tab. SetName
    // replaced the label "x", and SetID replaced the "Recording" part.
    EXPECT_EQ(YOXExportTreeText(root),
              "|__Root\t [Recording:pic] [Line:y]\n"
              "| |__a\t\n"
              "| | |__a1\t [Recording:z]\n"
              "| | |__\t\n"
              "| |__b\t\n");
    // A subtree exports with its own top as the root.
    EXPECT_EQ(YOXExportTreeText(a), "|__a\t\n| |__a1\t [Recording:z]\n| |__\t\n");
    // A null root exports as an empty string.
    EXPECT_EQ(YOXExportTreeText(nullptr), "");
}

TEST_F(TreeExportTest, WritesTheFileAndReportsFailures) {
    CYOXWindow* root = NewWindow("Root");
    // The process id in the directory name keeps parallel test runs from sharing files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("yox_tree_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "tree.Txt").string();
    std::string error;
    ASSERT_TRUE(YOXWriteTreeExport(root, path, &error)) << error;
    EXPECT_EQ(ReadAll(path), "|__Root\t\n");
    // The parent directories do not exist, so the write must fail and report why.
    EXPECT_FALSE(YOXWriteTreeExport(root, (dir / "no" / "such" / "t.Txt").string(), &error));
    EXPECT_FALSE(error.empty());
    std::filesystem::remove_all(dir);
}

}  // namespace
