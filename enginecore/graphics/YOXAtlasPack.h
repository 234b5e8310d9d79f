#pragma once
// Packing many pictures into one square texture with the rectangle packer: the packing
// orders, one packing pass, and the search for the smallest square that holds everything
// (over every placement rule and order). Shared by the atlas tool and the benchmarks.

#include <cstdint>
#include <vector>

#include "graphics/CYOXRectPacker.h"

struct YOXPackItem {
    int32_t width = 0;
    int32_t height = 0;
};

// Orders in which items are offered to the packer, largest first.
enum YOXPackOrder : int {
    PACK_ORDER_LONGER_SIDE = 0,  // the order of the editor's texture merging
    PACK_ORDER_AREA = 1,
    PACK_ORDER_PERIMETER = 2,
    PACK_ORDER_COUNT = 3,
};

struct YOXPackPlan {
    bool ok = false;
    int32_t side = 0;  // the square bin
    int heuristic = PACK_BEST_AREA_FIT;
    int order = PACK_ORDER_LONGER_SIDE;
    // Per item (in the caller's order): where it went; width and height are swapped when
    // it was placed turned.
    std::vector<YOXPackRect> places;
    double occupancy = 0;  // items' area / bin area
};

// Item indexes in packing order (ties keep the caller's order).
std::vector<int> YOXPackOrderOf(const std::vector<YOXPackItem>& items, int order);

// Offers the items to packer in the given order (every one with rule heuristic) and
// returns where each went, in the caller's order; an item that did not fit gets a
// rectangle of height 0. With stopAtFailure the pass ends at the first item that does not
// fit (the later ones keep height 0). The one packing loop of the atlas tool and the
// editor's texture merging.
std::vector<YOXPackRect> YOXPackInto(CYOXRectPacker& packer, const std::vector<YOXPackItem>& items,
                                     int heuristic, int order, bool stopAtFailure = false);

// Packs every item into a side x side bin; plan.ok is false when one does not fit.
YOXPackPlan YOXPackSquare(const std::vector<YOXPackItem>& items, int32_t side, int heuristic,
                          int order, bool rotate);

// The smallest square (up to maxSide) that holds every item, searched over the given rules
// and orders; plan.ok is false when not even maxSide holds them. Empty lists: every rule or
// every order.
YOXPackPlan YOXPackSmallest(const std::vector<YOXPackItem>& items, int32_t maxSide, bool rotate,
                            std::vector<int> heuristics = {}, std::vector<int> orders = {});
