// The recovery copy a fault leaves next to the open design, and the offer to open it at
// the next start.
#include <gtest/gtest.h>

#include <filesystem>

#include "edit_fixture.h"

namespace fs = std::filesystem;

namespace {

using RecoveryTest = EditorTest;

TEST_F(RecoveryTest, TheNextStartOffersTheCopyOfTheDesignOpenLast) {
    Build();
    const std::string file = dir + "menu.ui";
    std::string error;
    ASSERT_TRUE(core->SaveDesign(file, &error)) << error;
    ASSERT_TRUE(core->OpenDesign(file, 0, 0, false, &error)) << error;
    EXPECT_EQ(core->GetRecoveryOffer(), "");  // no fault yet
    // An edit after the save, then the fault handler's copy.
    Drag(80, 40, 110, 80);
    CYOXWindow* moved = YOXCore_GetRoot()->GetChild("a");
    ASSERT_NE(moved, nullptr);
    const YOXRect edited = moved->GetRect();
    const std::string copy = YOXRecoveryPath(core->GetCurrentFile());
    EXPECT_EQ(copy, file + ".recovered");
    ASSERT_TRUE(core->WriteRecoveryCopy(copy));

    // The next start: a new editor with the same profile.
    scope.reset();
    core.reset();
    core = std::make_unique<CEditorCore>(host, profile);
    scope = std::make_unique<CYOXContextScope>(core->GetContext());
    std::unique_ptr<CYOXDC> dc = YOXCore_CreateDC("Win32DC");
    ASSERT_TRUE(dc && dc->Init(800, 600, nullptr));
    core->AdoptDC(std::move(dc));
    ASSERT_TRUE(core->OnSize(800, 600));
    ASSERT_EQ(core->GetRecoveryOffer(), copy);
    ASSERT_TRUE(core->OpenDesign(copy, 0, 0, false, &error)) << error;
    CYOXWindow* restored = YOXCore_GetRoot()->GetChild("a");
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetRect(), edited);
}

TEST_F(RecoveryTest, NothingIsOfferedWithoutACopyOrALastDesign) {
    EXPECT_EQ(core->GetRecoveryOffer(), "");  // nothing opened ever
    profile.SetString("CurrentFile", dir + "gone.ui");
    EXPECT_EQ(core->GetRecoveryOffer(), "");
    // A folder of that name is no copy.
    fs::create_directories(dir + "gone.ui.recovered");
    EXPECT_EQ(core->GetRecoveryOffer(), "");
}

}  // namespace
