// IRender: attributes by index through the class's table.
#include <cstring>
#include <optional>
#include <string>

#include "property/CYOXEditHook.h"
#include "property/YOXAttrWrite.h"
#include "render/IRender.h"
#include "window/CYOXWindow.h"

CYOXEditHook* IRender::GetAttributeTable() {
    UpdateAttributeTable();
    if (!m_pSink) return nullptr;
    m_pSink->Build(this, [this](CIEditHook* sink) { DeclareProperties(sink); });
    return m_pSink;
}

const char* IRender::GetAttribute(int index) {
    CYOXEditHook* table = GetAttributeTable();
    return table ? table->GetText(this, index) : "";
}

void* IRender::GetAddress(int index) {
    CYOXEditHook* table = GetAttributeTable();
    return table ? table->GetAddress(this, index) : nullptr;
}

int IRender::GetAttributeType(int index) {
    CYOXEditHook* table = GetAttributeTable();
    return table ? table->GetItemType(index) : PT_NONE;
}

int IRender::GetAttributeNameRef(const char* name, int index) {
    CYOXEditHook* table = GetAttributeTable();
    if (!table) return -1;
    if (index != -1 && index != 0) return index;
    return name ? table->GetIndex(name) : -1;
}

namespace {

// The owner, held busy while an attribute of one of its objects is written: a callback
// that removes the object then only unlinks it, and it is destroyed once the owner is idle
// again, after the write and its notices.
CYOXWindow* BusyOwner(CYOXWindow* owner, std::optional<CYOXWindow::BusyScope>& busy) {
    if (!owner || !owner->IsAlive()) return nullptr;
    busy.emplace(*owner);
    return owner;
}

}  // namespace

void IRender::SetAttribute(int index, const char* text) {
    CYOXEditHook* table = GetAttributeTable();
    if (!table || !text || !table->GetItem(index)) return;
    std::optional<CYOXWindow::BusyScope> busy;
    CYOXWindow* owner = BusyOwner(m_pOwner, busy);
    // A copy of the path, taken before the write: a change callback may rebuild the table.
    char path[kYOXAttrTextBuffer];
    YOXCopyAttrText(path, table->GetPath(index));
    const std::string value = text;  // text may live in this object
    if (!table->SetText(this, index, value.c_str())) return;
    YOXAttrValueText notice(value.c_str());
    AfterSetAttribute(owner, path, index, notice);
}

void IRender::SetAttributeNumber(int index, const YOXAttrNumber& number) {
    CYOXEditHook* table = GetAttributeTable();
    if (!table || !table->GetItem(index)) return;
    std::optional<CYOXWindow::BusyScope> busy;
    CYOXWindow* owner = BusyOwner(m_pOwner, busy);
    // A copy of the path, taken before the write: a change callback may rebuild the table.
    char path[kYOXAttrTextBuffer];
    YOXCopyAttrText(path, table->GetPath(index));
    YOXSetAttrNumber(
        *table, this, index, number,
        [&](YOXAttrValueText& text) { AfterSetAttribute(owner, path, index, text); },
        [&](const char* text) { SetAttribute(index, text); });
}

bool IRender::GetAttributeInteger(int index, int64_t& out) {
    CYOXEditHook* table = GetAttributeTable();
    return table && table->GetInteger(this, index, out);
}

void IRender::AfterSetAttribute(CYOXWindow* owner, const char* path, int index,
                                YOXAttrValueText& text) {
    if (!owner || !owner->IsAlive()) return;
    if (owner->IsBitSet(STATUS_BeCareOfAttribute) && path[0])
        owner->NotifyVariableChange(path, text.c_str());
    if (!owner->IsAlive()) return;
    owner->Invalidate();
    if (path[0] && owner->IsRemoteDebug())
        owner->AnnounceSetAttribute(owner->GetRenderIndex(this), index, text.c_str());
}
