// CYOXWindow: copies through the stored record, and window lists.
#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "render/IRender.h"
#include "services/CFileSystem.h"
#include "services/CYOXSystemBridge.h"
#include "window/CYOXWindow.h"
#include "window/YOXDesignFile.h"
#include "window/YOXRecordView.h"

// Copies through the record: this window is written into a message, the message is switched to
// reading, and a new window from the context reads it. If that read fails, the half-built copy is
// deleted and null is returned.
CYOXWindow* CYOXWindow::Clone() {
    if (m_bDeleted) return nullptr;
    CYOXMessage msg;
    if (!SerialRecord(msg)) return nullptr;
    msg.setMode(SM_READ);
    CYOXWindow* copy = m_pContext->CreateWindow();
    if (!copy) return nullptr;
    if (!copy->SerialRecord(msg)) {
        copy->Delete();
        return nullptr;
    }
    copy->SetDirty();  // placed afresh wherever it goes
    return copy;
}

bool CYOXWindow::ReplaceContent(CYOXWindow& source) {
    if (m_bDeleted || source.m_bDeleted) return false;
    // Stored first: source may be one of the children cleared below.
    CYOXMessage msg;
    if (!source.SerialRecord(msg)) return false;
    msg.setMode(SM_READ);
    BusyScope busy(*this);
    // Clearing the children may delete this window, which the IsAlive check catches before the
    // renders are touched.
    ClearChilds();
    if (!IsAlive()) return false;
    // The renders are emptied before the read, so the record's renders replace the current ones
    // rather than join them.
    ReplaceRenders({});
    const bool ok = SerialRecord(msg);
    // SetDirty and the parent call run even when the read failed, which leaves the window emptied.
    SetDirty();
    if (m_pParent) m_pContext->GetSystemBridge().CallAddChild(m_pParent, this);
    return ok;
}

bool CYOXWindow::LoadChildsFromFile(const char* file, WndArray* array) {
    if (m_bDeleted) return false;
    std::vector<uint8_t> bytes;
    if (!yox::ReadDesignFile(m_pContext->GetFileSystem(), file, bytes) || bytes.empty())
        return false;
    CYOXViewArchive msg(bytes.data(), static_cast<int>(bytes.size()), kArchiveVersion);
    BusyScope busy(*this);
    // With STATUS_IsNotSerialChild set, no children are read, but OnLoad, SetDirty and Invalidate
    // still run.
    if (!IsBitSet(STATUS_IsNotSerialChild)) {
        // All or nothing: a damaged list leaves the window as it was.
        std::vector<CYOXWindow*> loaded;
        if (!yox::ReadWindowList(msg, *m_pContext, loaded)) {
            yox::DeleteWindows(loaded);
            return false;
        }
        for (CYOXWindow* w : loaded) {
            LinkChild(w, true);
            if (array) array->push_back(w);
        }
    }
    OnLoad();
    // The result stays true even when OnLoad deleted the window.
    if (!IsAlive()) return true;
    SetDirty();
    Invalidate();
    return true;
}

bool CYOXWindow::SaveChildsToFile(const char* file) {
    CYOXMessage& msg = yox::DesignScratch();
    if (!IsBitSet(STATUS_IsNotSerialChild)) {
        std::vector<CYOXWindow*> children;
        // Children are written in sibling order, from m_pFirstChild along m_pNext.
        for (CYOXWindow* c = m_pFirstChild; c; c = c->m_pNext)
            children.push_back(c);
        yox::WriteWindowList(msg, children);
    }
    return yox::WriteDesignFile(m_pContext->GetFileSystem(), file, msg, true);
}
