// CYOXWindow: the property description and the callbacks its groups carry.
#include <string>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "property/CYOXEditHook.h"
#include "property/YOXDeclareTable.h"
#include "property/YOXPropertyText.h"
#include "render/CYOXRenderRegistry.h"
#include "render/IRender.h"
#include "window/CYOXLayoutProperties.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"
#include "window/YOXMessageNames.h"
#include "window/YOXWindowTable.h"
#include "window/YOXWindowWalk.h"

namespace {

// Choice lists for the editor are entries separated and ended by '|'; this one gives the two texts
// a PK_CHOICE_TEXT bit field shows.
constexpr char kBool[] = "false|true|";
// Nine choices, shared by curState and subState.
constexpr char kStates[] = "State0|State1|State2|State3|State4|State5|State6|State7|State8|";
// Eleven choices, shared by nLayer and nMaxLayer.
constexpr char kLayers[] = "0|1|2|3|4|5|6|7|8|9|10|";
constexpr char kHotAligns[] =
    "ALIGN_TOPLEFT|ALIGN_TOPCENTER|ALIGN_CENTER|ALIGN_BOTTOMCENTER|ALIGN_BOTTOMLEFT|"
    "ALIGN_BOTTOMRIGHT|ALIGN_TOPRIGHT|";
// Each entry becomes a command of the group that carries this list, and the group's callback
// receives it as text; OnWindowCommand hands it to DoWindowCommand unchanged.
constexpr char kWindowCommands[] = "Copy|Paste|OutputAttribute|";
// Commands of the WndLayout group, passed as text to DoLayoutCommand by OnLayoutCommand.
constexpr char kLayoutCommands[] =
    "Copy|Paste|fill|center|top|bottom|left|right|left_right|top_bottom|";
// Commands on each render entry's group; OnRenderListCommand receives them together with that
// entry's object.
constexpr char kRenderCommands[] =
    "DeleteRender|LayerUp|LayerDown|LayerTop|LayerBottom|Copy|ReplaceByPaste|OutputAttribute|";

// Pairs the name the editor shows with a bit index of m_nStatus.
struct StatusBitName {
    const char* name;
    int bit;
};

// Each of these bits is declared with OnStatusChange, which tells bits apart only by this shown
// name, so renaming the "IsVisible" or "IsSelected" entries silences their notifications. The
// shown name can differ from the constant, as "IsCanLongClick" does.
constexpr StatusBitName kStatusBits[] = {
    {"IsVisible", STATUS_IsVisible},
    {"IsDisable", STATUS_IsDisable},
    {"IsActive", STATUS_IsActive},
    {"IsSelected", STATUS_IsSelected},
    {"IsFrameWindow", STATUS_IsFrameWindow},
    {"IsExternWindow", STATUS_IsExternWindow},
    {"IsClipChildren", STATUS_IsClipChildren},
    {"IsClipSelf", STATUS_IsClipSelf},
    {"IsHideChildren", STATUS_IsHideChildren},
    {"IsCanFocus", STATUS_IsCanFocus},
    {"IsCanBeSelected", STATUS_IsCanBeSelected},
    {"IsLocked", STATUS_IsLocked},
    {"IsLockPos", STATUS_IsLockPos},
    {"IsDisableChildren", STATUS_IsDisableChildren},
    {"IsNotDirty", STATUS_IsNotDirty},
    {"IsParentRender", STATUS_IsParentRender},
    {"IsCharCache", STATUS_IsCharCache},
    {"IsNotSerialChild", STATUS_IsNotSerialChild},
    {"IsOpenIME", STATUS_IsOpenIME},
    {"IsIMEAjust", STATUS_IsIMEAjust},
    {"EnableDrag", STATUS_EnableDrag},
    {"BeCareOfAttribute", STATUS_BeCareOfAttribute},
    {"IsNotSerialByParent", STATUS_IsNotSerialByParent},
    {"IsCanLongClick", STATUS_IsLongClick},
};

// DeclareProperties indexes this by bit - STATUS_UserBitStart for every bit up to 31, so it needs
// one name for each bit from STATUS_UserBitStart through 31.
constexpr const char* kUserBits[] = {"StatusBit24", "StatusBit25", "StatusBit26", "StatusBit27",
                                     "StatusBit28", "StatusBit29", "StatusBit30", "StatusBit31"};

// Every callback and accessor here gets `this` of the window as its userData or object, which
// makes this cast valid.
CYOXWindow* AsWindow(void* p) {
    return static_cast<CYOXWindow*>(p);
}

// ---- Computed attributes.

// The computed attributes read and write ints: a decimal text is read as "%d" reads it, and
// the integer forms take the same 64-bit value down to an int.
template <bool Absolute, bool IsX>
int64_t GetHotPosCoord(void* o) {
    // Absolute picks the hot position GetHotPos reports for that flag, and IsX picks one
    // coordinate; the four instantiations back HotPosX/Y and AbsHotPosX/Y.
    const YOXPoint p = AsWindow(o)->GetHotPos(Absolute);
    return IsX ? p.x : p.y;
}

template <bool Absolute, bool IsX>
void SetHotPosCoord(void* o, int64_t value) {
    // The whole point is read first so that the other coordinate is written back unchanged:
    // setting HotPosX to 40 when the point is (10, 20) calls SetHotPos with (40, 20).
    CYOXWindow* w = AsWindow(o);
    YOXPoint p = w->GetHotPos(Absolute);
    (IsX ? p.x : p.y) = static_cast<int>(value);
    w->SetHotPos(p, Absolute);
}

// Width and height go through the window's getters and setters, not a field, so the editor shows
// and sets the same values the window's own code uses.
int64_t GetWidth(void* o) {
    return AsWindow(o)->GetWidth();
}
void SetWidth(void* o, int64_t value) {
    AsWindow(o)->SetWidth(static_cast<int>(value));
}
int64_t GetHeight(void* o) {
    return AsWindow(o)->GetHeight();
}
void SetHeight(void* o, int64_t value) {
    AsWindow(o)->SetHeight(static_cast<int>(value));
}

// An accessor pair on integers with its text forms.
template <int64_t (*Get)(void*), void (*Set)(void*, int64_t)>
constexpr YOXPropertyAccessor IntegerAccessor() {
    // One Get/Set pair yields all four forms: text is the decimal of Get, and text that
    // yox::ParseSigned rejects is ignored, leaving the value as it was.
    return {
        [](void* o) { return std::to_string(Get(o)); },
        [](void* o, const char* text) {
            // The zero is never stored: Set runs only when parsing succeeds.
            int64_t v = 0;
            if (yox::ParseSigned(text, v)) Set(o, v);
        },
        Get,
        Set,
    };
}

// One accessor object per combination, with static storage, so the address EditFunction receives
// stays valid for as long as the table refers to it.
template <bool Absolute, bool IsX>
const YOXPropertyAccessor kHotPosAccessor =
    IntegerAccessor<&GetHotPosCoord<Absolute, IsX>, &SetHotPosCoord<Absolute, IsX>>();

const YOXPropertyAccessor kWidthAccessor = IntegerAccessor<&GetWidth, &SetWidth>();
const YOXPropertyAccessor kHeightAccessor = IntegerAccessor<&GetHeight, &SetHeight>();

// ---- Group callbacks.

void OnWindowCommand(void* userData, const char* text, void*, CYOXMessage*) {
    // Both the window and the command text must be present; otherwise the command is dropped.
    if (userData && text) AsWindow(userData)->DoWindowCommand(text);
}

void OnLayoutCommand(void* userData, const char* text, void*, CYOXMessage*) {
    if (userData && text) AsWindow(userData)->DoLayoutCommand(text);
}

// Shared by the list group and every entry group; both carry the window as userData.
void OnRenderListCommand(void* userData, const char* text, void* object, CYOXMessage*) {
    if (!userData || !text) return;
    // The list group's object is the window itself, so object == userData means "no entry", and
    // nullptr is passed as the render.
    CYOXWindow* w = AsWindow(userData);
    // The list group carries the window; an entry's group carries its object.
    w->DoRenderListCommand(text, object == userData ? nullptr : static_cast<IRender*>(object));
}

// The edited text is ignored: any change to the attached field only marks the window dirty.
void OnMarkDirty(void* userData, const char*, void*, CYOXMessage*) {
    if (userData) AsWindow(userData)->SetDirty();
}

// A message with no payload; the window is also named as the sender.
void SendEmpty(CYOXWindow& w, const char* name, CYOXWindow* sender) {
    CYOXMessage msg;
    w.ProcMessage(name, msg, sender);
}

// "OnShow"/"OnHide" to x and, recursively, to its children whose own visible bit is set.
void VisibilityWalk(CYOXWindow& x, const char* name) {
    // Keeps x busy while its own handlers run.
    CYOXWindow::BusyScope busy(x);
    SendEmpty(x, name, &x);
    // Children are chosen by their own visible bit, not by IsVisible, so the walk also enters
    // children of a window whose STATUS_IsHideChildren bit is set.
    YOXForEachChild(x, [name](CYOXWindow& c) {
        if (c.IsBitSet(STATUS_IsVisible)) VisibilityWalk(c, name);
    });
}

// Runs after the editor has written the bit. It acts only on the "IsVisible" and "IsSelected" leaf
// names and only for windows not yet deleted; any other status bit changes silently.
void OnStatusChange(void* userData, const char* text, void*, CYOXMessage*) {
    if (!userData) return;
    CYOXWindow& w = *AsWindow(userData);
    if (w.IsDeleted()) return;
    const std::string_view name = yox::PropertyLeafName(text);
    if (name == "IsVisible") {
        // Sent whether or not the bit changed; frame windows are not raised here.
        if (w.IsVisible()) {
            // w.IsVisible() is the effective visibility, so a window whose own bit was set under a
            // hidden parent receives "OnHide" rather than "OnShow".
            VisibilityWalk(w, YOXMsg::OnShow);
        } else {
            VisibilityWalk(w, YOXMsg::OnHide);
            // Hiding w may hide the modal window if it is w or lies below it; the modal is then
            // cleared.
            CYOXWindowMgr& mgr = w.GetContext()->GetWindowMgr();
            if (CYOXWindow* modal = mgr.GetModal(); modal && !modal->IsVisible())
                mgr.SetModal(nullptr);
        }
    } else if (name == "IsSelected") {
        // Unlike SetSelected, the bit is already changed here, so the message follows its current
        // value, whether or not it actually changed.
        if (!w.IsBitSet(STATUS_IsCanBeSelected)) return;
        CYOXWindow::BusyScope busy(w);
        if (w.IsBitSet(STATUS_IsSelected)) {
            SendEmpty(w, YOXMsg::OnSelected, &w);
            // The "OnSelected" handlers may have deleted w, so the parent is told only if w
            // survived.
            if (CYOXWindow* parent = w.GetParent(); parent && !w.IsDeleted())
                SendEmpty(*parent, YOXMsg::OnChildSelected, &w);
        } else {
            SendEmpty(w, YOXMsg::OnUnselected, &w);
        }
    }
}

}  // namespace

// Every window shares this single table.
CYOXEditHook& YOXWindowTable() {
    static CYOXEditHook* table = new CYOXEditHook();  // lives for the life of the program
    return *table;
}

// Rebuilds the shared table for the given window, so a reference from an earlier call now
// describes this window.
CYOXEditHook& YOXWindowAttributeTable(CYOXWindow& window) {
    CYOXEditHook& table = YOXWindowTable();
    table.Build(&window, [&window](CIEditHook* sink) { window.DeclareProperties(sink); });
    return table;
}

// Groups nest through BeginGroup then PushGroup, each closed by PopGroup; the calls must balance,
// or later groups land under the wrong parent.
void CYOXWindow::DeclareProperties(CIEditHook* sink) {
    if (!sink) return;
    sink->BeginGroup(this, "CYOXWindow", PK_COMMANDS, kWindowCommands, &OnWindowCommand, this);
    sink->PushGroup();

    // A group with no object serves only as a heading for the fields declared under it.
    sink->BeginGroup(nullptr, "Attribute", PK_READONLY);
    sink->PushGroup();
    sink->EditString(&m_strName, "name", PK_EDIT);
    sink->EditString(&m_strClassName, "className", PK_EDIT);
    sink->EditString(&m_strAddString, "addString", PK_EDIT);
    // The states are bytes shown as signed: 255 reads "-1".
    sink->EditChar(reinterpret_cast<int8_t*>(&m_nState), "curState", PK_CHOICE_INDEX, kStates);
    sink->EditChar(reinterpret_cast<int8_t*>(&m_nSubState), "subState", PK_CHOICE_INDEX, kStates);
    // Read-only, because SetState writes it after the enter handlers.
    sink->EditChar(reinterpret_cast<int8_t*>(&m_nOldState), "oldState", PK_READONLY);
    sink->EditUInt(&m_nAddData, "addData", PK_EDIT);
    sink->EditInt(&m_nLayer, "nLayer", PK_CHOICE_INDEX, kLayers);
    sink->EditInt(&m_nMaxLayer, "nMaxLayer", PK_CHOICE_INDEX, kLayers);
    // The default "-1" is the value the pool uses for "no script proxy".
    sink->EditInt(&m_nLuaObjRef, "LuaObjRef", PK_READONLY, "-1");
    sink->PopGroup();

    // Named bits get OnStatusChange; user bits are declared with no callback.
    sink->BeginGroup(&m_nStatus, "Status", PK_READONLY);
    sink->PushGroup();
    for (const StatusBitName& b : kStatusBits)
        sink->EditBit(&m_nStatus, b.bit, b.name, PK_CHOICE_TEXT, kBool, &OnStatusChange, this);
    for (int bit = STATUS_UserBitStart; bit < 32; ++bit)
        sink->EditBit(&m_nStatus, bit, kUserBits[bit - STATUS_UserBitStart], PK_CHOICE_TEXT, kBool);
    sink->PopGroup();

    sink->BeginGroup(nullptr, "ClipOffset", PK_READONLY);
    sink->PushGroup();
    // m_aClipOffset is stored as left, right, top, bottom, the order SetClipOffset and SerialHead
    // use, while the editor lists left, top, right, bottom.
    sink->EditUShort(&m_aClipOffset[0], "left", PK_EDIT);
    sink->EditUShort(&m_aClipOffset[2], "top", PK_EDIT);
    sink->EditUShort(&m_aClipOffset[1], "right", PK_EDIT);
    sink->EditUShort(&m_aClipOffset[3], "bottom", PK_EDIT);
    sink->PopGroup();

    sink->BeginGroup(nullptr, "Hot", PK_READONLY);
    sink->PushGroup();
    sink->EditInt(&m_nHotAlign, "nHotAlign", PK_CHOICE_INDEX, kHotAligns);
    sink->EditInt(&m_nHotOffsetX, "HotOffsetX", PK_EDIT, "0");
    sink->EditInt(&m_nHotOffsetY, "HotOffsetY", PK_EDIT, "0");
    // These fields live in no member: each read and write goes through the accessor, with `this`
    // as its object.
    sink->EditFunction(&kHotPosAccessor<false, true>, "HotPosX", PK_EDIT, "0", nullptr, this, 1);
    sink->EditFunction(&kHotPosAccessor<false, false>, "HotPosY", PK_EDIT, "0", nullptr, this, 1);
    sink->EditFunction(&kHotPosAccessor<true, true>, "AbsHotPosX", PK_EDIT, "0", nullptr, this, 1);
    sink->EditFunction(&kHotPosAccessor<true, false>, "AbsHotPosY", PK_EDIT, "0", nullptr, this, 1);
    sink->PopGroup();

    sink->BeginGroup(nullptr, "SIZE", PK_READONLY);
    sink->PushGroup();
    sink->EditFunction(&kWidthAccessor, "Width", PK_EDIT, "0", nullptr, this, 1);
    sink->EditFunction(&kHeightAccessor, "Height", PK_EDIT, "0", nullptr, this, 1);
    // A direct edit here only marks the window dirty; it skips the "OnExtX" and the like that
    // SetExtX and its siblings send.
    sink->EditInt(&m_nExtX, "nExtX", PK_EDIT, "", &OnMarkDirty, this);
    sink->EditInt(&m_nExtY, "nExtY", PK_EDIT, "", &OnMarkDirty, this);
    sink->EditInt(&m_nExtW, "nExtW", PK_EDIT, "", &OnMarkDirty, this);
    sink->EditInt(&m_nExtH, "nExtH", PK_EDIT, "", &OnMarkDirty, this);
    // The layout group nests inside SIZE, so two PopGroups follow its fields.
    sink->BeginGroup(&m_layout, "WndLayout", PK_COMMANDS, kLayoutCommands, &OnLayoutCommand, this);
    sink->PushGroup();
    YOXDeclareTable(sink, YOXLayoutPropertyDecls(), &m_layout, &OnMarkDirty, this);
    sink->PopGroup();
    sink->PopGroup();

    // The render list: each object describes itself (detached: objects have their own
    // attribute tables).
    const std::string listCommands = "Paste|" + CYOXRenderRegistry::Get().GetClassList();
    // The list's commands are "Paste" followed by the registered render class names.
    sink->BeginGroup(this, "RenderLst", PK_COMMANDS, listCommands.c_str(), &OnRenderListCommand,
                     this, 0, 1);
    sink->PushGroup();
    for (const auto& r : m_renders) {
        // A slot can be empty while DelRender defers the destruction of its object; such slots are
        // not shown.
        if (!r) continue;
        // Each entry's group carries the render object and is titled by its ID.
        sink->BeginGroup(r.get(), r->GetID(), PK_COMMANDS, kRenderCommands, &OnRenderListCommand,
                         this, 1, 1);
        sink->PushGroup();
        r->DeclareProperties(sink);
        sink->PopGroup();
    }
    sink->PopGroup();

    // Four bytes in red, green, blue, alpha order, the same order SetMask writes.
    sink->BeginGroup(m_aMask, "Mask", PK_COLOR);
    sink->PushGroup();
    sink->EditUChar(&m_aMask[0], "red", PK_SLIDER, "0:255");
    sink->EditUChar(&m_aMask[1], "green", PK_SLIDER, "0:255");
    sink->EditUChar(&m_aMask[2], "blue", PK_SLIDER, "0:255");
    sink->EditUChar(&m_aMask[3], "alpha", PK_SLIDER, "0:255");
    sink->PopGroup();

    sink->BeginGroup(&m_fScaleX, "Scale", PK_COMMANDS, "");
    sink->PushGroup();
    // Scale edits mark the window dirty, as SetScale does.
    sink->EditFloat(&m_fScaleX, "%f", "fScaleX", PK_SLIDER, "0:1000:100", &OnMarkDirty, this);
    sink->EditFloat(&m_fScaleY, "%f", "fScaleY", PK_SLIDER, "0:1000:100", &OnMarkDirty, this);
    sink->PopGroup();

    // Closes the outer CYOXWindow group.
    sink->PopGroup();
}
