#pragma once
// Small helpers shared by the logic components: sending a message to a window, reading
// message parameters, clamping float results into integer positions, and the
// "attribute of a window or of one of its render objects" reference.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/CIArchive.h"
#include "common/CYOXString.h"
#include "common/YOXRect.h"

class CYOXMessage;
class CYOXWindow;
class IRender;
struct YOXAttrNumber;

namespace yox {

// Sends name with an empty message to window (sender: the window itself). False when the
// window was deleted by a handler on the way.
bool SendEmpty(CYOXWindow* window, const char* name);
// Sends name with msg to window; false when the window is gone afterwards.
bool SendTo(CYOXWindow* window, const char* name, CYOXMessage& msg, CYOXWindow* sender);
// Whether two zero-terminated names are equal. Message names are short and mostly differ
// early: an inline walk beats a call.
inline bool SameCName(const char* a, const char* b) {
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}
// Whether text equals name byte for byte (name is measured only when the bytes agree).
inline bool SameName(const CYOXString& text, const char* name) {
    return SameCName(text.c_str(), name) && std::strlen(name) == text.size();
}

// A record's value text with its number as atol reads it, read again only when the text
// changed: conditions and counters use the same value on every message.
class YOXValueNumber {
public:
    long Get(const CYOXString& value) {
        if (!m_bValid || m_strText != value.view()) {
            m_strText = value.str();
            m_nNumber = std::atol(m_strText.c_str());
            m_bValid = true;
        }
        return m_nNumber;
    }

private:
    std::string m_strText;
    long m_nNumber = 0;
    bool m_bValid = false;
};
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
    // Set with the number's text, the text made only when a notice carries it.
    static bool SetNumber(CYOXWindow* window, const CYOXString& owner, const CYOXString& name,
                          int32_t& ref, const YOXAttrNumber& number);
    // The value of an integer attribute, equal to what its text reads as; false when there
    // is no such attribute or it is not an integer.
    static bool GetInteger(CYOXWindow* window, const CYOXString& owner, const CYOXString& name,
                           int32_t& ref, int64_t& out);
    // Type code of the attribute (PT_NONE when missing).
    static int Type(CYOXWindow* window, const CYOXString& owner, const CYOXString& name,
                    int32_t& ref);
};

// New text of "increment", "decrement" and "reverse" assignments (kind 0, 1, 2) of an
// attribute of type code t whose current text is cur; empty for types without such a rule.
std::string SelfValue(int kind, int t, const char* cur, const char* value);
// The same for an attribute of an integer type t whose current value is cur (what its text
// reads as): the new value, the number whose decimal text SelfValue gives. False for other
// types (SelfValue then gives the text, or an empty one).
// value is the setter's value as atol reads it (atoi reads the same, cut to int).
bool SelfInteger(int kind, int t, int64_t cur, long value, int64_t& out);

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
