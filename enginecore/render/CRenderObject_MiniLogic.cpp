/*
 * Runs, per named message of its window, a list of attribute assignments on related windows, and
 * edits those lists from the property pane. The constructor registers only the load handler;
 * OnLoad calls Initialize, which registers Handler for each item's message and books the
 * ListenGlobal ones on the window manager. Handler forwards to Dispatch, which picks the first
 * item with the message's name and runs Apply on its links in order. Each Apply resolves and
 * caches a target window, works out a text according to nValueType and sets it on the target's
 * attribute. DoCommand adds, deletes, copies and pastes items and links through two clipboards
 * shared by the whole process.
 */
#include "render/CRenderObject_MiniLogic.h"

#include <algorithm>
#include <cstring>

#include "common/CIArchive.h"
#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "property/CIEditHook.h"
#include "property/YOXPropertyTypes.h"
#include "render/YOXLogicSupport.h"
#include "render/YOXLogicTargets.h"
#include "services/CYOXStartupCfg.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"
#include "window/YOXMessageNames.h"

namespace {

// Choice lists for the pane, each entry ended by '|'.
constexpr char kBool[] = "false|true|";
// Entry i is the digit i, so the chosen index is the parameter number itself.
constexpr char kDigits[] = "0|1|2|3|4|5|6|7|8|9|";

// The clipboards of items and links, shared by every MiniLogic of the process.
CYOXMessage& ItemClipboard() {
    static CYOXMessage* clip = new CYOXMessage();  // kept for the life of the program
    return *clip;
}
CYOXMessage& LinkClipboard() {
    static CYOXMessage* clip = new CYOXMessage();
    return *clip;
}

// Stores r into clip (replacing what it held).
template <class T>
void Store(CYOXMessage& clip, T& r) {
    // Clearing first leaves only the record copied last in the clipboard.
    clip.setMode(SM_WRITE);
    clip.GetMemFile().Clear();
    r.Serial(clip);
}

// Reads r from clip; false when the clipboard is empty or damaged.
template <class T>
bool Load(CYOXMessage& clip, T& r) {
    // Nothing has been copied yet, so there is nothing to read.
    if (clip.GetSize() == 0) return false;
    clip.setMode(SM_READ);
    return r.Serial(clip);
}

}  // namespace

bool CRenderObject_MiniLogic::Link::Serial(CIArchive& ar) {
    // The && chain stops at the first field that fails, so ok is false and the later fields are
    // left untouched; the order of the calls is the stored form.
    const bool ok = ar.SerialString(YOXWindowName) && ar.SerialString(RenderName) &&
                    ar.SerialString(AttributeName) && ar.SerialString(value) &&
                    ar.SerialInt(nObjectID) && ar.SerialInt(nValueType) &&
                    ar.SerialInt(nParamIndex);
    // The attribute reference and the target handle are caches that are not stored, so after a
    // load they are reset and Apply resolves them again.
    if (ar.IsLoading()) {
        nAttributeNameRef = -1;
        hTarget = 0;
    }
    return ok;
}

// Stored form: msg, then the link list, then ListenGlobal; the first failure ends the read.
bool CRenderObject_MiniLogic::Item::Serial(CIArchive& ar) {
    if (!ar.SerialString(msg)) return false;
    if (!yox::SerialRecordList(ar, varLst)) return false;
    return ar.SerialUIBoolean(ListenGlobal);
}

CRenderObject_MiniLogic::CRenderObject_MiniLogic() {
    // Only the load handler is registered here; the handlers of the items come later from
    // Initialize.
    SetPropertySink(ClassSink<CRenderObject_MiniLogic>());
    RegisterHandler(YOXMsg::OnLoad, Bind<&CRenderObject_MiniLogic::OnLoad>());
}

CRenderObject_MiniLogic::Item& CRenderObject_MiniLogic::AddItem() {
    // The item is held by unique_ptr, so the returned reference stays valid when the vector grows,
    // until that item is deleted.
    m_items.push_back(std::make_unique<Item>());
    return *m_items.back();
}

CRenderObject_MiniLogic::Item* CRenderObject_MiniLogic::GetItem(int index) const {
    // An out-of-range index, for example 3 with three items, gives nullptr.
    if (index < 0 || index >= GetItemCount()) return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

void CRenderObject_MiniLogic::Serial(CIArchive& ar) {
    yox::SerialRecordList(ar, m_items);
}

// Each group is declared with the object it stands for (this, an item, a link list or a link). The
// pane hands that pointer back as the object of a command, and DoCommand uses it to find the
// entry.
void CRenderObject_MiniLogic::DeclareProperties(CIEditHook* sink) {
    if (!sink) return;
    sink->BeginGroup(this, "MiniLogic", PK_COMMANDS, "AddLogic|Paste|", &OnCommand, this);
    sink->PushGroup();
    DeclareBase(sink);
    for (auto& item : m_items) {
        sink->BeginGroup(item.get(), item->msg.c_str(), PK_COMMANDS,
                         "Delete|Copy|ReplaceByPaste|Run|", &OnCommand, this, 0, 1);
        sink->PushGroup();
        sink->EditString(&item->msg, "msg", PK_EDIT);
        sink->EditBOOL(&item->ListenGlobal, "ListenGlobal", PK_CHOICE_INDEX, kBool);
        sink->BeginGroup(&item->varLst, "varLst", PK_COMMANDS, "AddVariable|Paste|", &OnCommand,
                         this);
        sink->PushGroup();
        for (auto& l : item->varLst) {
            sink->BeginGroup(l.get(), l->AttributeName.c_str(), PK_COMMANDS, "Delete|Copy|",
                             &OnCommand, this);
            sink->PushGroup();
            // Edits to the fields that choose the target call OnRefChanged with the link, so the
            // cached target and reference are dropped.
            sink->EditInt(&l->nObjectID, "nObjectID", PK_CHOICE_INDEX,
                          "Window|Parent|Child|Sibling|", &OnRefChanged, l.get());
            sink->EditString(&l->YOXWindowName, "YOXWindowName", PK_EDIT, "", &OnRefChanged,
                             l.get());
            sink->EditString(&l->RenderName, "RenderName", PK_EDIT, "", &OnRefChanged, l.get());
            sink->EditString(&l->AttributeName, "AttributeName", PK_EDIT, "", &OnRefChanged,
                             l.get());
            sink->EditInt(&l->nAttributeNameRef, "nAttributeNameRef", PK_READONLY);
            // The order of these entries is the case number in Apply: String is 0 and ReverseSelf
            // is 8.
            sink->EditInt(&l->nValueType, "nValueType", PK_CHOICE_INDEX,
                          "String|Attribute|AppSet|ParamString|ParamInt|ParamFloat|IncrementSelf|"
                          "DecrementSelf|ReverseSelf|");
            sink->EditInt(&l->nParamIndex, "nParamIndex", PK_CHOICE_INDEX, kDigits);
            sink->EditString(&l->value, "value", PK_EDIT);
            sink->PopGroup();
        }
        sink->PopGroup();
        sink->PopGroup();
    }
    // Setting IsInitialize calls OnInitialize, which runs Initialize on the owner window.
    sink->EditBOOL(&IsInitialize, "IsInitialize", PK_CHOICE_TEXT, kBool, &OnInitialize, this);
    sink->PopGroup();
}

// The next Apply of this link resolves its window and its attribute again.
void CRenderObject_MiniLogic::OnRefChanged(void* userData, const char*, void*, CYOXMessage*) {
    if (auto* l = static_cast<Link*>(userData)) {
        l->nAttributeNameRef = -1;
        l->hTarget = 0;
    }
}

void CRenderObject_MiniLogic::OnInitialize(void* userData, const char*, void*, CYOXMessage*) {
    auto* self = static_cast<CRenderObject_MiniLogic*>(userData);
    // Runs only when there is an owner and it is still alive.
    if (self && self->GetOwner() && self->GetOwner()->IsAlive()) self->Initialize(self->GetOwner());
}

void CRenderObject_MiniLogic::OnCommand(void* userData, const char* text, void* object,
                                        CYOXMessage*) {
    auto* self = static_cast<CRenderObject_MiniLogic*>(userData);
    if (self && text) self->DoCommand(text, object);
}

bool CRenderObject_MiniLogic::DoCommand(std::string_view command, void* object) {
    // No object, or this object, means a command of the header group.
    if (!object || object == this) {
        if (command == "AddLogic") {
            AddItem();
            return true;
        }
        if (command == "Paste") {
            auto item = std::make_unique<Item>();
            // When the load fails, the new item is discarded and the list stays as it was.
            if (!Load(ItemClipboard(), *item)) return false;
            m_items.push_back(std::move(item));
            return true;
        }
        return false;
    }
    // Each item is checked as the object itself, then as its link list, then through each of its
    // links.
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        Item& item = **it;
        if (object == &item) {
            if (command == "Delete") {
                // erase invalidates it, so nothing after this line touches it before the return
                // below.
                m_items.erase(it);
            } else if (command == "Copy") {
                Store(ItemClipboard(), item);
            } else if (command == "ReplaceByPaste") {
                // Reading into a temporary first leaves the item unchanged when the paste fails.
                // Copying the fields over keeps the item's address, which the pane holds.
                Item pasted;
                if (!Load(ItemClipboard(), pasted)) return false;
                item.msg = pasted.msg;
                item.ListenGlobal = pasted.ListenGlobal;
                item.varLst = std::move(pasted.varLst);
            } else if (command == "Run") {
                if (!GetOwner() || !GetOwner()->IsAlive()) return false;
                Initialize(GetOwner());
            } else {
                return false;
            }
            return true;
        }
        if (object == &item.varLst) {
            // The link is made before the command is checked. AddVariable appends it empty, Paste
            // fills it from the link clipboard, and any other command drops it.
            auto l = std::make_unique<Link>();
            if (command == "Paste" && !Load(LinkClipboard(), *l)) return false;
            if (command != "Paste" && command != "AddVariable") return false;
            item.varLst.push_back(std::move(l));
            return true;
        }
        for (auto lt = item.varLst.begin(); lt != item.varLst.end(); ++lt) {
            if (object != lt->get()) continue;
            if (command == "Delete") {
                item.varLst.erase(lt);
                return true;
            }
            if (command == "Copy") {
                Store(LinkClipboard(), **lt);
                return true;
            }
            return false;
        }
    }
    return false;
}

void CRenderObject_MiniLogic::Initialize(CYOXWindow* window) {
    SetOwner(window);
    // window is dereferenced, so it must not be null.
    CYOXWindowMgr& mgr = window->GetContext()->GetWindowMgr();
    for (auto& item : m_items) {
        // Every item gets the same Handler. With two items of one name, Dispatch still runs only
        // the first.
        RegisterHandler(item->msg.c_str(), &Handler);
        if (item->ListenGlobal) mgr.BookMessage(window, item->msg.c_str());
    }
    IsInitialize = 1;
}

void CRenderObject_MiniLogic::OnLoad(const char* name, CYOXWindow* window, CYOXMessage& msg,
                                     CYOXWindow* sender) {
    // The load message is then dispatched at once, so an item named after it runs on this very
    // load.
    Initialize(window);
    Dispatch(name, window, msg, sender);
}

void CRenderObject_MiniLogic::Handler(IRender* self, const char* name, CYOXWindow* window,
                                      CYOXMessage& msg, CYOXWindow* sender) {
    static_cast<CRenderObject_MiniLogic*>(self)->Dispatch(name, window, msg, sender);
}

std::string CRenderObject_MiniLogic::AppSetValue(const char* value) {
    // Null or empty gives an empty string, and a text without a leading '@' comes back unchanged.
    if (!value || !*value) return {};
    if (value[0] != '@') return value;
    // "@section@key": "@@" inside a part is a literal "@".
    std::string section, key;
    // Example: "@net@@1@port" gives the section "net@1" and the key "port". "@abc" gives the
    // section "abc" and an empty key. Each part keeps at most 127 characters, and the rest is
    // dropped.
    const char* p = value + 1;
    for (; *p; ++p) {
        if (*p == '@' && p[1] == '@') {
            if (section.size() < 127) section += '@';
            ++p;
        } else if (*p == '@') {
            ++p;
            break;
        } else if (section.size() < 127) {
            section += *p;
        }
    }
    // The key is the rest of the text, copied as it is.
    for (; *p && key.size() < 127; ++p)
        key += *p;
    // Without a current context there is no start-up table, so the result is empty.
    CYOXContext* ctx = CYOXContext::GetCurrent();
    if (!ctx) return {};
    return ctx->GetStartupCfg().Get(section, key);
}

void CRenderObject_MiniLogic::Apply(Link& l, CYOXWindow* w, CYOXMessage& msg) {
    CYOXWindow* x = nullptr;
    // A handle of 0 means not yet resolved, and a failed lookup leaves it 0 so the next call tries
    // again. A cached handle whose window is gone gives null, and the link is skipped until its
    // target fields are edited.
    if (l.hTarget == 0) {
        x = yox::ResolveMiniTarget(w, l.nObjectID, l.YOXWindowName.view());
        if (x) l.hTarget = x->GetWindowHandle();
    } else {
        x = yox::LiveWindow(l.hTarget);
    }
    if (!x) return;
    const int t = yox::YOXAttrTarget::Type(x, l.RenderName, l.AttributeName, l.nAttributeNameRef);
    // The attribute was not found on the target, so nothing is assigned.
    if (t == PT_NONE) return;
    const char* curp =
        yox::YOXAttrTarget::Get(x, l.RenderName, l.AttributeName, l.nAttributeNameRef);
    // The current value is needed only by the increment, decrement and toggle cases.
    const std::string cur = curp ? curp : "";
    std::string text;
    // Switches the message to reading and moves it to parameter nParamIndex before each read.
    auto param = [&msg, &l]() -> CYOXMessage& {
        msg.setMode(SM_READ);
        msg.setIndexPos(l.nParamIndex);
        return msg;
    };
    switch (l.nValueType) {
        case 0:
            text = l.value.str();
            break;
        case 1: {
            // The source attribute is looked up on the message's window, not on the target. An
            // unknown name gives an empty text.
            const int ref = w->GetAttributeNameRef(l.value.c_str());
            text = ref >= 0 ? w->GetAttribute(ref) : "";
            break;
        }
        case 2:
            text = AppSetValue(l.value.c_str());
            break;
        case 3: {
            CYOXString s;
            // The string read is limited to 256.
            param().SerialString(s, 256);
            text = s.str();
            break;
        }
        case 4: {
            int32_t v = 0;
            param().SerialInt(v);
            text = yox::IntText(v);
            break;
        }
        case 5: {
            float v = 0.0f;
            param().SerialFloat(v);
            text = yox::FloatText(static_cast<double>(v));
            break;
        }
        case 6:
        case 7:
        case 8:
            // Types 6, 7 and 8 are passed as 0, 1 and 2 together with the attribute type and the
            // current value; for example, type 7 is passed as 1.
            text = yox::SelfValue(l.nValueType - 6, t, cur.c_str(), l.value.c_str());
            break;
        // An unknown type leaves text empty, and the attribute is still set to it.
        default:
            break;
    }
    yox::YOXAttrTarget::Set(x, l.RenderName, l.AttributeName, l.nAttributeNameRef, text.c_str());
}

void CRenderObject_MiniLogic::Dispatch(const char* name, CYOXWindow* w, CYOXMessage& msg,
                                       CYOXWindow*) {
    // Without a window or a name nothing runs.
    if (!w || !name) return;
    for (size_t i = 0; i < m_items.size(); ++i) {
        Item* item = m_items[i].get();
        if (item->msg.view() != name) continue;
        // Only the first item of that name runs.
        for (size_t k = 0; k < item->varLst.size(); ++k) {
            // An earlier assignment may have destroyed the window, and the remaining links are
            // then skipped.
            if (!w->IsAlive()) return;
            Apply(*item->varLst[k], w, msg);
            // An assignment's notices may have changed the lists.
            if (i >= m_items.size() || m_items[i].get() != item) return;
        }
        // Only one item is handled, even when it has no links.
        return;
    }
}
