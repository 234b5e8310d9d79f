/*
 * Packs rectangles into one bin with the MaxRects method: m_free holds free rectangles that may
 * overlap each other, and m_used holds the placed items. Insert asks FindPosition to score every
 * free rectangle that can hold the item. Place then cuts each free rectangle the item overlaps
 * into up to four strips and drops strips that lie inside another free rectangle. A
 * default-constructed packer has no free rectangles, so nothing fits until Init is called.
 */
#include "graphics/CYOXRectPacker.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

bool Contains(const YOXPackRect& outer, const YOXPackRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

bool Overlaps(const YOXPackRect& a, const YOXPackRect& b) {
    // Edges are half-open, so rectangles that only touch do not overlap.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// Length of the common part of the intervals [s1, e1) and [s2, e2), or 0.
int32_t CommonLength(int32_t s1, int32_t e1, int32_t s2, int32_t e2) {
    // Touching intervals such as [0, 5) and [5, 9) give 5 - 5 = 0.
    if (e1 < s2 || e2 < s1) return 0;
    return std::min(e1, e2) - std::max(s1, s2);
}

}  // namespace

void CYOXRectPacker::Init(int32_t width, int32_t height, bool allowRotation) {
    m_binWidth = std::max(width, 0);
    m_binHeight = std::max(height, 0);
    m_allowRotation = allowRotation;
    m_used.clear();
    m_free.clear();
    // A bin with a zero side gets no free rectangle, so every Insert fails.
    if (m_binWidth > 0 && m_binHeight > 0) m_free.push_back({0, 0, m_binWidth, m_binHeight});
}

double CYOXRectPacker::Occupancy() const {
    const double bin = double(m_binWidth) * double(m_binHeight);
    if (bin <= 0) return 0;
    double used = 0;
    for (const YOXPackRect& r : m_used)
        used += double(r.width) * double(r.height);
    return used / bin;
}

// Sums the lengths of the item's edges that touch a bin border or a used rectangle. For example, a
// 10 x 4 item at (0, 0) next to a used 3 x 8 rectangle at (10, 0) scores 4 + 10 for the borders
// plus 4 for the shared vertical edge, which is 18.
int32_t CYOXRectPacker::ContactScore(int32_t x, int32_t y, int32_t width, int32_t height) const {
    int32_t score = 0;
    if (x == 0 || x + width == m_binWidth) score += height;
    if (y == 0 || y + height == m_binHeight) score += width;
    for (const YOXPackRect& u : m_used) {
        if (u.x == x + width || u.x + u.width == x)
            score += CommonLength(u.y, u.y + u.height, y, y + height);
        if (u.y == y + height || u.y + u.height == y)
            score += CommonLength(u.x, u.x + u.width, x, x + width);
    }
    return score;
}

YOXPackRect CYOXRectPacker::FindPosition(int32_t width, int32_t height, int heuristic) const {
    // Stays all zero when nothing fits; height 0 is the "did not fit" signal that Insert checks.
    YOXPackRect best;
    // Lower scores win; the contact rule negates its score so that longer contact wins.
    int64_t bestScore1 = INT64_MAX;
    int64_t bestScore2 = INT64_MAX;
    auto consider = [&](const YOXPackRect& freeRect, int32_t w, int32_t h) {
        if (w > freeRect.width || h > freeRect.height) return;
        const int64_t leftW = freeRect.width - w;
        const int64_t leftH = freeRect.height - h;
        const int64_t shortSide = std::min(leftW, leftH);
        const int64_t longSide = std::max(leftW, leftH);
        int64_t s1 = 0, s2 = 0;
        switch (heuristic) {
            case PACK_BEST_SHORT_SIDE_FIT:
                s1 = shortSide;
                s2 = longSide;
                break;
            case PACK_BEST_LONG_SIDE_FIT:
                s1 = longSide;
                s2 = shortSide;
                break;
            case PACK_BEST_AREA_FIT:
                s1 = int64_t(freeRect.width) * freeRect.height - int64_t(w) * h;
                s2 = shortSide;
                break;
            case PACK_BOTTOM_LEFT:
                s1 = int64_t(freeRect.y) + h;
                s2 = freeRect.x;
                break;
            case PACK_CONTACT_POINT:
                s1 = -int64_t(ContactScore(freeRect.x, freeRect.y, w, h));
                s2 = 0;
                break;
        }
        // The strict comparisons keep the first candidate on a full tie, in m_free order, with the
        // unrotated item before the rotated one.
        if (s1 < bestScore1 || (s1 == bestScore1 && s2 < bestScore2)) {
            best = {freeRect.x, freeRect.y, w, h};
            bestScore1 = s1;
            bestScore2 = s2;
        }
    };
    for (const YOXPackRect& freeRect : m_free) {
        consider(freeRect, width, height);
        // A turned square is the same square, so it is tried only once.
        if (m_allowRotation && width != height) consider(freeRect, height, width);
    }
    return best;
}

YOXPackRect CYOXRectPacker::Insert(int32_t width, int32_t height, int heuristic) {
    // Rejecting an unknown rule here means the switch in FindPosition never scores every candidate
    // 0.
    if (width <= 0 || height <= 0 || heuristic < 0 || heuristic >= PACK_HEURISTIC_COUNT) return {};
    YOXPackRect placed = FindPosition(width, height, heuristic);
    if (placed.height == 0) return {};
    Place(placed);
    return placed;
}

void CYOXRectPacker::Place(const YOXPackRect& placed) {
    // Free rectangles that the item overlaps give up to four maximal pieces each.
    std::vector<YOXPackRect> pieces;
    size_t kept = 0;
    for (size_t i = 0; i < m_free.size(); ++i) {
        const YOXPackRect f = m_free[i];
        if (!Overlaps(f, placed)) {
            // Untouched rectangles are compacted to the front in place, and kept counts them.
            m_free[kept++] = f;
            continue;
        }
        // Example: free {0, 0, 100, 100} with item {0, 0, 30, 20} gives the below strip {0, 20,
        // 100, 80} and the right strip {30, 0, 70, 100}; each strip spans the whole other side of
        // f, so strips overlap.
        if (placed.y > f.y)  // above
            pieces.push_back({f.x, f.y, f.width, placed.y - f.y});
        if (placed.y + placed.height < f.y + f.height)  // below
            pieces.push_back({f.x, placed.y + placed.height, f.width,
                              f.y + f.height - (placed.y + placed.height)});
        if (placed.x > f.x)  // left
            pieces.push_back({f.x, f.y, placed.x - f.x, f.height});
        if (placed.x + placed.width < f.x + f.width)  // right
            pieces.push_back({placed.x + placed.width, f.y,
                              f.x + f.width - (placed.x + placed.width), f.height});
    }
    // The touched rectangles are discarded; only their strips can come back.
    m_free.resize(kept);

    // Drop contained rectangles. Untouched free rectangles stayed maximal among
    // themselves and none lies inside a new piece (a piece lies inside the rectangle it
    // was cut from), so only the pieces need checking: against the untouched ones and
    // against each other.
    std::vector<bool> drop(pieces.size(), false);
    for (size_t i = 0; i < pieces.size(); ++i) {
        for (size_t k = 0; k < kept && !drop[i]; ++k)
            if (Contains(m_free[k], pieces[i])) drop[i] = true;
        // Runs only while piece i is still kept; being contained in any single other kept piece is
        // enough to drop it.
        for (size_t j = 0; j < pieces.size() && !drop[i]; ++j) {
            if (i == j || drop[j]) continue;
            // Of two equal pieces the later one goes.
            if (Contains(pieces[j], pieces[i]) && (!(pieces[i] == pieces[j]) || j < i))
                drop[i] = true;
        }
    }
    // The surviving pieces are appended after the untouched rectangles.
    for (size_t i = 0; i < pieces.size(); ++i)
        if (!drop[i]) m_free.push_back(pieces[i]);
    // Recorded for ContactScore and Occupancy.
    m_used.push_back(placed);
}
