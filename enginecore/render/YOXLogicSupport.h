#pragma once
// Small helpers shared by the logic components: sending a message to a window, reading
// message parameters, clamping float results into integer positions, and the
// "attribute of a window or of one of its render objects" reference.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/CIArchive.h"
#include "common/CYOXString.h"
#include "common/YOXRect.h"

class CYOXMessage;
class CYOXWindow;
class IRender;

namespace yox {

// Sends name with an empty message to window (sender: the window itself). False when the
// window was deleted by a handler on the way.
bool SendEmpty(CYOXWindow* window, const char* name);
// Sends name with msg to window; false when the window is gone afterwards.
bool SendTo(CYOXWindow* window, const char* name, CYOXMessage& msg, CYOXWindow* sender);
// The window that handle names when it still lives and is not deleted.
CYOXWindow* LiveWindow(uint32_t handle);
// A float as an int32 position: NaN gives 0, out of range saturates.
int32_t ToPos(double v);

// One attribute of a window (owner empty) or of the window's render object named owner
// (its name or type name). ref caches the attribute's index (-1: not resolved).
struct YOXAttrTarget {
    // Text of the attribute, or null when there is no such object or attribute.
    static const char* Get(CYOXWindow* window, const CYOXString& owner, const CYOXString& name,
                           int32_t& ref);
    // Sets text; false when there is no such object or attribute.
    static bool Set(CYOXWindow* window, const CYOXString& owner, const CYOXString& name,
                    int32_t& ref, const char* text);
    // Type code of the attribute (PT_NONE when missing).
    static int Type(CYOXWindow* window, const CYOXString& owner, const CYOXString& name,
                    int32_t& ref);
};

// New text of "increment", "decrement" and "reverse" assignments (kind 0, 1, 2) of an
// attribute of type code t whose current text is cur; empty for types without such a rule.
std::string SelfValue(int kind, int t, const char* cur, const char* value);

// The union of the rectangles of window's visible children; false when there is none.
bool VisibleChildBounds(CYOXWindow* window, YOXRect& out);

// A list of records (int32 count, then each record's Serial), by the archive's mode. A load
// replaces the list with the records read whole; a damaged count stops at the end of the
// data and never reserves memory up front. False when the archive failed.
template <class T>
bool SerialRecordList(CIArchive& ar, std::vector<std::unique_ptr<T>>& list) {
    if (ar.IsStoring()) {
        int32_t n = static_cast<int32_t>(list.size());
        if (!ar.SerialInt(n)) return false;
        for (auto& r : list)
            if (!r->Serial(ar)) return false;
        return true;
    }
    int32_t n = 0;
    if (!ar.SerialInt(n)) return false;
    std::vector<std::unique_ptr<T>> loaded;
    bool ok = true;
    for (int32_t i = 0; i < n; ++i) {
        auto r = std::make_unique<T>();
        if (!r->Serial(ar)) {
            ok = false;
            break;
        }
        loaded.push_back(std::move(r));
    }
    list = std::move(loaded);
    return ok;
}

// Decimal text of an integer ("%d", "%u").
std::string IntText(int64_t v);
// Text of a number with six decimals, as "%f" writes it.
std::string FloatText(double v);

}  // namespace yox
