// CYOXWindow: message delivery, bookings, broadcasts and subtree messages.
#include <optional>
#include <string>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "common/YOXDebug.h"
#include "render/IRender.h"
#include "window/CYOXBookingTable.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"
#include "window/YOXMessageNames.h"
#include "window/YOXWindowWalk.h"

namespace {

// Deliveries nest when handlers send messages; a window booked on itself under the same
// name, or two windows booked on each other, would otherwise recurse without end.
constexpr int kMaxDispatchDepth = 256;

// Counts one nesting level for as long as it lives, so the context's depth counter drops back on
// every return path of ProcMessage, early ones included.
class DepthScope {
public:
    explicit DepthScope(int& depth) : m_depth(depth) { ++m_depth; }
    ~DepthScope() { --m_depth; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

private:
    int& m_depth;
};

}  // namespace

int CYOXWindow::ProcMessage(const char* name, CYOXMessage& msg, CYOXWindow* sender,
                            bool unconditional) {
    if (!name || !IsAlive()) return 0;
    // The counter belongs to the context, not the window, so nested deliveries across different
    // windows of one context all add up toward kMaxDispatchDepth.
    int& depth = m_pContext->DispatchDepth();
    if (depth >= kMaxDispatchDepth) {
        yox::DebugOutput(std::string("ProcMessage: deliveries nested too deep, \"") + name +
                         "\" dropped\n");
        return 0;
    }
    DepthScope depthScope(depth);
    BusyScope busy(*this);
    // Recipients may delete the sender; it stays in memory until we are done.
    std::optional<BusyScope> senderBusy;
    if (sender && sender != this) senderBusy.emplace(*sender);
    msg.setMode(SM_READ);

    // 1. The host's observer sees everything, blocked names included.
    if (m_pHook) {
        // Holding a copy of the shared pointer keeps the hook object alive even if the hook clears
        // or replaces m_pHook while it runs.
        const std::shared_ptr<const MessageHook> hook = m_pHook;
        (*hook)(this, name, msg.GetBuffer(), msg.GetSize(), sender);
        // A hook that deleted this window ends the delivery: neither listeners nor render objects
        // see the message.
        if (m_bDeleted) return 0;
    }
    if (m_pContext->GetWindowMgr().IsBlocked(name)) return 0;

    // 2. Listeners booked on this window, in booking order.
    if (m_pBookings) {
        if (const CYOXBookingTable::List* list = m_pBookings->Find(name)) {
            CYOXBookingTable::Walk walk(*m_pBookings);
            for (const CYOXBookingTable::Entry& e : *list) {
                if (e.handle == 0) continue;
                msg.setMode(SM_READ);
                // Listeners are stored by handle, so one that no longer resolves is skipped. Each
                // listener gets the message under its own handler name, not under name, and always
                // with unconditional false.
                if (CYOXWindow* listener = m_pContext->FromHandle(e.handle))
                    listener->ProcMessage(e.handler.c_str(), msg, sender, false);
                if (m_bDeleted) return 0;
            }
        }
    }

    // 3. Render objects in list order. Removed objects leave null slots while we are busy.
    for (size_t i = 0; i < m_renders.size() && !m_bDeleted; ++i) {
        IRender* r = m_renders[i].get();
        if (!r) continue;
        // Unless unconditional, render objects that are hidden or not active in the window's
        // current m_nState are skipped.
        if (!unconditional && (!r->IsVisible || !r->IsActiveInState(m_nState))) continue;
        msg.setMode(SM_READ);
        r->ProcMessage(this, name, msg, sender);
    }
    return 0;
}

// This window becomes a listener on target: whenever target processes messageName, this window
// receives handlerName. The booking stores this window's handle, so a window with handle 0 cannot
// book.
int CYOXWindow::BookMsg(const char* messageName, const char* handlerName, CYOXWindow* target) {
    if (!messageName || !handlerName || !target || m_bDeleted || target->m_bDeleted ||
        m_nHandle == 0)
        return 0;
    return target->EnsureBookings().Book(messageName, handlerName, m_nHandle);
}

int CYOXWindow::UnbookMsg(const char* messageName, const char* handlerName, CYOXWindow* target) {
    if (!messageName || !handlerName || !target || !target->m_pBookings) return 0;
    return target->m_pBookings->Unbook(messageName, handlerName, m_nHandle) ? 1 : 0;
}

namespace {

// Every recipient works on its own copy of the bytes, so one recipient reading or rewriting its
// message cannot change what the next one receives.
void DeliverCopy(CYOXWindow& to, const char* name, const CYOXMessage& original, CYOXWindow* sender,
                 bool unconditional) {
    CYOXMessage copy;
    copy.LoadBytes(original.GetBuffer(), original.GetSize());
    to.ProcMessage(name, copy, sender, unconditional);
}

// Depth-first and pre-order: a child gets the message, then its whole subtree, before the next
// sibling. The sender passed is each recipient's parent, not the window that started the
// broadcast.
void BroadcastDownFrom(CYOXWindow& w, const char* name, const CYOXMessage& msg,
                       bool unconditional) {
    CYOXWindow::BusyScope busy(w);
    YOXForEachChild(w, [&](CYOXWindow& c) {
        CYOXWindow::BusyScope busyChild(c);
        DeliverCopy(c, name, msg, &w, unconditional);
        BroadcastDownFrom(c, name, msg, unconditional);
    });
}

}  // namespace

void CYOXWindow::BroadcastDown(const char* name, const CYOXMessage& msg, bool unconditional) {
    if (!name) return;
    // Keep the bytes: msg may be a shared message that recipients reuse.
    CYOXMessage original;
    original.LoadBytes(msg.GetBuffer(), msg.GetSize());
    BroadcastDownFrom(*this, name, original, unconditional);
}

void CYOXWindow::BroadcastUp(const char* name, const CYOXMessage& msg, bool unconditional) {
    if (!name) return;
    CYOXMessage original;
    original.LoadBytes(msg.GetBuffer(), msg.GetSize());
    // Hold each window of the path by handle: a handler may delete any of them.
    CYOXContext& context = *m_pContext;
    uint32_t from = m_nHandle;
    uint32_t to = m_pParent ? m_pParent->m_nHandle : 0;
    while (to != 0) {
        // If a handler deleted the child on the path, it resolves to null and the next ancestor
        // gets a null sender.
        CYOXWindow* child = context.FromHandle(from);
        CYOXWindow* parent = context.FromHandle(to);
        if (!parent) break;
        DeliverCopy(*parent, name, original, child, unconditional);
        // Looked up again after delivery: if the handler deleted this ancestor, the walk stops
        // instead of following the parent link of a removed window.
        parent = context.FromHandle(to);
        if (!parent || parent->m_bDeleted) break;
        from = to;
        to = parent->m_pParent ? parent->m_pParent->m_nHandle : 0;
    }
}

namespace {

// Pre-order walk: visit(x) decides whether to go on into x's children.
template <class Visit>
void WalkSubtree(CYOXWindow& x, Visit& visit) {
    CYOXWindow::BusyScope busy(x);
    // visit returning false prunes x's children; x itself has already been visited.
    if (!visit(x)) return;
    YOXForEachChild(x, [&](CYOXWindow& c) { WalkSubtree(c, visit); });
}

// Hands out the context's shared second message in write mode; OnLoad and OnUnload send it with
// nothing serialized into it.
CYOXMessage& EmptySecondMessage(CYOXContext& context) {
    CYOXMessage& msg = context.GetSecondMessage();
    msg.setMode(SM_WRITE);
    return msg;
}

}  // namespace

void CYOXWindow::OnLoad() {
    CYOXContext& context = *m_pContext;
    auto visit = [&context](CYOXWindow& w) {
        if (w.m_bDeleted) return false;
        // m_nLoaded makes OnLoad reach each window once, so calling OnLoad again on a tree only
        // reaches windows added since.
        if (!w.m_nLoaded) {
            w.m_nLoaded = 1;
            w.ProcMessage(YOXMsg::OnLoad, EmptySecondMessage(context), &w);
        }
        // Returning false for a window deleted by its own handler stops the walk from entering its
        // children.
        return !w.m_bDeleted;
    };
    WalkSubtree(*this, visit);
}

void CYOXWindow::OnUnload() {
    CYOXContext& context = *m_pContext;
    auto visit = [&context](CYOXWindow& w) {
        if (w.m_bDeleted) return false;
        w.ProcMessage(YOXMsg::OnUnload, EmptySecondMessage(context), &w);
        return !w.m_bDeleted;
    };
    WalkSubtree(*this, visit);
}

void CYOXWindow::SendLanguage() {
    auto visit = [](CYOXWindow& w) {
        if (w.m_bDeleted) return false;
        CYOXMessage msg;
        // A fresh empty message with unconditional true, so hidden render objects and those
        // inactive in the current state also get OnLanguage.
        w.ProcMessage(YOXMsg::OnLanguage, msg, &w, true);
        return !w.m_bDeleted;
    };
    WalkSubtree(*this, visit);
}

void CYOXWindow::SendUpdate(uint32_t elapsed) {
    CYOXContext& context = *m_pContext;
    auto visit = [&context, elapsed](CYOXWindow& w) {
        if (w.m_bDeleted) return false;
        // Inactive windows get no OnUpdate, but the walk still goes on into their children, which
        // are updated if they are active themselves.
        if (w.IsBitSet(STATUS_IsActive)) {
            CYOXMessage& msg = context.GetSecondMessage();
            msg.setMode(SM_WRITE);
            uint32_t e = elapsed;
            msg.SerialUInt32(e);
            w.ProcMessage(YOXMsg::OnUpdate, msg, &w);
        }
        return !w.m_bDeleted;
    };
    WalkSubtree(*this, visit);
}
