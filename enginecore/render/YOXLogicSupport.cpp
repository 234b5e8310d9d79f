/*
 * Implements the logic components' shared helpers: 32-bit wrapping arithmetic for self-referring
 * assignments and its text form, message delivery that reports whether the receiver survived,
 * handle-to-window lookup, float-to-position clamping, and reads and writes of one attribute on a
 * window or on one of its render objects. Every attribute accessor goes through OnTarget, which
 * picks the object and fills the caller's cached index on first use. An index filled once is
 * reused unchanged on later calls, so a cached ref belongs to one name on one object.
 */
#include "render/YOXLogicSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "property/YOXAttrNumber.h"
#include "property/YOXPropertyTypes.h"
#include "render/IRender.h"
#include "window/CYOXWindow.h"

namespace yox {

namespace {

// Type codes handled as signed 32-bit and read with atoi; the bare code 5 is counted among them as
// it stands.
bool IsSignedType(int t) {
    return t == PT_INT || t == 5 || t == PT_CHAR || t == PT_SHORT;
}
bool IsUnsignedType(int t) {
    return t == PT_UCHAR || t == PT_USHORT || t == PT_UINT;
}

}  // namespace

// Works in uint32 so overflow wraps instead of being undefined; kind 2 negates, kind 0 adds and
// every other kind subtracts. Signed types sign-extend the wrapped result (2147483647 + 1 gives
// -2147483648), unsigned ones stay positive (0 - 1 gives 4294967295).
bool SelfInteger(int kind, int t, int64_t cur, long value, int64_t& out) {
    // Integer arithmetic wraps at 32 bits.
    const uint32_t a = static_cast<uint32_t>(cur);
    const uint32_t b = static_cast<uint32_t>(value);
    if (IsSignedType(t)) {
        out = static_cast<int32_t>(kind == 2 ? 0u - a : kind == 0 ? a + b : a - b);
        return true;
    }
    if (IsUnsignedType(t)) {
        out = kind == 2 ? 0u - a : kind == 0 ? a + b : a - b;
        return true;
    }
    return false;
}

std::string SelfValue(int kind, int t, const char* cur, const char* value) {
    // Reversing gives "false" only for exactly "true"; any other text, "1" included, becomes
    // "true".
    if (kind == 2 && (t == PT_BOOL || t == PT_BOOL32 || t == PT_BIT))
        return std::strcmp(cur, "true") == 0 ? "false" : "true";
    // The current text as "%d" or "%u" values are read.
    const int64_t a = IsSignedType(t) ? std::atoi(cur) : std::atol(cur);
    int64_t v = 0;
    return SelfInteger(kind, t, a, std::atol(value), v) ? IntText(v) : std::string();
}

bool SendTo(CYOXWindow* window, const char* name, CYOXMessage& msg, CYOXWindow* sender) {
    if (!window || !window->IsAlive()) return false;
    // The handle is read before dispatch because a handler may delete the window; success then
    // needs the handle to still resolve to this same undeleted window.
    const uint32_t h = window->GetWindowHandle();
    window->ProcMessage(name, msg, sender);
    return LiveWindow(h) == window;
}

bool SendEmpty(CYOXWindow* window, const char* name) {
    CYOXMessage msg;
    return SendTo(window, name, msg, window);
}

CYOXWindow* LiveWindow(uint32_t handle) {
    if (handle == 0) return nullptr;
    CYOXWindow* w = CYOXWindow::FromHandle(handle);
    return w && !w->IsDeleted() ? w : nullptr;
}

int32_t ToPos(double v) {
    // NaN gives 0 and values past the int32 ends saturate; the rest round half away from zero, so
    // 2.5 gives 3 and -2.5 gives -3.
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(std::lround(v));
}

namespace {

// Resolves the attribute's object (the window, or its render object named owner) and fills
// the attribute's index when unresolved; then fn(object). missing when there is no object.
template <class R, class Fn>
R OnTarget(CYOXWindow* window, const CYOXString& owner, const CYOXString& name, int32_t& ref,
           R missing, Fn&& fn) {
    if (!window) return missing;
    if (owner.empty()) {
        // The index is looked up only while ref is -1; afterwards it is used as is, even if window
        // or owner differ on a later call.
        if (ref == -1) ref = window->GetAttributeNameRef(name.c_str());
        return fn(*window);
    }
    // A non-empty owner that names no render object makes every accessor return its missing value.
    IRender* ro = window->GetRender(owner.view());
    if (!ro) return missing;
    if (ref == -1) ref = ro->GetAttributeNameRef(name.c_str());
    return fn(*ro);
}

}  // namespace

const char* YOXAttrTarget::Get(CYOXWindow* window, const CYOXString& owner, const CYOXString& name,
                               int32_t& ref) {
    return OnTarget<const char*>(window, owner, name, ref, nullptr, [&ref](auto& t) -> const char* {
        // A negative ref left by resolution, or a PT_NONE type, counts as no such attribute.
        if (ref < 0 || t.GetAttributeType(ref) == PT_NONE) return nullptr;
        return t.GetAttribute(ref);
    });
}

bool YOXAttrTarget::Set(CYOXWindow* window, const CYOXString& owner, const CYOXString& name,
                        int32_t& ref, const char* text) {
    if (!text) return false;
    return OnTarget(window, owner, name, ref, false, [&ref, text](auto& t) {
        if (ref < 0 || t.GetAttributeType(ref) == PT_NONE) return false;
        t.SetAttribute(ref, text);
        return true;
    });
}

bool YOXAttrTarget::SetNumber(CYOXWindow* window, const CYOXString& owner, const CYOXString& name,
                              int32_t& ref, const YOXAttrNumber& number) {
    return OnTarget(window, owner, name, ref, false, [&ref, &number](auto& t) {
        if (ref < 0 || t.GetAttributeType(ref) == PT_NONE) return false;
        t.SetAttributeNumber(ref, number);
        return true;
    });
}

bool YOXAttrTarget::GetInteger(CYOXWindow* window, const CYOXString& owner, const CYOXString& name,
                               int32_t& ref, int64_t& out) {
    return OnTarget(window, owner, name, ref, false,
                    [&ref, &out](auto& t) { return ref >= 0 && t.GetAttributeInteger(ref, out); });
}

int YOXAttrTarget::Type(CYOXWindow* window, const CYOXString& owner, const CYOXString& name,
                        int32_t& ref) {
    return OnTarget<int>(window, owner, name, ref, PT_NONE, [&ref](auto& t) -> int {
        return ref < 0 ? PT_NONE : t.GetAttributeType(ref);
    });
}

bool VisibleChildBounds(CYOXWindow* window, YOXRect& out) {
    // out is written only when a visible child exists: the first seeds it, later ones widen it, so
    // (0,0,10,10) and (5,-2,20,8) give (0,-2,20,10). Deleted and hidden children are skipped.
    bool any = false;
    for (CYOXWindow* c = window->GetFirstChild(); c; c = c->GetNextSibling()) {
        if (c->IsDeleted() || !c->IsBitSet(STATUS_IsVisible)) continue;
        const YOXRect r = c->GetRect();
        if (!any) {
            out = r;
            any = true;
        } else {
            out.left = std::min(out.left, r.left);
            out.top = std::min(out.top, r.top);
            out.right = std::max(out.right, r.right);
            out.bottom = std::max(out.bottom, r.bottom);
        }
    }
    return any;
}

std::string IntText(int64_t v) {
    return YOXAttrNumber::Integer(v).Text();
}

std::string FloatText(double v) {
    return YOXAttrNumber::Real(v).Text();
}

}  // namespace yox
