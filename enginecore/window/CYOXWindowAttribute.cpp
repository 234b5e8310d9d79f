// CYOXWindow: attributes by index, and the notifications of attribute changes.
#include <algorithm>
#include <cstring>
#include <string>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "property/CYOXEditHook.h"
#include "property/YOXAttrWrite.h"
#include "render/IRender.h"
#include "services/YOXCoreCfg.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"
#include "window/YOXMessageNames.h"
#include "window/YOXWindowTable.h"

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
    const std::string value = text;  // text may live in this window
    if (!table->SetText(this, index, value.c_str())) return;
    YOXAttrValueText notice(value.c_str());
    AfterSetAttribute(*table, index, notice);
}

void CYOXWindow::SetAttributeNumber(int index, const YOXAttrNumber& number) {
    if (m_bDeleted) return;
    CYOXEditHook* table = &YOXWindowTable();
    table->SetObject(this);
    if (!table->GetItem(index)) return;
    BusyScope busy(*this);
    YOXSetAttrNumber(
        *table, this, index, number,
        [&](YOXAttrValueText& text) { AfterSetAttribute(*table, index, text); },
        [&](const char* text) { SetAttribute(index, text); });
}

bool CYOXWindow::GetAttributeInteger(int index, int64_t& out) {
    return YOXWindowAttributeTable(*this).GetInteger(this, index, out);
}

void CYOXWindow::AfterSetAttribute(CYOXEditHook& table, int index, YOXAttrValueText& text) {
    if (!IsAlive()) return;  // a change callback deleted the window
    // Items are only ever appended to the table, so the path is read after the write (a
    // change callback may have grown the table and moved the paths).
    const char* path = table.GetPath(index);
    if (IsBitSet(STATUS_BeCareOfAttribute) && path[0]) NotifyVariableChange(path, text.c_str());
    if (table.GetPath(index)[0] && IsRemoteDebug()) AnnounceSetAttribute(-1, index, text.c_str());
    Invalidate();
}

void CYOXWindow::NotifyVariableChange(const char* name, const char* value) {
    if (m_bDeleted) return;
    char n[kYOXAttrTextBuffer], v[kYOXAttrTextBuffer];
    YOXCopyAttrText(n, name);
    YOXCopyAttrText(v, value);
    CYOXMessage msg;
    msg.PushAddress();
    msg.SerialCString(n, kYOXAttrTextBuffer);
    msg.PushAddress();
    msg.SerialCString(v, kYOXAttrTextBuffer);
    ProcMessage(YOXMsg::OnVariableChange, msg, this);
}

bool CYOXWindow::IsRemoteDebug() const {
    YOXCoreCfg* cfg = m_pContext->FindCfg();
    // The reference slot keeps the entry, so the flag is read without a search of the
    // store; a stale slot (store cleared, entry gone) falls back to the lookup.
    return cfg && cfg->GetSlotBool(eRef_IsRemoteDebug, "IsRemoteDebug");
}

void CYOXWindow::AnnounceSetAttribute(int renderIndex, int index, const char* text) {
    if (!IsRemoteDebug()) return;
    char t[kYOXAttrTextBuffer];
    YOXCopyAttrText(t, text);
    CYOXMessage msg;
    int32_t r = renderIndex, i = index;
    msg.SerialInt(r);
    msg.SerialInt(i);
    msg.SerialCString(t, kYOXAttrTextBuffer);
    m_pContext->GetWindowMgr().ProcessMessage(YOXMsg::OnSetAttribute, msg, this);
}
