/*
 * Forwards messages of the owner window under another name. Each Link pairs an incoming name (msg)
 * with an outgoing one (transmsg), a target kind and an optional window name. OnLoad and
 * Initialize register Forward as the handler for each link's msg, and ForwardMessage then sends
 * the message to a resolved window or to the window manager. Render restores the budget and repeat
 * state that ForwardMessage spends. The pane commands add, delete, copy and paste links; copies
 * pass through a share object named by kClipboard.
 */
#include "render/CRenderObject_BridgeMessage.h"

#include <algorithm>
#include <cstring>

#include "common/CIArchive.h"
#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "property/CIEditHook.h"
#include "render/YOXLogicSupport.h"
#include "render/YOXLogicTargets.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"
#include "window/YOXMessageNames.h"
#include "window/YOXShareObject.h"

namespace {

constexpr char kClipboard[] = "BridgeMsg";
constexpr char kBool[] = "false|true|";

}  // namespace

// Fields go in their stored order, and && stops at the first failing one, which leaves later
// fields as they were. hTarget is not stored, so a load clears it and ForwardMessage resolves the
// target again from nTransferType and TransferWndName.
bool CRenderObject_BridgeMessage::Link::Serial(CIArchive& ar) {
    const bool ok = ar.SerialInt(nTransferType) && ar.SerialString(TransferWndName) &&
                    ar.SerialString(msg) && ar.SerialString(transmsg) && ar.SerialUInt32(flags);
    if (ar.IsLoading()) hTarget = 0;
    return ok;
}

CRenderObject_BridgeMessage::CRenderObject_BridgeMessage() {
    SetPropertySink(ClassSink<CRenderObject_BridgeMessage>());
    RegisterHandler(YOXMsg::OnLoad, Bind<&CRenderObject_BridgeMessage::OnLoad>());
}

// A new link has target kind 4, the "global" entry of the pane's list, no flags and empty names.
// The returned reference stays valid after later additions because each link lives in its own
// allocation.
CRenderObject_BridgeMessage::Link& CRenderObject_BridgeMessage::AddLink() {
    m_links.push_back(std::make_unique<Link>());
    return *m_links.back();
}

CRenderObject_BridgeMessage::Link* CRenderObject_BridgeMessage::GetLink(int index) const {
    if (index < 0 || index >= GetLinkCount()) return nullptr;
    return m_links[static_cast<size_t>(index)].get();
}

// Clearing the repeat state on load keeps m_pLastFired from pointing at a link of the previous
// list.
void CRenderObject_BridgeMessage::Serial(CIArchive& ar) {
    yox::SerialRecordList(ar, m_links);
    if (ar.IsLoading()) {
        m_pLastFired = nullptr;
        m_nRepeat = 0;
    }
}

void CRenderObject_BridgeMessage::DeclareProperties(CIEditHook* sink) {
    if (!sink) return;
    // Top-level commands pass this as the object, which OnCommand reads as "no link"; each link's
    // group passes the link itself.
    sink->BeginGroup(this, "BridgeMessage", PK_COMMANDS, "AddMsg|Paste|", &OnCommand, this);
    sink->PushGroup();
    for (auto& l : m_links) {
        sink->BeginGroup(l.get(), l->msg.c_str(), PK_COMMANDS, "Delete|Copy|", &OnCommand, this, 0,
                         1);
        sink->PushGroup();
        // Bits 0, 1 and 2 are kListenGlobal, kSenderSelf and kFirstTime.
        sink->EditBit(&l->flags, 0, "ListenGlobal", PK_CHOICE_TEXT, kBool);
        sink->EditBit(&l->flags, 1, "SenderSelf", PK_CHOICE_TEXT, kBool);
        sink->EditBit(&l->flags, 2, "FirstTime", PK_CHOICE_TEXT, kBool);
        sink->EditString(&l->msg, "msg", PK_EDIT);
        sink->EditString(&l->transmsg, "transmsg", PK_EDIT);
        // Indices 0 to 4 of the list are the target kinds. Changing the kind or the window name
        // clears the cached receiver through OnTargetChanged.
        sink->EditInt(&l->nTransferType, "nTransferType", PK_CHOICE_INDEX,
                      "Parent|Sibling|Child|Self|global|", &OnTargetChanged, l.get());
        sink->EditString(&l->TransferWndName, "TransferWndName", PK_EDIT, "", &OnTargetChanged,
                         l.get());
        sink->EditInt(&l->ExecuteCnt, "ExecuteCnt", PK_READONLY);
        sink->PopGroup();
    }
    sink->EditBOOL(&IsInitialize, "IsInitialize", PK_CHOICE_TEXT, kBool, &OnInitialize, this);
    sink->PopGroup();
}

void CRenderObject_BridgeMessage::OnTargetChanged(void* userData, const char*, void*,
                                                  CYOXMessage*) {
    if (auto* l = static_cast<Link*>(userData)) l->hTarget = 0;
}

void CRenderObject_BridgeMessage::OnInitialize(void* userData, const char*, void*, CYOXMessage*) {
    if (auto* self = static_cast<CRenderObject_BridgeMessage*>(userData)) self->Initialize();
}

void CRenderObject_BridgeMessage::OnCommand(void* userData, const char* text, void* object,
                                            CYOXMessage*) {
    auto* self = static_cast<CRenderObject_BridgeMessage*>(userData);
    if (!self || !text) return;
    self->DoCommand(text, object == self ? nullptr : static_cast<Link*>(object));
}

// A link pointer is used only while it is still in m_links, so a stale one returns false. Delete
// drops repeat state that points at the link. Copy succeeds only if writing and Close both do.
// Paste appends a link only when reading works, then registers handlers through Initialize.
// Unknown commands return false.
bool CRenderObject_BridgeMessage::DoCommand(std::string_view command, Link* link) {
    if (link) {
        auto it = std::find_if(m_links.begin(), m_links.end(),
                               [link](auto& p) { return p.get() == link; });
        if (it == m_links.end()) return false;
        if (command == "Delete") {
            if (m_pLastFired == link) m_pLastFired = nullptr;
            m_links.erase(it);
            return true;
        }
        if (command == "Copy") {
            YOXShareObject clip(kClipboard, true);
            CIArchive* ar = clip.GetArchive();
            return ar && link->Serial(*ar) && clip.Close();
        }
        return false;
    }
    if (command == "AddMsg") {
        AddLink();
        return true;
    }
    if (command == "Paste") {
        YOXShareObject clip(kClipboard, false);
        CIArchive* ar = clip.GetArchive();
        auto pasted = std::make_unique<Link>();
        if (!ar || !pasted->Serial(*ar)) return false;
        m_links.push_back(std::move(pasted));
        Initialize();
        return true;
    }
    return false;
}

void CRenderObject_BridgeMessage::Render(CYOXDC*, const YOXRect&) {
    m_nBudget = 200;
    m_pLastFired = nullptr;
    m_nRepeat = 0;
}

void CRenderObject_BridgeMessage::Initialize() {
    for (auto& l : m_links) {
        // A self-targeted link that keeps the same name would hand the message back to this
        // handler, so it gets none here. OnLoad, by contrast, registers every link and books
        // global listening.
        if (l->nTransferType == yox::eBridgeSelf && l->msg.view() == l->transmsg.view()) continue;
        RegisterHandler(l->msg.c_str(), &Forward);
    }
    IsInitialize = 1;
}

void CRenderObject_BridgeMessage::OnLoad(const char* name, CYOXWindow* window, CYOXMessage& msg,
                                         CYOXWindow* sender) {
    CYOXWindowMgr& mgr = window->GetContext()->GetWindowMgr();
    for (auto& l : m_links) {
        RegisterHandler(l->msg.c_str(), &Forward);
        if (l->flags & kListenGlobal) mgr.BookMessage(window, l->msg.c_str());
    }
    IsInitialize = 1;
    // The load message itself then goes through ForwardMessage, so a link listening for it fires
    // at once.
    ForwardMessage(name, window, msg, sender);
}

void CRenderObject_BridgeMessage::Forward(IRender* self, const char* name, CYOXWindow* window,
                                          CYOXMessage& msg, CYOXWindow* sender) {
    static_cast<CRenderObject_BridgeMessage*>(self)->ForwardMessage(name, window, msg, sender);
}

void CRenderObject_BridgeMessage::ForwardMessage(const char* name, CYOXWindow* w, CYOXMessage& msg,
                                                 CYOXWindow* sender) {
    if (!w || !name) return;
    if (w->IsVisible()) {
        // Only visible windows spend budget on entry. b holds the value before the decrement: with
        // a budget of 1 this call passes and leaves 0, and the next call returns with the budget
        // at -1. Each forward to a window spends one more unit below.
        const int32_t b = m_nBudget--;
        if (b < 1) return;
    }
    if (!w->IsAlive()) return;
    // A cycle of bridges through hidden windows spends no budget on incoming messages: the
    // nesting depth bounds it.
    if (m_nDepth >= kMaxDepth) return;
    struct DepthScope {
        int32_t& d;
        explicit DepthScope(int32_t& v) : d(v) { ++d; }
        ~DepthScope() { --d; }
    } depth(m_nDepth);
    // Links may be deleted by handlers on the way: walk by index, recheck each round.
    for (size_t i = 0; i < m_links.size(); ++i) {
        Link* l = m_links[i].get();
        if (l->msg.view() != name) continue;
        // If the link that fired last matches again before another link has fired, the whole walk
        // ends, not just this link.
        if (l == m_pLastFired && m_nRepeat > 0) return;
        ++l->ExecuteCnt;
        // With kFirstTime the link fires only for a message that nothing has executed yet;
        // otherwise the walk ends here, after ExecuteCnt has already counted the match.
        if ((l->flags & kFirstTime) && msg.getExecuteCount() > 0) return;
        CYOXWindow* from = (l->flags & kSenderSelf) ? w : sender;
        // The name is copied before dispatch so it stays usable if a handler deletes the link.
        const std::string transmsg = l->transmsg.str();
        // Global forwards go to the window manager and leave the budget and the repeat state
        // alone.
        if (l->nTransferType == yox::eBridgeGlobal) {
            w->GetContext()->GetWindowMgr().ProcessMessage(transmsg.c_str(), msg, from);
        } else {
            CYOXWindow* to = nullptr;
            // An hTarget of 0 means unresolved. A failed resolution leaves it at 0, so the next
            // message tries again. A cached handle is only looked up, and a null result sends
            // nothing for this link.
            if (l->hTarget == 0) {
                to = yox::ResolveBridgeTarget(w, l->nTransferType, l->TransferWndName.view());
                if (to) l->hTarget = to->GetWindowHandle();
            } else {
                to = yox::LiveWindow(l->hTarget);
            }
            if (to) {
                --m_nBudget;
                if (l == m_pLastFired) {
                    ++m_nRepeat;
                } else {
                    m_pLastFired = l;
                    m_nRepeat = 1;
                }
                to->ProcMessage(transmsg.c_str(), msg, from, false);
            }
        }
        // Stop if the owner died, or if slot i no longer holds this link because a handler deleted
        // links, since the links after it may have moved.
        if (!w->IsAlive()) return;
        if (i >= m_links.size() || m_links[i].get() != l) return;
    }
}
