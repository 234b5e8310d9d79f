// CYOXWindow: creation, reset, deletion and the plain fields.
#include "window/CYOXWindow.h"

#include <string>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "render/IRender.h"
#include "services/CYOXSystemBridge.h"
#include "services/YOXCoreCfg.h"
#include "window/CYOXBookingTable.h"
#include "window/CYOXWindowMgr.h"
#include "window/CYOXWindowPool.h"
#include "window/IYOXCharCache.h"
#include "window/YOXMessageNames.h"

namespace {
// The stored form installed for every window; while null, Serial uses SerialRecord.
CYOXWindow::SerialFn g_pSerial = nullptr;
}  // namespace

CYOXWindow::CYOXWindow(CYOXContext& context) : m_pContext(&context) {
    // Starts from the window defaults (offsets 20 and 70), not the all-zero render-object record.
    m_layout.ResetForWindow();
}

CYOXWindow::~CYOXWindow() = default;

CYOXWindow* CYOXWindow::Create() {
    CYOXContext* context = CYOXContext::GetCurrent();
    return context ? context->CreateWindow() : nullptr;
}

CYOXWindow* CYOXWindow::FromHandle(uint32_t handle) {
    CYOXContext* context = CYOXContext::GetCurrent();
    return context ? context->FromHandle(handle) : nullptr;
}

bool CYOXWindow::IsAlive() const {
    // Comparing the pointer catches a handle that now belongs to another window. A handle of 0
    // means the window was never registered or has been reset.
    return m_nHandle != 0 && !m_bDeleted && m_pContext->FromHandle(m_nHandle) == this;
}

void CYOXWindow::ResetFields() {
    m_pParent = m_pPrev = m_pNext = m_pFirstChild = m_pLastChild = nullptr;
    m_pBookings.reset();
    m_strName.clear();
    m_strClassName.clear();
    m_strAddString.clear();
    // Mirrors the member initializers. The script reference and the context are kept.
    m_nStatus = 1u << STATUS_IsVisible;
    m_pHook.reset();
    m_nArchiveVersion = 15;
    m_nState = 0;
    m_nOldState = 255;
    m_nSubState = 255;
    for (uint16_t& v : m_aClipOffset)
        v = 0;
    m_nExtX = m_nExtY = m_nExtW = m_nExtH = 0;
    m_layout.ResetForWindow();
    m_nAddData = 0xFFFFFFFFu;
    m_nLoaded = 0;
    m_nID = 0;
    m_nHandle = 0;
    m_nMaxLayer = 0;
    m_nLayer = 0;
    m_rcLayout = {};
    m_rcScreen = {};
    m_fScaleX = m_fScaleY = 1.0f;
    m_renders.clear();
    m_renderGraveyard.clear();
    m_nHotOffsetX = m_nHotOffsetY = 0;
    m_nHotAlign = ALIGN_CENTER;
    for (uint8_t& c : m_aMask)
        c = 255;
    m_bDeleted = false;
    m_bDeleting = false;
    m_pCfg.reset();
    m_pCharCache.reset();
    m_bIdleWork = false;
}

void CYOXWindow::ResetForPool() {
    // Children are deleted with their parent; any that joined later go the same way.
    while (CYOXWindow* c = m_pFirstChild) {
        UnlinkChild(c);
        c->DeleteNow();
    }
    ResetFields();
}

void CYOXWindow::Delete() {
    // Does nothing on a second deletion, while a deletion runs, or for a window without a handle.
    if (m_bDeleted || m_bDeleting || m_nHandle == 0) return;
    if (m_pParent)
        m_pParent->DeleteChild(this, true);
    else
        DeleteNow();
}

void CYOXWindow::DeleteNow() {
    if (m_nHandle == 0 || m_bDeleted || m_bDeleting) return;
    // Keeps the window from being recycled while handlers run, even if one of them deletes it.
    BusyScope busy(*this);
    // Set before any message goes out, so a nested Delete or DeleteNow returns at once.
    m_bDeleting = true;
    CYOXContext& context = *m_pContext;
    {
        CYOXMessage msg;
        ProcMessage(YOXMsg::OnDelete, msg, this);
    }
    context.GetSystemBridge().Notify(YOXMsg::OnWindowDelete, std::to_string(m_nHandle), 0);
    // Children in order, so a parent hears "OnDelete" before its children.
    while (CYOXWindow* c = m_pFirstChild) {
        c->DeleteNow();
        // A child already being deleted returns early without unlinking. Unlinking it here keeps
        // the loop from repeating forever.
        if (m_pFirstChild == c) UnlinkChild(c);  // its deletion is already under way
    }
    if (m_pParent) m_pParent->UnlinkChild(this);
    context.GetWindowPool().AddDeleted(this);
    m_bDeleted = true;
    m_bDeleting = false;
    // The manager hears about it last, with the handle still set.
    context.GetWindowMgr().OnWindowDeleted(m_nHandle);
}

YOXCoreCfg* CYOXWindow::GetCfg() {
    if (!m_pCfg) m_pCfg = std::make_unique<YOXCoreCfg>();
    return m_pCfg.get();
}

void CYOXWindow::SetMessageHook(MessageHook hook) {
    // Shared so that a hook that replaces itself keeps running on its own copy.
    m_pHook = hook ? std::make_shared<const MessageHook>(std::move(hook)) : nullptr;
}

void CYOXWindow::SetCharCache(std::unique_ptr<IYOXCharCache> cache) {
    m_pCharCache = std::move(cache);
}

void CYOXWindow::ClearCharCache() {
    // Clears each window up to and including the first one with STATUS_IsCharCache. For child,
    // parent (bit set), root, the child and the parent lose their caches and the root keeps its
    // own.
    for (CYOXWindow* w = this; w; w = w->m_pParent) {
        w->m_pCharCache.reset();
        if (w->IsBitSet(STATUS_IsCharCache)) break;
    }
}

void CYOXWindow::DoIdleWork() {
    m_bIdleWork = false;
    // Closes the null slots left by removals made while the window was busy.
    std::erase_if(m_renders, [](const std::unique_ptr<IRender>& r) { return !r; });
    // Destroy outside the member: a destructor may touch the window again.
    std::vector<std::unique_ptr<IRender>> dead;
    // The graveyard is emptied before the objects die at the end of scope, so a destructor that
    // reaches the window sees an empty member.
    dead.swap(m_renderGraveyard);
}

CYOXBookingTable& CYOXWindow::EnsureBookings() {
    if (!m_pBookings) m_pBookings = std::make_unique<CYOXBookingTable>();
    return *m_pBookings;
}

void CYOXWindow::Invalidate() {
    // GetRect may recompute the cached rectangle when the window is dirty.
    InvalidateRect(GetRect());
}

void CYOXWindow::InvalidateRect(const YOXRect& rect) {
    m_pContext->Invalidate(rect);
}

bool CYOXWindow::Serial(CIArchive& ar) {
    return g_pSerial ? g_pSerial(*this, ar) : SerialRecord(ar);
}

CYOXWindow::SerialFn CYOXWindow::SetSerialFunction(SerialFn fn) {
    // Returns the previous function so the caller can restore it or chain to it.
    SerialFn previous = g_pSerial;
    g_pSerial = fn;
    return previous;
}
