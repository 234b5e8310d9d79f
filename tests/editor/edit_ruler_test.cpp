// The canvas rulers: label spacing by scale, tick positions with the canvas's scale and
// offsets, and marks that sit where the pointer maps to their values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EditRuler.h"

namespace {

TEST(EditRulerTest, LabelStepGrowsAsTheViewShrinks) {
    struct Case {
        float scale;
        int step, minor;
    };
    const Case cases[] = {
        {1.0f, 50, 5},    {2.0f, 50, 5}, {1.5f, 50, 5}, {0.5f, 100, 10}, {0.6f, 100, 10},
        {0.25f, 200, 20}, {4.0f, 20, 2}, {10.0f, 5, 1}, {0.0f, 50, 5},  // a broken scale counts as
                                                                        // 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        EXPECT_EQ(EditRulerStep(c.scale), c.step);
        EXPECT_EQ(EditRulerMinorStep(c.step, c.scale), c.minor);
    }
    EXPECT_EQ(EditRulerMinorStep(50, 0.5f), 10) << "5-unit ticks would be 2.5 px apart";
    EXPECT_EQ(EditRulerMinorStep(1, 1.0f), 1) << "nothing smaller than one unit";
}

// The labelled ticks as "value@at" in order.
std::string Labels(const std::vector<EditRulerTick>& ticks) {
    std::string s;
    for (const EditRulerTick& t : ticks)
        if (t.level == 0) s += std::to_string(t.value) + "@" + std::to_string(t.at) + " ";
    return s;
}

TEST(EditRulerTest, TicksFollowScaleAndOffsets) {
    struct Case {
        const char* name;
        EditView view;
        bool horizontal;
        int length;
        const char* labels;
    };
    const Case cases[] = {
        {"plain top", {200, 100, 1.0f, 0}, true, 200, "0@0 50@50 100@100 150@150 "},
        // Zoomed in about the centre x = 100: design 50..150 fills the ruler.
        {"zoomed top", {200, 100, 2.0f, 0}, true, 200, "50@0 100@100 "},
        // Zoomed out: design -100..300, labels every 100.
        {"zoomed out top", {200, 100, 0.5f, 0}, true, 200, "-100@0 0@50 100@100 200@150 "},
        // The vertical offset moves the left ruler (the top one has no offset).
        {"scrolled left", {200, 100, 1.0f, 30}, false, 100, "0@30 50@80 "},
        {"scrolled top", {200, 100, 1.0f, 30}, true, 200, "0@0 50@50 100@100 150@150 "},
        {"scrolled up, zoomed", {200, 100, 2.0f, -40}, false, 100, "50@10 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ticks = EditRulerTicks(c.view, c.horizontal, c.length);
        EXPECT_EQ(Labels(ticks), c.labels);
        for (size_t i = 1; i < ticks.size(); ++i)
            EXPECT_LT(ticks[i - 1].at, ticks[i].at) << "in order, one tick per position";
        for (const EditRulerTick& t : ticks)
            EXPECT_TRUE(t.at >= 0 && t.at < c.length);
    }
}

TEST(EditRulerTest, LevelsBetweenLabels) {
    // Scale 1: labels every 50, halves at 25, minor ticks every 5.
    const auto ticks = EditRulerTicks({200, 100, 1.0f, 0}, true, 60);
    std::vector<int> levels;
    for (const EditRulerTick& t : ticks)
        levels.push_back(t.level);
    ASSERT_EQ(ticks.size(), 12u);  // 0, 5, ..., 55
    EXPECT_EQ(levels, (std::vector<int>{0, 2, 2, 2, 2, 1, 2, 2, 2, 2, 0, 2}));
}

TEST(EditRulerTest, MarksSitWhereThePointerMapsToTheirValue) {
    for (const EditView v : {EditView{300, 200, 1.0f, 0}, EditView{300, 200, 2.0f, 17},
                             EditView{300, 200, 0.5f, -64}}) {
        for (bool horizontal : {true, false}) {
            const int length = horizontal ? v.width : v.height;
            for (const EditRulerTick& t : EditRulerTicks(v, horizontal, length)) {
                const YOXPoint p =
                    horizontal ? EditViewToEngine(v, t.at, 0) : EditViewToEngine(v, 0, t.at);
                EXPECT_EQ(horizontal ? p.x : p.y, t.value)
                    << "scale " << v.scale << " offset " << v.offsetY << " at " << t.at;
            }
        }
    }
}

}  // namespace
