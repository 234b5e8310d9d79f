/*
 * Carries an unbuilt class's own bytes from load to save. Loading copies every byte left in the
 * stream after the shared fields, and storing writes those bytes back raw. Each type name gets its
 * own property table, created once and kept.
 */
#include "render/CYOXStoredRender.h"

#include <map>

#include "common/CIArchive.h"
#include "common/CISerial.h"
#include "property/CIEditHook.h"

namespace {

// Stand-ins of different type names describe themselves under their own names: one table
// per type name.
CYOXEditHook* SinkFor(const std::string& typeName) {
    static auto* sinks = new std::map<std::string, CYOXEditHook*, std::less<>>();
    // operator[] inserts a null slot for a new name, so the table is created only on that name's
    // first use.
    CYOXEditHook*& sink = (*sinks)[typeName];
    if (!sink) sink = YOXNewClassSink();
    return sink;
}

}  // namespace

CYOXStoredRender::CYOXStoredRender(std::string typeName)
    : m_strType(std::move(typeName)), m_nVersion(kArchiveVersion) {
    SetPropertySink(SinkFor(m_strType));
}

void CYOXStoredRender::Serial(CIArchive& ar) {
    if (ar.IsStoring()) {
        if (!m_bytes.empty()) ar.WriteRaw(m_bytes.data(), static_cast<int>(m_bytes.size()));
        return;
    }
    // Everything after the shared fields is the class's.
    m_nVersion = ar.GetArchiveVersion();
    m_bytes.clear();
    CISerial* s = ar.GetStream();
    if (!s) return;
    const int remaining = s->GetSize() - s->Tell();
    if (remaining <= 0) return;
    m_bytes.resize(static_cast<size_t>(remaining));
    // A failed read drops the bytes, so nothing partial is written back.
    if (!ar.Transfer(m_bytes.data(), remaining)) m_bytes.clear();
}

void CYOXStoredRender::DeclareProperties(CIEditHook* sink) {
    sink->BeginGroup(this, GetID(), 0);
    sink->PushGroup();
    DeclareBase(sink);
    sink->EditLabel("class not available: stored bytes are kept", "Stored");
    sink->PopGroup();
}
