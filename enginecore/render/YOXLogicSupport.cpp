#include "render/YOXLogicSupport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "property/YOXPropertyTypes.h"
#include "render/IRender.h"
#include "window/CYOXWindow.h"

namespace yox {

namespace {

bool IsSignedType(int t) {
    return t == PT_INT || t == 5 || t == PT_CHAR || t == PT_SHORT;
}
bool IsUnsignedType(int t) {
    return t == PT_UCHAR || t == PT_USHORT || t == PT_UINT;
}

}  // namespace

// New text of "increment", "decrement" and "reverse" assignments (kind 0, 1, 2) of an
// attribute of type t whose current text is cur. Integer arithmetic wraps.
std::string SelfValue(int kind, int t, const char* cur, const char* value) {
    if (kind == 2) {
        if (IsSignedType(t))
            return IntText(static_cast<int32_t>(0u - static_cast<uint32_t>(std::atoi(cur))));
        if (t == PT_BOOL || t == PT_BOOL32 || t == PT_BIT)
            return std::strcmp(cur, "true") == 0 ? "false" : "true";
        if (IsUnsignedType(t)) return IntText(0u - static_cast<uint32_t>(std::atol(cur)));
        return {};
    }
    const bool add = kind == 0;
    if (IsSignedType(t)) {
        const uint32_t a = static_cast<uint32_t>(std::atoi(cur));
        const uint32_t b = static_cast<uint32_t>(std::atoi(value));
        return IntText(static_cast<int32_t>(add ? a + b : a - b));
    }
    if (IsUnsignedType(t)) {
        const uint32_t a = static_cast<uint32_t>(std::atol(cur));
        const uint32_t b = static_cast<uint32_t>(std::atol(value));
        return IntText(add ? a + b : a - b);
    }
    return {};
}

bool SendTo(CYOXWindow* window, const char* name, CYOXMessage& msg, CYOXWindow* sender) {
    if (!window || !window->IsAlive()) return false;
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
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(std::lround(v));
}

namespace {

IRender* OwnerRender(CYOXWindow* window, const CYOXString& owner) {
    return window->GetRender(owner.view());
}

}  // namespace

const char* YOXAttrTarget::Get(CYOXWindow* window, const CYOXString& owner, const CYOXString& name,
                               int32_t& ref) {
    if (!window) return nullptr;
    if (owner.empty()) {
        if (ref == -1) ref = window->GetAttributeNameRef(name.c_str());
        if (ref < 0 || window->GetAttributeType(ref) == PT_NONE) return nullptr;
        return window->GetAttribute(ref);
    }
    IRender* ro = OwnerRender(window, owner);
    if (!ro) return nullptr;
    if (ref == -1) ref = ro->GetAttributeNameRef(name.c_str());
    if (ref < 0 || ro->GetAttributeType(ref) == PT_NONE) return nullptr;
    return ro->GetAttribute(ref);
}

bool YOXAttrTarget::Set(CYOXWindow* window, const CYOXString& owner, const CYOXString& name,
                        int32_t& ref, const char* text) {
    if (!window || !text) return false;
    if (owner.empty()) {
        if (ref == -1) ref = window->GetAttributeNameRef(name.c_str());
        if (ref < 0 || window->GetAttributeType(ref) == PT_NONE) return false;
        window->SetAttribute(ref, text);
        return true;
    }
    IRender* ro = OwnerRender(window, owner);
    if (!ro) return false;
    if (ref == -1) ref = ro->GetAttributeNameRef(name.c_str());
    if (ref < 0 || ro->GetAttributeType(ref) == PT_NONE) return false;
    ro->SetAttribute(ref, text);
    return true;
}

int YOXAttrTarget::Type(CYOXWindow* window, const CYOXString& owner, const CYOXString& name,
                        int32_t& ref) {
    if (!window) return PT_NONE;
    if (owner.empty()) {
        if (ref == -1) ref = window->GetAttributeNameRef(name.c_str());
        return ref < 0 ? PT_NONE : window->GetAttributeType(ref);
    }
    IRender* ro = OwnerRender(window, owner);
    if (!ro) return PT_NONE;
    if (ref == -1) ref = ro->GetAttributeNameRef(name.c_str());
    return ref < 0 ? PT_NONE : ro->GetAttributeType(ref);
}

bool VisibleChildBounds(CYOXWindow* window, YOXRect& out) {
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
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string FloatText(double v) {
    if (!std::isfinite(v))
        return std::isnan(v) ? (std::signbit(v) ? "-nan" : "nan") : (v < 0 ? "-inf" : "inf");
    char buf[400];  // the largest double has 309 digits before the point
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    return std::string(buf, r.ptr);
}

}  // namespace yox
