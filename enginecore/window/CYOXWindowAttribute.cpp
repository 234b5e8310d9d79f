// CYOXWindow: attributes by index, and the notifications of attribute changes.
#include <algorithm>
#include <cstring>
#include <string>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "property/CYOXEditHook.h"
#include "render/IRender.h"
#include "services/YOXCoreCfg.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"
#include "window/YOXMessageNames.h"
#include "window/YOXWindowTable.h"

namespace {

// Texts travel as zero-terminated strings of at most 255 characters.
constexpr int kTextBuffer = 256;

void CopyCut(char (&buffer)[kTextBuffer], const char* text) {
    const size_t n = text ? strnlen(text, kTextBuffer - 1) : 0;
    if (n) std::memcpy(buffer, text, n);
    buffer[n] = 0;
}

}  // namespace

int CYOXWindow::GetAttributeNameRef(const char* path) {
    if (!path) return -1;
    return YOXWindowAttributeTable(*this).GetIndex(path);
}

const char* CYOXWindow::GetAttribute(int index) {
    return YOXWindowAttributeTable(*this).GetText(this, index);
}

void* CYOXWindow::GetAddress(int index) {
    return YOXWindowAttributeTable(*this).GetAddress(this, index);
}

int CYOXWindow::GetAttributeType(int index) {
    return YOXWindowAttributeTable(*this).GetItemType(index);
}

CYOXString CYOXWindow::GetAttributeOwner(const char* path) {
    if (!path) return {};
    if (YOXWindowAttributeTable(*this).GetIndex(path) >= 0) return "CYOXWindow";
    for (IRender* r : GetRenderList()) {
        CYOXEditHook* table = r->GetAttributeTable();
        if (table && table->GetIndex(path) >= 0) return r->GetID();
    }
    return {};
}

void CYOXWindow::SetAttribute(int index, const char* text) {
    if (!text || m_bDeleted) return;
    // The table is only bound here: the index comes from an earlier lookup.
    CYOXEditHook* table = &YOXWindowTable();
    table->SetObject(this);
    if (!table->GetItem(index)) return;
    BusyScope busy(*this);
    // The path only travels in "OnVariableChange", cut like every text there: a stack copy
    // spares an allocation on each change.
    char path[kTextBuffer];
    CopyCut(path, table->GetPath(index));
    const std::string value = text;  // text may live in this window
    if (!table->SetText(this, index, value.c_str())) return;
    if (!IsAlive()) return;  // a change callback deleted the window
    if (IsBitSet(STATUS_BeCareOfAttribute) && path[0]) NotifyVariableChange(path, value.c_str());
    if (path[0]) AnnounceSetAttribute(-1, index, value.c_str());
    Invalidate();
}

void CYOXWindow::NotifyVariableChange(const char* name, const char* value) {
    if (m_bDeleted) return;
    char n[kTextBuffer], v[kTextBuffer];
    CopyCut(n, name);
    CopyCut(v, value);
    CYOXMessage msg;
    msg.PushAddress();
    msg.SerialCString(n, kTextBuffer);
    msg.PushAddress();
    msg.SerialCString(v, kTextBuffer);
    ProcMessage(YOXMsg::OnVariableChange, msg, this);
}

void CYOXWindow::AnnounceSetAttribute(int renderIndex, int index, const char* text) {
    YOXCoreCfg* cfg = m_pContext->FindCfg();
    // The reference slot keeps the entry's index, so the flag is read without a search
    // of the store; a stale slot (store cleared, entry gone) falls back to the lookup.
    if (!cfg || !cfg->GetBool("IsRemoteDebug", cfg->RefSlot(eRef_IsRemoteDebug))) return;
    char t[kTextBuffer];
    CopyCut(t, text);
    CYOXMessage msg;
    int32_t r = renderIndex, i = index;
    msg.SerialInt(r);
    msg.SerialInt(i);
    msg.SerialCString(t, kTextBuffer);
    m_pContext->GetWindowMgr().ProcessMessage(YOXMsg::OnSetAttribute, msg, this);
}
