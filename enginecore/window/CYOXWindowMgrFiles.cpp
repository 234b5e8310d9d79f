// CYOXWindowMgr: UI files (load, save, revising positions) and the window dictionaries.
#include <string>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "services/CFileSystem.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowDicMgr.h"
#include "window/CYOXWindowMgr.h"
#include "window/YOXDesignFile.h"
#include "window/YOXRecordView.h"

namespace {

// Compares all four side values, the four offsets, nLayoutFrom, the percent flag and the min, max
// and valid parts of all four limits; CopyPosition copies only the sides, offsets and percent
// flag.
bool SameLayout(const CYOXLayout& a, const CYOXLayout& b) {
    auto same = [](const YOXLayoutLimit& x, const YOXLayoutLimit& y) {
        return x.nMin == y.nMin && x.nMax == y.nMax && x.bValid == y.bValid;
    };
    return a.nLeftSide == b.nLeftSide && a.nTopSide == b.nTopSide && a.nRightSide == b.nRightSide &&
           a.nBottomSide == b.nBottomSide && a.nLeft == b.nLeft && a.nRight == b.nRight &&
           a.nTop == b.nTop && a.nBottom == b.nBottom && a.nLayoutFrom == b.nLayoutFrom &&
           a.bPercent == b.bPercent && same(a.limitLeft, b.limitLeft) &&
           same(a.limitRight, b.limitRight) && same(a.limitBottom, b.limitBottom) &&
           same(a.limitTop, b.limitTop);
}

// The extern bit is not compared here, though CopyPosition copies it.
bool SamePosition(const CYOXWindow& a, const CYOXWindow& b) {
    return a.GetExtX() == b.GetExtX() && a.GetExtY() == b.GetExtY() &&
           SameLayout(a.GetLayout(), b.GetLayout()) && a.GetHotOffsetX() == b.GetHotOffsetX() &&
           a.GetHotOffsetY() == b.GetHotOffsetY();
}

// Declared ahead because CopyPosition and ReviseChildren call each other.
void CopyPosition(CYOXWindow& loaded, CYOXWindow& current);

// Every child of current against the first child of loaded with the same name. Pairs whose
// position differs are copied; the others are still searched further down.
void ReviseChildren(CYOXWindow& loaded, CYOXWindow& current) {
    for (CYOXWindow* c = current.GetFirstChild(); c; c = c->GetNextSibling()) {
        // Lookup is by name, so when loaded has several children with one name, each current child
        // of that name is matched against the first.
        CYOXWindow* l = loaded.GetChild(c->GetName().view());
        if (!l) continue;
        // Both branches descend, since CopyPosition ends by revising the children too.
        if (SamePosition(*l, *c))
            ReviseChildren(*l, *c);
        else
            CopyPosition(*l, *c);
    }
}

// Position data of loaded onto current: the extern bit, ext X and Y, the side values, the
// offsets, the percent flag and the hot offsets.
void CopyPosition(CYOXWindow& loaded, CYOXWindow& current) {
    // Held until the whole copy, children included, has finished.
    CYOXWindow::BusyScope busy(current);
    const bool root = current.GetParent() == nullptr;
    // Only the root's position is saved, and it is put back after the layout and ext changes;
    // children keep whatever those changes give them.
    const YOXPoint pos = root ? current.GetPos() : YOXPoint{};
    if (loaded.IsExternWnd())
        current.SetBit(STATUS_IsExternWindow);
    else
        current.DelBit(STATUS_IsExternWindow);
    const CYOXLayout& from = loaded.GetLayout();
    CYOXLayout& to = current.GetLayout();
    to.nLeftSide = from.nLeftSide;
    to.nTopSide = from.nTopSide;
    to.nRightSide = from.nRightSide;
    to.nBottomSide = from.nBottomSide;
    to.nLeft = from.nLeft;
    to.nRight = from.nRight;
    to.nTop = from.nTop;
    to.nBottom = from.nBottom;
    to.bPercent = from.bPercent;
    current.SetHotOffset(loaded.GetHotOffsetX(), loaded.GetHotOffsetY());
    // Ext setters run only when the value differs.
    if (current.GetExtX() != loaded.GetExtX()) current.SetExtX(loaded.GetExtX());
    if (current.GetExtY() != loaded.GetExtY()) current.SetExtY(loaded.GetExtY());
    current.SetDirty();
    if (root) current.SetPos(pos);
    current.Invalidate();
    ReviseChildren(loaded, current);
}

}  // namespace

// Built on first use with the manager's context and kept in m_pDicMgr for later calls.
CYOXWindowDicMgr& CYOXWindowMgr::GetWindowDicMgr() {
    if (!m_pDicMgr) m_pDicMgr = std::make_shared<CYOXWindowDicMgr>(m_context);
    return *m_pDicMgr;
}

// The file is parsed into a fresh window first; the running root is replaced only after the parse
// succeeds.
bool CYOXWindowMgr::Load(const char* file) {
    CYOXContextScope scope(&m_context);
    std::vector<uint8_t> bytes;
    if (!yox::ReadDesignFile(m_context.GetFileSystem(), file, bytes)) return false;
    CYOXWindow* root = m_context.CreateWindow();
    if (!root) return false;
    CYOXViewArchive ar(bytes.data(), static_cast<int>(bytes.size()), kArchiveVersion);
    if (!root->SerialRecord(ar)) {
        // A damaged file: the running design stays.
        root->Delete();
        return false;
    }
    // The file name is recorded only on success, and RevisePosInfo later compares against it.
    m_strFileName = file;
    // The old root goes before the new one is installed.
    DeleteRoot();
    SetRoot(root);
    return true;
}

bool CYOXWindowMgr::Save(const char* file) {
    CYOXContextScope scope(&m_context);
    CYOXWindow* root = GetRoot();
    if (!root || !file) return false;
    CYOXMessage& msg = yox::DesignScratch();
    // The design is serialized into the scratch message from DesignScratch, which is then written
    // out.
    if (!root->SerialRecord(msg)) return false;
    return yox::WriteDesignFile(m_context.GetFileSystem(), file, msg, true);
}

void CYOXWindowMgr::RevisePosInfo(const char* file) {
    // A null name or the name of the loaded file does nothing.
    if (!file || m_strFileName == file) return;
    CYOXContextScope scope(&m_context);
    CYOXWindow* root = GetRoot();
    if (!root) return;
    std::vector<uint8_t> bytes;
    if (!yox::ReadDesignFile(m_context.GetFileSystem(), file, bytes)) return;
    CYOXWindow* loaded = m_context.CreateWindow();
    if (!loaded) return;
    CYOXViewArchive ar(bytes.data(), static_cast<int>(bytes.size()), kArchiveVersion);
    // The two roots are copied without a SamePosition check; the loaded tree is deleted whether or
    // not the parse succeeded.
    if (loaded->SerialRecord(ar)) CopyPosition(*loaded, *root);
    loaded->Delete();
}
