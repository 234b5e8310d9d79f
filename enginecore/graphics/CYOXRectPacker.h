#pragma once
// CYOXRectPacker: MaxRects bin packing. The packer keeps the list of maximal free
// rectangles of one bin; every Insert scores each free rectangle that can hold the item
// (and, with rotation allowed, the item turned by 90 degrees) by the chosen rule, places
// the item in the best one and splits the free rectangles it overlaps.
//
// Used by the image tools, the atlas command-line tool and the glyph cache of the fonts.

#include <cstdint>
#include <vector>

// A placed rectangle: position and size in the bin. height == 0 means "did not fit".
struct YOXPackRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    constexpr bool operator==(const YOXPackRect& o) const = default;
};

// Placement rules by their numeric codes.
enum YOXPackHeuristic : int {
    PACK_BEST_SHORT_SIDE_FIT = 0,  // smaller short leftover; ties: smaller long leftover
    PACK_BEST_LONG_SIDE_FIT = 1,   // smaller long leftover; ties: smaller short leftover
    PACK_BEST_AREA_FIT = 2,        // smaller free area left; ties: smaller short leftover
    PACK_BOTTOM_LEFT = 3,          // lower bottom edge (y + height); ties: smaller x
    PACK_CONTACT_POINT = 4,        // longest edge contact with border and items; first wins
    PACK_HEURISTIC_COUNT = 5,
};

class CYOXRectPacker {
public:
    CYOXRectPacker() = default;
    CYOXRectPacker(int32_t width, int32_t height, bool allowRotation = false) {
        Init(width, height, allowRotation);
    }

    // One free rectangle covering the whole bin; no used rectangles. A size below 0 is
    // taken as 0 (a bin that holds nothing).
    void Init(int32_t width, int32_t height, bool allowRotation = false);

    // Places an item of width x height by the rule `heuristic` (YOXPackHeuristic). The
    // result has width and height swapped when the item was placed turned. An item that
    // does not fit, an empty or negative size and an unknown rule give a rectangle of
    // height 0 and change nothing.
    YOXPackRect Insert(int32_t width, int32_t height, int heuristic);

    int32_t BinWidth() const { return m_binWidth; }
    int32_t BinHeight() const { return m_binHeight; }
    bool AllowRotation() const { return m_allowRotation; }

    // Used area / bin area (0 for an empty bin).
    double Occupancy() const;

    const std::vector<YOXPackRect>& UsedRects() const { return m_used; }
    const std::vector<YOXPackRect>& FreeRects() const { return m_free; }

private:
    YOXPackRect FindPosition(int32_t width, int32_t height, int heuristic) const;
    int32_t ContactScore(int32_t x, int32_t y, int32_t width, int32_t height) const;
    void Place(const YOXPackRect& placed);

    int32_t m_binWidth = 0;
    int32_t m_binHeight = 0;
    bool m_allowRotation = false;
    std::vector<YOXPackRect> m_free;
    std::vector<YOXPackRect> m_used;
};
