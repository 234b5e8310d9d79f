// IRender: attributes by index through the class's table.
#include <optional>
#include <string>

#include "property/CYOXEditHook.h"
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

void IRender::SetAttribute(int index, const char* text) {
    CYOXEditHook* table = GetAttributeTable();
    if (!table || !text || !table->GetItem(index)) return;
    // While the owner is busy, a callback that removes this object only unlinks it: it is
    // destroyed when the owner is idle again, after this function.
    CYOXWindow* owner = m_pOwner;
    std::optional<CYOXWindow::BusyScope> busy;
    if (owner && owner->IsAlive())
        busy.emplace(*owner);
    else
        owner = nullptr;
    const std::string path = table->GetPath(index);
    const std::string value = text;
    if (!table->SetText(this, index, value.c_str())) return;
    if (!owner || !owner->IsAlive()) return;
    if (owner->IsBitSet(STATUS_BeCareOfAttribute) && !path.empty())
        owner->NotifyVariableChange(path.c_str(), value.c_str());
    if (!owner->IsAlive()) return;
    owner->Invalidate();
    if (!path.empty())
        owner->AnnounceSetAttribute(owner->GetRenderIndex(this), index, value.c_str());
}
