// The image tools on a headless editor core: texture merging (import, packing, moving,
// delete, bin size, packing lists, output of the picture and its image set) and texture
// splitting (picking, edges, arranging, fitting, slicing, the rectangle dialog, saving).

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "common/CYOXMessage.h"
#include "common/YOXDebug.h"
#include "core/CEditImageFilesState.h"
#include "core/CEditSplitePicture.h"
#include "edit_fixture.h"
#include "graphics/CYOXImageSet.h"
#include "graphics/CYOXTextureMgr.h"
#include "graphics/YOXImage.h"
#include "services/CFileSystem.h"
#include "services/DebugTrace.h"
#include "services/YOXCoreCfg.h"

namespace {

// Arrow key codes in the order left, up, right, down. The tests pass them to SendKeyDown to nudge
// a selected item, or a chosen edge, by one pixel.
constexpr uint32_t kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28;

// Scripted host for the image tools. Each override either records what the tool handed it, for
// later checks, or answers from a preset field, so a test sets the answers first and then sends
// the command.
struct FakeTools : IImageToolHost {
    std::vector<EditMenuItem> menu;
    bool confirm = true;
    int confirms = 0;
    std::vector<std::string> openAnswers;  // taken in order; empty: cancelled
    std::string saveAnswer;
    std::vector<std::string> files;
    // Returned as is by AskImageFilter, whatever the tool asks.
    ImageFilter filter;
    // AskSlice's return value. When false, the tool must add no images.
    bool sliceOk = true;
    // Only rows, columns, suffixStart and transparent are copied from here into the tool's
    // parameters.
    SliceParams slice;
    // The parameters as the tool offered them, before the answer overwrites them, so tests can
    // check the proposed area and prefix.
    SliceParams sliceShown;
    // Counts CreateImageDlg calls. Entering the split state twice must still leave it at one.
    int dialogsMade = 0;
    bool dialogShown = false;
    ImageRectDialog dialog;
    // The last file dialog of any kind, kept so tests can check its filter or proposed file name.
    ImageToolFileDialog lastDialog;

    // Keeps only the items. The position is ignored because no test checks where the menu opens.
    void ShowPopupMenu(int, int, const std::vector<EditMenuItem>& items) override { menu = items; }
    // Counts every question, so a test can prove that a command such as switching the bin size
    // asked nothing.
    bool Confirm(const std::string&) override {
        ++confirms;
        return confirm;
    }
    // Answers are consumed front first. Once the list is empty every further dialog counts as
    // cancelled, so a test queues exactly one path per dialog it expects.
    bool AskOpenFile(const ImageToolFileDialog& d, std::string& out) override {
        lastDialog = d;
        if (openAnswers.empty()) return false;
        out = openAnswers.front();
        openAnswers.erase(openAnswers.begin());
        return true;
    }
    // Hands back the whole files list at once. An empty list means the user cancelled.
    bool AskOpenFiles(const ImageToolFileDialog& d, std::vector<std::string>& out) override {
        lastDialog = d;
        out = files;
        return !files.empty();
    }
    // An empty saveAnswer means cancelled. Tests clear it to check that nothing gets written.
    bool AskSaveFile(const ImageToolFileDialog& d, std::string& out) override {
        lastDialog = d;
        out = saveAnswer;
        return !saveAnswer.empty();
    }
    ImageFilter AskImageFilter() override { return filter; }
    // The shown area and prefix survive, because only the four answer fields are written back
    // before sliceOk is returned.
    bool AskSlice(SliceParams& p) override {
        sliceShown = p;
        p.rows = slice.rows;
        p.columns = slice.columns;
        p.suffixStart = slice.suffixStart;
        p.transparent = slice.transparent;
        return sliceOk;
    }
    void CreateImageDlg() override { ++dialogsMade; }
    // Keeps a copy of the dialog contents. The set pointer is ignored.
    void ShowImageDlg(CYOXImageSet*, const ImageRectDialog& d) override {
        dialog = d;
        dialogShown = true;
    }
    void HideImageDlg() override { dialogShown = false; }
};

// A picture whose pixel (x, y) is unique: red = x, green = y, blue = seed, opaque.
uint32_t PixelOf(int x, int y, int seed) {
    // Each channel is masked to 8 bits, so coordinates wrap past 255. Within the small test
    // pictures every pixel is distinct, so a copied pixel reveals its source offset. For example,
    // PixelOf(10, 10, 9) is colour (10, 10, 9, 255), the untouched base picture's pixel in the
    // imported-set test.
    return YOXMakeColor(uint32_t(x) & 255, uint32_t(y) & 255, uint32_t(seed) & 255, 255);
}

// Builds the picture from PixelOf and writes it as PNG, with a row stride equal to the width.
void WritePicture(const std::string& path, int w, int h, int seed) {
    std::vector<uint32_t> px(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[size_t(y) * w + x] = PixelOf(x, y, seed);
    const std::vector<uint8_t> png = YOXEncodePNG(px.data(), w, h, w);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), long(png.size()));
}

// Reads the whole file as bytes. The byte-exact packing list test compares it against a hand-built
// vector.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Right and bottom are exclusive. Rectangles that only touch, such as (0,80) and (80,130) across,
// do not overlap.
bool Overlap(const YOXRect& a, const YOXRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Used with Overlap to demand a gap. If r spans (1,101) across, a neighbour must start at 102 or
// later.
YOXRect Grown(const YOXRect& r) {
    return YOXRect(r.left - 1, r.right + 1, r.top - 1, r.bottom + 1);
}

class ImageToolsTest : public EditorTest {
protected:
    // The file system root is the test folder, so imports from elsewhere must be copied into it.
    // The host is set before any state is entered because entering the split state already creates
    // its dialog.
    void SetUp() override {
        EditorTest::SetUp();
        core->GetContext()->GetFileSystem().SetRoot(dir);
        core->SetImageToolHost(&tools);
        // Outside pictures live in their own folder.
        outside = dir.substr(0, dir.size() - 1) + "_in/";
        std::filesystem::create_directories(outside);
    }
    // The sibling folder lies outside dir, so it is removed here, before the base class cleans up
    // its own folder.
    void TearDown() override {
        std::filesystem::remove_all(outside);
        EditorTest::TearDown();
    }
    CEditImageFilesState& Merge() { return core->GetImageFilesState(); }
    CEditSplitePicture& Split() { return core->GetSplitePicture(); }
    void EnterMerge() { ASSERT_TRUE(core->RunCommand(edit_cmd::kMergeState)); }
    void EnterSplit() { ASSERT_TRUE(core->RunCommand(edit_cmd::kSplitState)); }
    // Item names in the state's own order. The tests show this is packing order, longer side
    // first.
    std::vector<std::string> Names() {
        std::vector<std::string> n;
        for (const ImageFileItem& it : Merge().GetItems())
            n.push_back(it.name);
        return n;
    }
    std::vector<std::string> MenuTexts(const std::vector<EditMenuItem>& items) {
        std::vector<std::string> t;
        for (const EditMenuItem& m : items)
            t.push_back(m.text);
        return t;
    }
    // Files in the root by default. Passing false writes to the outside folder, which exercises
    // copying on import.
    std::string Picture(const char* name, int w, int h, int seed, bool inRoot = true) {
        const std::string path = (inRoot ? dir : outside) + name;
        WritePicture(path, w, h, seed);
        return path;
    }
    // Each item keeps a one-pixel margin inside the bin (left and top at least 1, right and bottom
    // at most bin − 1). No two items may come within a pixel of each other. Pairs are checked once
    // each, since Overlap is symmetric.
    void ExpectPackedApart() {
        const auto& items = Merge().GetItems();
        for (size_t i = 0; i < items.size(); ++i) {
            const YOXRect& r = items[i].rect;
            EXPECT_GE(r.left, 1) << items[i].name;
            EXPECT_GE(r.top, 1) << items[i].name;
            EXPECT_LE(r.right, Merge().GetBinSize() - 1) << items[i].name;
            EXPECT_LE(r.bottom, Merge().GetBinSize() - 1) << items[i].name;
            for (size_t j = i + 1; j < items.size(); ++j)
                EXPECT_FALSE(Overlap(Grown(r), items[j].rect))
                    << items[i].name << " " << items[j].name;
        }
    }

    FakeTools tools;
    std::string outside;
};

// ---- Texture merging.

TEST_F(ImageToolsTest, ImportPacksLongerSideFirstWithAOnePixelBorder) {
    // All filter limits are zero here. The next test shows zero lets a picture of any size
    // through.
    EnterMerge();
    const std::string wide = Picture("wide.png", 100, 50, 1, false);
    const std::string square = Picture("square.png", 60, 60, 2, false);
    EXPECT_EQ(Merge().ImportFiles({square, wide}, ImageFilter{0, 0, 0}), 2);
    // Square was passed first, yet wide comes first: its longer side, 100, beats 60.
    ASSERT_EQ(Names(), (std::vector<std::string>{"wide.png", "square.png"}));
    const auto& items = Merge().GetItems();
    // Placed one pixel in from the corner, so it covers (1..101, 1..51) for a 100 x 50 picture.
    EXPECT_EQ(items[0].rect, YOXRect(1, 101, 1, 51));
    EXPECT_EQ(items[1].rect.Width(), 60);
    EXPECT_EQ(items[1].rect.Height(), 60);
    ExpectPackedApart();
    // Pictures from outside the resource root were copied into it.
    EXPECT_TRUE(std::filesystem::exists(dir + "wide.png"));
    EXPECT_TRUE(std::filesystem::exists(dir + "square.png"));
}

TEST_F(ImageToolsTest, ImportSkipsDuplicatesUnreadableFilesAndFilteredPictures) {
    EnterMerge();
    const std::string a = Picture("a.png", 40, 40, 1);
    const std::string big = Picture("big.png", 200, 20, 2);
    const std::string tall = Picture("tall.png", 20, 90, 3);
    std::ofstream(dir + "notes.txt") << "not a picture";
    // The filter fields are, in order, max width, max height and max area, as the failure message
    // prints them. For {0,0,1700}: a is 1600 and kept, big is 4000 and tall is 1800, so both drop
    // out.
    struct Case {
        ImageFilter filter;
        std::vector<std::string> expect;
    } cases[] = {
        {ImageFilter{}, {"tall.png", "a.png"}},  // defaults: max width 128
        {ImageFilter{0, 0, 0}, {"big.png", "tall.png", "a.png"}},
        {ImageFilter{0, 80, 0}, {"big.png", "a.png"}},
        {ImageFilter{0, 0, 1700}, {"a.png"}},
    };
    for (const Case& c : cases) {
        Merge().ClearAll();
        // The list holds a non-picture and a second a. The expectations show each is skipped
        // without stopping the import of the rest.
        Merge().ImportFiles({a, big, dir + "notes.txt", tall, a}, c.filter);
        EXPECT_EQ(Names(), c.expect)
            << c.filter.maxWidth << " " << c.filter.maxHeight << " " << c.filter.maxArea;
        // Importing the same files again adds nothing.
        EXPECT_EQ(Merge().ImportFiles({a, big, tall}, c.filter), 0);
    }
}

// The picture is 600 wide, which cannot fit a 512 bin, so only small.png is counted. The debug
// sink captures the trace text, and the "IsDebuging" setting turns tracing on first.
TEST_F(ImageToolsTest, APictureTooLargeForTheBinIsTracedAndLeftOut) {
    EnterMerge();
    std::string traced;
    yox::DebugSink old = yox::SetDebugSink([&](std::string_view t) { traced += t; });
    core->GetContext()->GetCfg().SetBool("IsDebuging", nullptr, true);
    ResetDebugTrace();
    Merge().SetBinSize(512);
    const std::string huge = Picture("huge.png", 600, 100, 1);
    const std::string small = Picture("small.png", 10, 10, 2);
    EXPECT_EQ(Merge().ImportFiles({huge, small}, ImageFilter{0, 0, 0}), 1);
    // The old sink is put back before any check, so a failing assertion cannot leave the capture
    // installed.
    yox::SetDebugSink(old);
    EXPECT_EQ(Names(), std::vector<std::string>{"small.png"});
    EXPECT_NE(traced.find("SetData fail:"), std::string::npos) << traced;
    EXPECT_NE(traced.find("huge.png"), std::string::npos) << traced;
}

// The bin size entry names the size it would switch to. It reads "512px" until the bin is 512,
// then "1024px".
TEST_F(ImageToolsTest, PopupMenuFollowsTheBinSizeAndSelection) {
    EnterMerge();
    tools.files = {Picture("a.png", 30, 30, 1)};
    core->SendPoint("OnRClickDown", 5, 5);
    EXPECT_EQ(MenuTexts(tools.menu),
              (std::vector<std::string>{"load", "save", "clear", "512px", "import files",
                                        "import imageset", "output imageset"}));
    core->SendMenu(CEditImageFilesState::kMenuImportFiles);
    ASSERT_EQ(Merge().GetItems().size(), 1u);
    const YOXRect r = Merge().GetItems()[0].rect;
    // The view shows the engine's surface unscaled: view and engine points coincide.
    core->SendPoint("OnLClickDown", r.left + 2, r.top + 2);
    EXPECT_EQ(Merge().GetSelected(), 0);
    core->SendPoint("OnRClickDown", 5, 5);
    // With an item selected, delete (id 2126) is inserted at index 4, after the bin size entry.
    EXPECT_EQ(tools.menu[4], (EditMenuItem{2126, "delete"}));
    // Switching the bin size empties the items and asks no question, as confirms stays 0.
    core->SendMenu(CEditImageFilesState::kMenu512);
    EXPECT_TRUE(Merge().GetItems().empty());
    EXPECT_EQ(Merge().GetBinSize(), 512);
    EXPECT_EQ(tools.confirms, 0);
    core->SendPoint("OnRClickDown", 5, 5);
    EXPECT_EQ(tools.menu[3], (EditMenuItem{2132, "1024px"}));
    // A command the menu does not offer now does nothing.
    EXPECT_FALSE(Merge().RunMenu(CEditImageFilesState::kMenu512));
}

// The press at +5,+5 and the release at +45,+35 move the item by (40, 30). The middle move adds no
// undo step of its own.
TEST_F(ImageToolsTest, DragArrowKeysAndUndoMoveTheSelectedItem) {
    EnterMerge();
    Merge().ImportFiles({Picture("a.png", 30, 20, 1)}, ImageFilter{});
    const YOXRect start = Merge().GetItems()[0].rect;
    core->SendPoint("OnLClickDown", start.left + 5, start.top + 5);
    core->SendPoint("OnMouseMove", start.left + 25, start.top + 15);
    core->SendPoint("OnMouseMove", start.left + 45, start.top + 35);
    core->SendPoint("OnLClickUp", start.left + 45, start.top + 35);
    const YOXRect moved(start.left + 40, start.right + 40, start.top + 30, start.bottom + 30);
    EXPECT_EQ(Merge().GetItems()[0].rect, moved);
    // Net change: right twice and left once give +1 in x; down once and up twice give −1 in y.
    for (uint32_t key : {kRight, kRight, kDown, kLeft, kUp, kUp})
        core->SendKeyDown(key);
    EXPECT_EQ(Merge().GetItems()[0].rect,
              YOXRect(moved.left + 1, moved.right + 1, moved.top - 1, moved.bottom - 1));
    // Six key steps and the drag undo one by one; the design's stack is untouched.
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(core->Undo());
    EXPECT_EQ(Merge().GetItems()[0].rect, moved);
    EXPECT_TRUE(core->Undo());
    EXPECT_EQ(Merge().GetItems()[0].rect, start);
    EXPECT_TRUE(core->Redo());
    EXPECT_EQ(Merge().GetItems()[0].rect, moved);
    EXPECT_FALSE(core->GetUndo().CanUndo());
    // A click outside every item selects nothing.
    core->SendPoint("OnLClickDown", 1000, 1000);
    EXPECT_EQ(Merge().GetSelected(), -1);
}

// After a is deleted, the others are packed again. b lands at (0, 80, 0, 40), right at the corner
// with no border, unlike a fresh import.
TEST_F(ImageToolsTest, DeleteRepacksTheOthersAndClearAsksFirst) {
    EnterMerge();
    Merge().ImportFiles(
        {Picture("a.png", 100, 100, 1), Picture("b.png", 80, 40, 2), Picture("c.png", 50, 50, 3)},
        ImageFilter{0, 0, 0});
    ASSERT_EQ(Names(), (std::vector<std::string>{"a.png", "b.png", "c.png"}));
    const YOXRect a = Merge().GetItems()[0].rect;
    core->SendPoint("OnLClickDown", a.left + 1, a.top + 1);
    core->SendPoint("OnLClickUp", a.left + 1, a.top + 1);
    core->SendMenu(CEditImageFilesState::kMenuDelete);
    EXPECT_EQ(Names(), (std::vector<std::string>{"b.png", "c.png"}));
    EXPECT_EQ(Merge().GetSelected(), -1);
    const auto& items = Merge().GetItems();
    EXPECT_EQ(items[0].rect, YOXRect(0, 80, 0, 40));
    EXPECT_EQ(items[1].rect.Width(), 50);
    EXPECT_FALSE(Overlap(items[0].rect, items[1].rect));
    // A declined confirmation keeps every item. An accepted clear is then undone as one step.
    tools.confirm = false;
    core->SendMenu(CEditImageFilesState::kMenuClear);
    EXPECT_EQ(Merge().GetItems().size(), 2u);
    tools.confirm = true;
    core->SendMenu(CEditImageFilesState::kMenuClear);
    EXPECT_TRUE(Merge().GetItems().empty());
    EXPECT_TRUE(core->Undo());
    EXPECT_EQ(Names(), (std::vector<std::string>{"b.png", "c.png"}));
}

// The press at (2, 2) and release at (302, 202) shift the 10 x 20 item from (1, 11, 1, 21) to
// (301, 311, 201, 221).
TEST_F(ImageToolsTest, PackingListIsByteExactAndLoadsPackedAnew) {
    EnterMerge();
    Merge().ImportFiles({Picture("ab.png", 10, 20, 1)}, ImageFilter{});
    // Move it somewhere else so a load visibly packs it again.
    core->SendPoint("OnLClickDown", 2, 2);
    core->SendPoint("OnMouseMove", 302, 202);
    core->SendPoint("OnLClickUp", 302, 202);
    ASSERT_EQ(Merge().GetItems()[0].rect, YOXRect(301, 311, 201, 221));
    tools.saveAnswer = dir + "layout.fs";
    core->SendMenu(CEditImageFilesState::kMenuSave);
    EXPECT_EQ(tools.lastDialog.filter, "(*.fs)fs||");
    std::vector<uint8_t> expect;
    // Writes v as four bytes, lowest byte first.
    auto i32 = [&](int32_t v) {
        for (int k = 0; k < 4; ++k)
            expect.push_back(uint8_t(uint32_t(v) >> (8 * k)));
    };
    i32(1);          // count
    // 7 is the six characters plus the closing zero. It is written twice, as the count and as the
    // block length.
    i32(7), i32(7);  // engine string "ab.png": n, block length n
    for (char ch : std::string("ab.png"))
        expect.push_back(uint8_t(ch));
    expect.push_back(0);
    i32(301), i32(311), i32(201), i32(221);  // left, right, top, bottom
    // 4 + 8 + 7 + 16 = 35 bytes in all.
    EXPECT_EQ(ReadAll(dir + "layout.fs"), expect);

    Merge().ClearAll();
    tools.openAnswers = {dir + "layout.fs"};
    core->SendMenu(CEditImageFilesState::kMenuLoad);
    ASSERT_EQ(Names(), std::vector<std::string>{"ab.png"});
    // A loaded list is packed again, so the stored 301,201 position is dropped and the item
    // returns to (1, 11, 1, 21).
    EXPECT_EQ(Merge().GetItems()[0].rect, YOXRect(1, 11, 1, 21));

    // A missing or damaged list changes nothing.
    std::ofstream(dir + "bad.fs", std::ios::binary).write("\x05\x00\x00\x00\x03", 5);
    // Both a missing file and a short, damaged one make LoadList fail and leave the current items
    // as they were.
    for (const char* bad : {"missing.fs", "bad.fs"}) {
        EXPECT_FALSE(Merge().LoadList(dir + bad)) << bad;
        EXPECT_EQ(Names(), std::vector<std::string>{"ab.png"});
    }
}

// With a 512 bin, the first 400 x 400 item is packed at (1, 401, 1, 401). A second one cannot fit
// beside or below it, so it keeps its stored rectangle even though that lies outside the bin.
TEST_F(ImageToolsTest, LoadedItemThatNoLongerFitsKeepsItsStoredRectangle) {
    EnterMerge();
    Picture("big.png", 400, 400, 1);
    Picture("big2.png", 400, 400, 2);
    std::vector<ImageFileItem> items = {{"big.png", YOXRect(0, 400, 0, 400)},
                                        {"big2.png", YOXRect(500, 900, 500, 900)}};
    // The list is built with the same serializer the tool uses, in write mode, so its stored
    // rectangles can be set directly.
    CYOXMessage msg;
    msg.setMode(SM_WRITE);
    ASSERT_TRUE(YOXSerialPackList(msg, items));
    std::ofstream(dir + "two.fs", std::ios::binary)
        .write(reinterpret_cast<const char*>(msg.GetBuffer()), msg.GetSize());
    Merge().SetBinSize(512);
    ASSERT_TRUE(Merge().LoadList(dir + "two.fs"));
    ASSERT_EQ(Merge().GetItems().size(), 2u);
    EXPECT_EQ(Merge().GetItems()[0].rect, YOXRect(1, 401, 1, 401));
    EXPECT_EQ(Merge().GetItems()[1].rect, YOXRect(500, 900, 500, 900));
}

// Image names are cut at the first '.', so "btn.ok.png" becomes "btn". The set file is the picture
// path plus ".set".
TEST_F(ImageToolsTest, OutputWritesAPictureAndImageSetThatTheEngineLoads) {
    EnterMerge();
    Merge().SetBinSize(512);
    Merge().ImportFiles({Picture("btn.ok.png", 30, 20, 1), Picture("icon.png", 16, 16, 2),
                         Picture("bar.png", 90, 10, 3)},
                        ImageFilter{});
    tools.saveAnswer = dir + "atlas.png";
    core->SendMenu(CEditImageFilesState::kMenuOutput);

    CYOXImageSet set;
    ASSERT_TRUE(set.Load((dir + "atlas.png.set").c_str()));
    EXPECT_EQ(std::string(set.GetPicture()), dir + "atlas.png");
    EXPECT_EQ(set.GetNameList().str(), "|bar|btn|icon|");
    std::vector<uint8_t> bytes = ReadAll(dir + "atlas.png");
    YOXImage atlas;
    ASSERT_TRUE(YOXDecodeImage(bytes.data(), bytes.size(), atlas));
    ASSERT_EQ(atlas.width, 512);
    ASSERT_EQ(atlas.height, 512);
    // Seeds in packing order, longest side first: bar (90), btn (30), icon (16).
    const int seeds[] = {3, 1, 2};
    int i = 0;
    for (const ImageFileItem& it : Merge().GetItems()) {
        const YOXRect* r = set.GetImageRect(it.name.substr(0, it.name.find('.')).c_str());
        ASSERT_TRUE(r) << it.name;
        EXPECT_EQ(*r, it.rect);
        // Every atlas pixel inside a rectangle must equal the source pixel at the same offset,
        // proving an unscaled copy.
        for (int y = 0; y < r->Height(); ++y)
            for (int x = 0; x < r->Width(); ++x)
                ASSERT_EQ(atlas.pixels[size_t(r->top + y) * 512 + r->left + x],
                          PixelOf(x, y, seeds[i]))
                    << it.name << " " << x << "," << y;
        // The border pixel left of it stays blank.
        EXPECT_EQ(atlas.pixels[size_t(r->top) * 512 + r->left - 1], 0u);
        ++i;
    }
    // The engine finds the images through its managers, as a design's sprite does.
    EXPECT_TRUE(YOXGetImageSetMgr().FindImage((dir + "atlas.png").c_str(), "btn", true));

    // Cancelling the save dialog writes nothing.
    tools.saveAnswer.clear();
    // The old atlas is deleted first, so the check below sees whether a cancelled output writes
    // one.
    std::filesystem::remove(dir + "atlas.png");
    EXPECT_FALSE(Merge().RunMenu(CEditImageFilesState::kMenuOutput));
    EXPECT_FALSE(std::filesystem::exists(dir + "atlas.png"));
}

// Output into an imported set asks before writing. A refusal returns false; acceptance appends
// "dot" after "old" in the same picture.
TEST_F(ImageToolsTest, OutputIntoAnImportedImageSetAddsToItsPicture) {
    EnterMerge();
    // An existing atlas with one image.
    Picture("base.png", 64, 64, 9);
    CYOXImageSet base;
    base.SetPicture((dir + "base.png").c_str());
    base.AddImage("old", YOXRect(0, 8, 0, 8));
    ASSERT_TRUE(base.Save((dir + "base.png.set").c_str()));
    tools.openAnswers = {dir + "base.png.set"};
    core->SendMenu(CEditImageFilesState::kMenuImportSet);
    ASSERT_TRUE(Merge().GetImportedSet());
    Merge().ImportFiles({Picture("dot.png", 4, 4, 5)}, ImageFilter{});
    tools.confirm = false;
    EXPECT_FALSE(Merge().RunMenu(CEditImageFilesState::kMenuOutput));
    tools.confirm = true;
    EXPECT_TRUE(Merge().RunMenu(CEditImageFilesState::kMenuOutput));
    CYOXImageSet set;
    ASSERT_TRUE(set.Load((dir + "base.png.set").c_str()));
    EXPECT_EQ(set.GetNameList().str(), "|old|dot|");
    EXPECT_EQ(*set.GetImageRect("dot"), YOXRect(1, 5, 1, 5));
    std::vector<uint8_t> bytes = ReadAll(dir + "base.png");
    YOXImage pic;
    ASSERT_TRUE(YOXDecodeImage(bytes.data(), bytes.size(), pic));
    EXPECT_EQ(pic.width, 64);
    // Atlas pixel (1, 1) holds dot's first pixel (seed 5). Pixel (10, 10) still holds the base
    // picture's seed 9, so the rest of the picture is kept.
    EXPECT_EQ(pic.pixels[1 * 64 + 1], PixelOf(0, 0, 5));
    EXPECT_EQ(pic.pixels[10 * 64 + 10], PixelOf(10, 10, 9));
}

// a.png is removed from both the texture manager and the disk. The next paint must drop its item
// while b.png stays selected at index 0.
TEST_F(ImageToolsTest, DrawingDropsItemsWhosePictureWentAway) {
    EnterMerge();
    Merge().ImportFiles({Picture("a.png", 10, 10, 1), Picture("b.png", 12, 12, 2)}, ImageFilter{});
    core->GetContext()->GetTextureMgr().RemoveTexture("a.png");
    std::filesystem::remove(dir + "a.png");
    host.mods = kModCtrl;  // names and the position label are drawn too
    // b (12 px) comes before a (10 px) because the larger picture is packed first.
    ASSERT_EQ(Names(), (std::vector<std::string>{"b.png", "a.png"}));
    core->SendPoint("OnLClickDown", Merge().GetItems()[0].rect.left + 1,
                    Merge().GetItems()[0].rect.top + 1);
    EXPECT_TRUE(core->Paint());
    EXPECT_EQ(Names(), std::vector<std::string>{"b.png"});
    EXPECT_EQ(Merge().GetSelected(), 0);
    // With Ctrl held the position label is written below the item's centre.
    core->Paint();
    CYOXDC* dc = core->GetDC();
    const YOXRect r = Merge().GetItems()[0].rect;
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    int label = 0;
    // Counts green-dominant pixels in a 20-row strip starting 5 rows below the centre, up to 100
    // columns each side, clipped at the left edge.
    for (int y = cy + 5; y < cy + 25; ++y)
        for (int x = std::max(0, cx - 100); x < cx + 100; ++x) {
            const uint32_t p = dc->GetPixelBuffer()[size_t(y) * dc->GetWidth() + x];
            if (YOXColorG(p) > 150 && YOXColorR(p) < 100) ++label;
        }
    EXPECT_GT(label, 20);
}

// ---- Texture splitting.

class SplitTest : public ImageToolsTest {
protected:
    // Every split test starts with a new set for a 128 x 64 sheet, chosen through the queued open
    // answer.
    void SetUp() override {
        ImageToolsTest::SetUp();
        EnterSplit();
        picture = Picture("sheet.png", 128, 64, 1);
        tools.openAnswers = {picture};
        core->SendMenu(CEditSplitePicture::kMenuNewSet);
        ASSERT_TRUE(Split().GetImageSet());
        set = Split().GetImageSet();
    }
    // Sets the modifier for every event that follows, until it is changed again.
    void Ctrl(bool held) { host.mods = held ? unsigned(kModCtrl) : 0u; }
    void ClickAt(int x, int y) {
        core->SendPoint("OnLClickDown", x, y);
        core->SendPoint("OnLClickUp", x, y);
    }
    std::string picture;
    CYOXImageSet* set = nullptr;
};

TEST_F(SplitTest, EnteringMakesTheDialogOnceAndHidesIt) {
    EXPECT_EQ(tools.dialogsMade, 1);
    // Leaving for another state and coming back makes no second dialog and leaves it hidden.
    core->RunCommand(edit_cmd::kEditState);
    EnterSplit();
    EXPECT_EQ(tools.dialogsMade, 1);
    EXPECT_FALSE(tools.dialogShown);
    EXPECT_TRUE(core->IsCommandChecked(edit_cmd::kSplitState));
    EXPECT_FALSE(core->IsCommandChecked(edit_cmd::kMergeState));
}

TEST_F(SplitTest, BandOpensTheDialogAndItsOkAddsAndRenames) {
    // The band runs from (40, 30) to (10, 50). The dialog gets it normalised to (10, 40, 30, 50).
    core->SendPoint("OnLClickDown", 40, 30);
    core->SendPoint("OnMouseMove", 10, 50);
    core->SendPoint("OnLClickUp", 10, 50);
    ASSERT_TRUE(tools.dialogShown);
    EXPECT_EQ(tools.dialog.rect, YOXRect(10, 40, 30, 50));
    EXPECT_EQ(tools.dialog.name, "NewTmpImage");
    // An empty opened name marks a new image, not an edit of an existing one.
    EXPECT_EQ(tools.dialog.openedName, "");
    ImageRectDialog ok = tools.dialog;
    ok.name = "star";
    EXPECT_TRUE(Split().ApplyImageDlg(ok));
    EXPECT_EQ(*set->GetImageRect("star"), YOXRect(10, 40, 30, 50));
    // A plain click shows the image in the dialog; renaming keeps one image.
    ClickAt(20, 40);
    EXPECT_EQ(tools.dialog.openedName, "star");
    ok = tools.dialog;
    ok.name = "moon";
    ok.rect.right = 44;
    EXPECT_TRUE(Split().ApplyImageDlg(ok));
    EXPECT_EQ(set->GetImageCount(), 1);
    EXPECT_EQ(*set->GetImageRect("moon"), YOXRect(10, 44, 30, 50));
    EXPECT_EQ(Split().GetSelection(), std::vector<std::string>{"moon"});
    // A band of 4 pixels or less opens nothing.
    ClickAt(100, 5);
    tools.dialogShown = false;
    core->SendPoint("OnLClickDown", 100, 5);
    core->SendPoint("OnMouseMove", 104, 40);
    core->SendPoint("OnLClickUp", 104, 40);
    EXPECT_FALSE(tools.dialogShown);
}

TEST_F(SplitTest, CtrlClickNearAnEdgeLetsTheArrowsMoveThatEdge) {
    set->AddImage("a", YOXRect(20, 60, 10, 40));
    struct Case {
        YOXPoint at;
        int mode;
        uint32_t key;
        YOXRect expect;
    } cases[] = {
        {{23, 25}, kEdgeLeft, kRight, YOXRect(21, 60, 10, 40)},
        {{57, 25}, kEdgeRight, kLeft, YOXRect(20, 59, 10, 40)},
        {{40, 12}, kEdgeTop, kDown, YOXRect(20, 60, 11, 40)},
        {{40, 38}, kEdgeBottom, kUp, YOXRect(20, 60, 10, 39)},
        {{40, 25}, kEdgeWhole, kDown, YOXRect(20, 60, 11, 41)},
    };
    // Each case re-adds "a" with the start rectangle and picks it with a plain click before the
    // Ctrl-click. For example, (23, 25) is 3 pixels inside the left edge at 20, so it chooses that
    // edge, and right moves it to 21.
    for (const Case& c : cases) {
        set->AddImage("a", YOXRect(20, 60, 10, 40));
        Ctrl(false);
        ClickAt(40, 25);
        Ctrl(true);
        ClickAt(c.at.x, c.at.y);
        EXPECT_EQ(Split().GetEdgeMode(), c.mode) << c.at.x << "," << c.at.y;
        EXPECT_EQ(Split().GetAdjusted(), "a");
        core->SendKeyDown(c.key);
        EXPECT_EQ(*set->GetImageRect("a"), c.expect) << c.mode;
    }
    // A second image in the selection ends edge adjusting.
    set->AddImage("b", YOXRect(80, 100, 10, 20));
    // Ctrl is still held, so this click adds "b". With two images selected, edge mode ends and
    // arrows no longer move an edge.
    ClickAt(90, 15);
    EXPECT_EQ(Split().GetSelection(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Split().GetEdgeMode(), kEdgeNone);
    const YOXRect before = *set->GetImageRect("a");
    core->SendKeyDown(kRight);
    EXPECT_EQ(*set->GetImageRect("a"), before);
    // Ctrl-clicking empty space keeps the selection; a plain click there empties it.
    ClickAt(120, 60);
    EXPECT_EQ(Split().GetSelection().size(), 2u);
    Ctrl(false);
    ClickAt(120, 60);
    EXPECT_TRUE(Split().GetSelection().empty());
}

// The anchor a is 30 x 30 at (10..40, 5..35). For join x, b moves to the anchor's right edge at 40
// (40..60), and c follows b at 60 (60..100). For fix height, b becomes 30 high (50..80).
TEST_F(SplitTest, ArrangingCommandsFollowTheAnchor) {
    struct Case {
        uint32_t id;
        YOXRect b, c;
    } cases[] = {
        {CEditSplitePicture::kMenuAlignLeft, {10, 30, 50, 60}, {10, 50, 70, 75}},
        {CEditSplitePicture::kMenuAlignRight, {20, 40, 50, 60}, {0, 40, 70, 75}},
        {CEditSplitePicture::kMenuAlignTop, {50, 70, 5, 15}, {80, 120, 5, 10}},
        {CEditSplitePicture::kMenuAlignBottom, {50, 70, 25, 35}, {80, 120, 30, 35}},
        {CEditSplitePicture::kMenuFixHeight, {50, 70, 50, 80}, {80, 120, 70, 100}},
        {CEditSplitePicture::kMenuFixWidth, {50, 80, 50, 60}, {80, 110, 70, 75}},
        {CEditSplitePicture::kMenuJoinX, {40, 60, 50, 60}, {60, 100, 70, 75}},
        {CEditSplitePicture::kMenuJoinY, {50, 70, 35, 45}, {80, 120, 45, 50}},
    };
    for (const Case& c : cases) {
        set->AddImage("a", YOXRect(10, 40, 5, 35));  // the anchor: 30 x 30
        set->AddImage("b", YOXRect(50, 70, 50, 60));
        set->AddImage("c", YOXRect(80, 120, 70, 75));
        Ctrl(false);
        // A plain click makes a the anchor. The Ctrl-clicks then add b and c after it.
        ClickAt(12, 7);
        Ctrl(true);
        ClickAt(55, 55);
        ClickAt(100, 72);
        core->SendMenu(c.id);
        EXPECT_EQ(*set->GetImageRect("a"), YOXRect(10, 40, 5, 35)) << c.id;
        EXPECT_EQ(*set->GetImageRect("b"), c.b) << c.id;
        EXPECT_EQ(*set->GetImageRect("c"), c.c) << c.id;
        // Each command is one undo step.
        EXPECT_TRUE(core->Undo());
        EXPECT_EQ(*set->GetImageRect("b"), YOXRect(50, 70, 50, 60)) << c.id;
    }
    core->SendPoint("OnRClickDown", 5, 5);
    // Arranging entries and delete appear only with a selection. Once it is deleted, just the four
    // general entries are left.
    EXPECT_EQ(MenuTexts(tools.menu),
              (std::vector<std::string>{"New Image Set", "Load", "Save", "auto slice", "align left",
                                        "align right", "align top", "align bottom", "fix height",
                                        "fix width", "array join x", "array join y", "delete"}));
    core->SendMenu(CEditSplitePicture::kMenuDelete);
    EXPECT_EQ(set->GetImageCount(), 0);
    EXPECT_TRUE(Split().GetSelection().empty());
    core->SendPoint("OnRClickDown", 5, 5);
    EXPECT_EQ(MenuTexts(tools.menu),
              (std::vector<std::string>{"New Image Set", "Load", "Save", "auto slice"}));
}

TEST_F(SplitTest, AutoFixShrinksToAndGrowsOverOpaquePixels) {
    // A picture with an opaque 20 x 10 block at (30, 20) on a clear ground.
    const int W = 64, H = 64;
    // The block covers columns 30..49 and rows 20..29. Every other pixel is fully transparent.
    std::vector<uint32_t> px(size_t(W) * H, 0);
    for (int y = 20; y < 30; ++y)
        for (int x = 30; x < 50; ++x)
            px[size_t(y) * W + x] = YOXMakeColor(200, 10, 10, 255);
    const std::vector<uint8_t> png = YOXEncodePNG(px.data(), W, H, W);
    std::ofstream(dir + "blob.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), long(png.size()));
    tools.openAnswers = {dir + "blob.png"};
    core->SendMenu(CEditSplitePicture::kMenuNewSet);
    set = Split().GetImageSet();
    struct Case {
        uint32_t id;
        YOXRect from, to;
    } cases[] = {
        // The edge rows and columns themselves are tested: in stops on the first opaque one.
        {CEditSplitePicture::kMenuFixIn, {10, 60, 5, 40}, {30, 49, 20, 29}},
        {CEditSplitePicture::kMenuFixOut, {35, 45, 22, 28}, {29, 50, 19, 30}},
        // Nothing opaque inside: the edges cross over.
        {CEditSplitePicture::kMenuFixIn, {0, 10, 0, 10}, {10, 0, 10, 0}},
    };
    for (const Case& c : cases) {
        set->AddImage("r", c.from);
        // Selects only "r", so the menu ends with the single-image fix entries.
        ClickAt(c.from.left + 1, c.from.top + 1);
        core->SendPoint("OnRClickDown", 5, 5);
        EXPECT_EQ(tools.menu.back().text, "auto fix out");
        core->SendMenu(c.id);
        EXPECT_EQ(*set->GetImageRect("r"), c.to) << c.id;
    }
}

// A 100 x 30 area in 3 rows and 4 columns gives 25 x 10 cells, named prefix_row_column from suffix
// 0. For example, grid_2_3 is (75, 100, 20, 30). The 12 cells plus the original make 13, and the
// cells follow the original in the list.
TEST_F(SplitTest, AutoSliceCutsTheAnchorIntoAGrid) {
    set->AddImage("grid", YOXRect(0, 100, 0, 30));
    ClickAt(50, 15);
    tools.slice.rows = 3;
    tools.slice.columns = 4;
    tools.slice.suffixStart = 0;
    core->SendMenu(CEditSplitePicture::kMenuAutoSlice);
    EXPECT_EQ(tools.sliceShown.area, YOXRect(0, 100, 0, 30));
    EXPECT_EQ(tools.sliceShown.prefix, "grid");
    ASSERT_EQ(set->GetImageCount(), 13);
    EXPECT_EQ(*set->GetImageRect("grid_0_0"), YOXRect(0, 25, 0, 10));
    EXPECT_EQ(*set->GetImageRect("grid_2_3"), YOXRect(75, 100, 20, 30));
    EXPECT_EQ(set->GetImageList()[1]->name, "grid_0_0");
    EXPECT_EQ(set->GetImageList()[2]->name, "grid_0_1");
    // Undo takes the whole grid back.
    EXPECT_TRUE(core->Undo());
    EXPECT_EQ(set->GetImageCount(), 1);
    // Without a selection the whole picture is cut, named after the picture's file; the
    // numbers start at the dialog's suffix start.
    Ctrl(false);
    ClickAt(120, 60);
    tools.slice = SliceParams{};
    tools.slice.rows = 2;
    tools.slice.columns = 2;
    tools.slice.transparent = true;
    core->SendMenu(CEditSplitePicture::kMenuAutoSlice);
    EXPECT_EQ(tools.sliceShown.prefix, "sheet");
    const int w = tools.sliceShown.area.Width(), h = tools.sliceShown.area.Height();
    ASSERT_TRUE(set->GetImageRect("sheet_1_1"));
    // With default parameters the numbers start at 1. In a 2 x 2 grid, sheet_2_2 is the
    // bottom-right quarter.
    EXPECT_EQ(*set->GetImageRect("sheet_2_2"), YOXRect(w / 2, w, h / 2, h));
    // Cancelling the dialog adds nothing.
    tools.sliceOk = false;
    const int count = set->GetImageCount();
    EXPECT_FALSE(Split().RunMenu(CEditSplitePicture::kMenuAutoSlice));
    EXPECT_EQ(set->GetImageCount(), count);
}

TEST_F(SplitTest, SaveWritesTheSetThatLoadReadsBack) {
    set->AddImage("a", YOXRect(0, 10, 0, 20));
    set->AddImage("b", YOXRect(10, 30, 0, 20));
    tools.saveAnswer = picture + ".set";
    core->SendMenu(CEditSplitePicture::kMenuSave);
    // The save dialog proposes the picture path plus ".set".
    EXPECT_EQ(tools.lastDialog.fileName, picture + ".set");
    CYOXImageSet back;
    ASSERT_TRUE(back.Load(tools.saveAnswer.c_str()));
    EXPECT_EQ(back.GetNameList().str(), "|a|b|");
    EXPECT_EQ(*back.GetImageRect("b"), YOXRect(10, 30, 0, 20));
    // Load shows the picture and takes its allocated width as the canvas.
    YOXGetImageSetMgr().RemoveImageSet(picture);
    tools.openAnswers = {picture + ".set"};
    core->SendMenu(CEditSplitePicture::kMenuLoad);
    ASSERT_TRUE(Split().GetImageSet());
    EXPECT_EQ(Split().GetImageSet()->GetImageCount(), 2);
    IYOXTexture* t = core->GetContext()->GetTextureMgr().FindTexture(picture);
    ASSERT_TRUE(t);
    EXPECT_EQ(Split().GetCanvasSize(), t->GetTextureWidth());
    EXPECT_TRUE(core->Paint());
    // Loading a missing set gives an empty one for that picture.
    tools.openAnswers = {dir + "none.png.set"};
    core->SendMenu(CEditSplitePicture::kMenuLoad);
    // A set file that does not exist still gives a set, empty, for that picture.
    EXPECT_EQ(Split().GetImageSet()->GetImageCount(), 0);
}

TEST_F(SplitTest, DraggingMovesTheSelectionAsOneUndoStep) {
    set->AddImage("a", YOXRect(10, 20, 10, 20));
    // The drag from (15, 15) to (35, 25) moves "a" by (20, 10). The whole drag is one undo step,
    // so a second Undo fails.
    core->SendPoint("OnLClickDown", 15, 15);
    core->SendPoint("OnMouseMove", 20, 18);
    core->SendPoint("OnMouseMove", 35, 25);
    core->SendPoint("OnLClickUp", 35, 25);
    EXPECT_EQ(*set->GetImageRect("a"), YOXRect(30, 40, 20, 30));
    EXPECT_TRUE(core->Undo());
    EXPECT_EQ(*set->GetImageRect("a"), YOXRect(10, 20, 10, 20));
    EXPECT_FALSE(core->Undo());
    // Wheel: scrolls, and with Ctrl zooms within its bounds.
    core->SendWheel(0, 0, 120);
    EXPECT_EQ(Split().GetOffsetY(), 120);
    Ctrl(true);
    // Two hundred zoom-out steps with Ctrl held stop at the lower scale bound of 0.5.
    for (int i = 0; i < 200; ++i)
        core->SendWheel(0, 0, -120);
    EXPECT_FLOAT_EQ(Split().GetScale(), 0.5f);
}

}  // namespace
