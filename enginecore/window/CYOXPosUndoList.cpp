/*
 * Keeps a process-wide, bounded stack of saved window layouts for undo. Record stores the layout
 * as bytes together with the window's context and handle. Undo pops the newest entry, resolves the
 * window again and reads the bytes back into it.
 */
#include "window/CYOXPosUndoList.h"

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "window/CYOXLayout.h"
#include "window/CYOXWindow.h"
#include "window/YOXLayoutSerial.h"

CYOXPosUndoList& CYOXPosUndoList::Get() {
    static CYOXPosUndoList list;
    return list;
}

void CYOXPosUndoList::Record(CYOXWindow& window) {
    if (window.IsDeleted()) return;
    CYOXMessage msg;
    msg.SetArchiveVersion(kArchiveVersion);
    CYOXLayout layout = window.GetLayout();
    // A layout that fails to serialise leaves no entry.
    if (!YOXSerialLayout(msg, layout)) return;
    Entry e{window.GetContext(), window.GetWindowHandle(),
            std::vector<uint8_t>(msg.GetBuffer(), msg.GetBuffer() + msg.GetSize())};
    // At 1000 entries the oldest is dropped first.
    if (m_entries.size() >= kMaxEntries) m_entries.pop_front();
    m_entries.push_back(std::move(e));
}

bool CYOXPosUndoList::Undo() {
    if (m_entries.empty()) return false;
    // The entry is removed before any check, so an entry whose window is gone is dropped and still
    // counts as undone.
    const Entry e = std::move(m_entries.back());
    m_entries.pop_back();
    if (!CYOXContext::IsAlive(e.context)) return true;
    CYOXWindow* w = e.context->FromHandle(e.handle);
    if (!w || w->IsDeleted()) return true;
    CYOXMessage msg;
    msg.LoadBytes(e.bytes.data(), static_cast<int>(e.bytes.size()));
    msg.SetArchiveVersion(kArchiveVersion);
    // Reading goes into a copy, which is assigned back only when the read succeeds. A failed read
    // leaves the window unchanged.
    CYOXLayout layout = w->GetLayout();
    if (!YOXSerialLayout(msg, layout)) return true;
    w->GetLayout() = layout;
    w->SetDirty();
    return true;
}
