/*
 * Builds a fixed table of property declarations for one CYOXLayout record, in the order the editor
 * lists them. Each value entry pairs an edit operation and a label with a choice or range text and
 * the byte offset of its field in the record. Push and Pop entries open and close a nested group,
 * so the per-edge limit groups sit inside the "Limit" group. The table is built at compile time
 * and handed out whole as a read-only view.
 */
#include "window/CYOXLayoutProperties.h"

#include <array>
#include <type_traits>

#include "window/CYOXLayout.h"

// offsetof is only guaranteed for standard-layout types, and every offset below depends on it.
static_assert(std::is_standard_layout_v<CYOXLayout>, "layout fields are reached by offset");

namespace {

// Choices end in '|' and appear in the order of their values, so kHSides lists ALIGNED_LEFT,
// ALIGNED_RIGHT and ALIGNED_HCENTER as 0, 1 and 2.
constexpr const char* kBool = "false|true|";
constexpr const char* kRange = "-1024:1024";
constexpr const char* kHSides = "ALIGNED_LEFT|ALIGNED_RIGHT|ALIGNED_HCENTER|";
constexpr const char* kVSides = "ALIGNED_TOP|ALIGNED_BOTTOM|ALIGNED_VCENTER|";

using Op = YOXPropOp;

// Expands to six entries: the group at the offset of the limit struct, a push, its three fields
// reached through nested member offsets such as limitLeft.nMin, and a pop.
#define YOX_LAYOUT_LIMIT(label, field)                                                      \
    YOXPropGroup(label, 0, "", offsetof(CYOXLayout, field)), YOXPropPush(),                 \
        YOXPropValue(Op::EditBOOL, "IsValid", 3, kBool, offsetof(CYOXLayout, field.bValid), \
                     false),                                                                \
        YOXPropValue(Op::EditInt, "Min", 9, kRange, offsetof(CYOXLayout, field.nMin)),      \
        YOXPropValue(Op::EditInt, "Max", 9, kRange, offsetof(CYOXLayout, field.nMax)),      \
        YOXPropPop()

// The group is "Limit" at offset 0, which is the record itself; the four edge groups follow in the
// order left, right, top, bottom, not the stored field order.
constexpr std::array kDecls{
    YOXPropValue(Op::EditInt, "LayoutFrom", 3, "parent|preview|",
                 offsetof(CYOXLayout, nLayoutFrom)),
    YOXPropValue(Op::EditBOOL, "IsPercent", 3, kBool, offsetof(CYOXLayout, bPercent)),
    YOXPropValue(Op::EditUChar, "LeftSide", 3, kHSides, offsetof(CYOXLayout, nLeftSide)),
    YOXPropValue(Op::EditInt, "Left", 9, kRange, offsetof(CYOXLayout, nLeft)),
    YOXPropValue(Op::EditUChar, "RightSide", 3, kHSides, offsetof(CYOXLayout, nRightSide)),
    YOXPropValue(Op::EditInt, "Right", 9, kRange, offsetof(CYOXLayout, nRight)),
    YOXPropValue(Op::EditUChar, "TopSide", 3, kVSides, offsetof(CYOXLayout, nTopSide)),
    YOXPropValue(Op::EditInt, "Top", 9, kRange, offsetof(CYOXLayout, nTop)),
    YOXPropValue(Op::EditUChar, "BottomSide", 3, kVSides, offsetof(CYOXLayout, nBottomSide)),
    YOXPropValue(Op::EditInt, "Bottom", 9, kRange, offsetof(CYOXLayout, nBottom)),
    // The limit groups: "Limit" on the record itself, then one group per edge.
    YOXPropGroup("Limit", 0, "", 0),
    YOXPropPush(),
    YOX_LAYOUT_LIMIT("Left", limitLeft),
    YOX_LAYOUT_LIMIT("Right", limitRight),
    YOX_LAYOUT_LIMIT("Top", limitTop),
    YOX_LAYOUT_LIMIT("Bottom", limitBottom),
    YOXPropPop(),
};

#undef YOX_LAYOUT_LIMIT

}  // namespace

// The span refers to a static array, so it stays valid for the whole run.
std::span<const YOXPropertyDecl> YOXLayoutPropertyDecls() {
    return kDecls;
}
