/*
 * Square atlas packing built on CYOXRectPacker. YOXPackOrderOf sorts item indexes, YOXPackInto
 * feeds them to one packer, and YOXPackSquare judges whether a given side holds everything.
 * YOXPackSmallest binary-searches that side for each heuristic and order, and keeps the smallest
 * success.
 */
#include "graphics/YOXAtlasPack.h"

#include <algorithm>
#include <cmath>
#include <numeric>

std::vector<int> YOXPackOrderOf(const std::vector<YOXPackItem>& items, int order) {
    std::vector<int> index(items.size());
    std::iota(index.begin(), index.end(), 0);
    // Example: 10x2 and 5x5 put 10x2 first by longer side (10 against 5), but 5x5 first by area
    // (25 against 20). The perimeter key is width plus height, which orders the same as the full
    // perimeter.
    auto key = [&](int i) -> int64_t {
        const YOXPackItem& it = items[size_t(i)];
        switch (order) {
            case PACK_ORDER_AREA:
                return int64_t(it.width) * it.height;
            case PACK_ORDER_PERIMETER:
                return int64_t(it.width) + it.height;
            default:
                return std::max(it.width, it.height);
        }
    };
    std::stable_sort(index.begin(), index.end(), [&](int a, int b) { return key(a) > key(b); });
    return index;
}

std::vector<YOXPackRect> YOXPackInto(CYOXRectPacker& packer, const std::vector<YOXPackItem>& items,
                                     int heuristic, int order, bool stopAtFailure) {
    // Entries never reached stay default-constructed; with stopAtFailure that is the height-0 "did
    // not fit" the callers test for.
    std::vector<YOXPackRect> places(items.size());
    for (int i : YOXPackOrderOf(items, order)) {
        const YOXPackItem& it = items[size_t(i)];
        places[size_t(i)] = packer.Insert(it.width, it.height, heuristic);
        if (stopAtFailure && places[size_t(i)].height == 0) break;
    }
    return places;
}

YOXPackPlan YOXPackSquare(const std::vector<YOXPackItem>& items, int32_t side, int heuristic,
                          int order, bool rotate) {
    YOXPackPlan plan;
    plan.side = side;
    plan.heuristic = heuristic;
    plan.order = order;
    CYOXRectPacker packer(side, side, rotate);
    plan.places = YOXPackInto(packer, items, heuristic, order, true);
    double area = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        // One unplaced item fails the whole plan; occupancy is left at 0.
        if (plan.places[i].height == 0) return plan;
        area += double(items[i].width) * items[i].height;
    }
    plan.ok = true;
    plan.occupancy = side > 0 ? area / (double(side) * side) : 0;
    return plan;
}

YOXPackPlan YOXPackSmallest(const std::vector<YOXPackItem>& items, int32_t maxSide, bool rotate,
                            std::vector<int> heuristics, std::vector<int> orders) {
    if (heuristics.empty())
        for (int h = 0; h < PACK_HEURISTIC_COUNT; ++h)
            heuristics.push_back(h);
    if (orders.empty())
        for (int o = 0; o < PACK_ORDER_COUNT; ++o)
            orders.push_back(o);
    // No square below the largest side, nor below the total area, can hold everything.
    double area = 0;
    int32_t lower = 1;
    for (const YOXPackItem& it : items) {
        area += double(it.width) * it.height;
        lower = std::max(lower, std::max(it.width, it.height));
    }
    // Example: items 3x3 and 4x1 have area 13, whose root rounds up to 4, and a longest side of 4,
    // so the search starts at 4.
    lower = std::max<int32_t>(lower, int32_t(std::ceil(std::sqrt(area))));
    YOXPackPlan best;
    for (int h : heuristics) {
        for (int o : orders) {
            // The largest side still worth trying: below the best square found so far.
            int32_t hi = best.ok ? best.side - 1 : maxSide;
            if (hi < lower) continue;
            YOXPackPlan found = YOXPackSquare(items, hi, h, o, rotate);
            if (!found.ok) continue;
            int32_t lo = lower;
            // Binary search between the lower bound and the last side that fitted. found always
            // holds a fitting plan, and sides below lo are treated as failures. This assumes a
            // size that fits makes every larger size fit.
            while (lo < found.side) {
                const int32_t mid = lo + (found.side - lo) / 2;
                YOXPackPlan trial = YOXPackSquare(items, mid, h, o, rotate);
                if (trial.ok)
                    found = std::move(trial);
                else
                    lo = mid + 1;
            }
            if (!best.ok || found.side < best.side) best = std::move(found);
        }
    }
    return best;
}
