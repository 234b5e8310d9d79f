// CYOXWindow: the stored record. One window is one nested record; its render objects and
// children are nested records inside it.
#include <algorithm>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "render/CYOXRenderRegistry.h"
#include "render/IRender.h"
#include "services/DebugTrace.h"
#include "window/CYOXWindow.h"
#include "window/YOXFieldRun.h"
#include "window/YOXLayoutSerial.h"
#include "window/YOXNestedRecord.h"

namespace {

// Deeper nesting than this is refused rather than followed (each level copies its record
// and takes stack).
constexpr int kMaxRecordDepth = 256;

}  // namespace

bool CYOXWindow::SerialRecord(CIArchive& ar) {
    if (ar.IsStoring()) return YOXWriteNested(ar, [this](CIArchive& a) { WriteRecord(a); });
    return YOXReadNested(ar, [this](CIArchive& a) { return ReadRecord(a, 0); });
}

// Status, states, clip offsets (left, right, top, bottom) and add data.
void CYOXWindow::SerialHead(CIArchive& ar) {
    YOXFieldRun<24> run(ar);
    run(m_nStatus)(m_nState)(m_nOldState);
    for (uint16_t& v : m_aClipOffset)
        run(v);
    run(m_nAddData).Transfer();
}

// Hot align and offsets, layers, screen rectangle, mask (red, green, blue, alpha), add
// string and sub state.
void CYOXWindow::SerialTail(CIArchive& ar) {
    YOXFieldRun<48> run(ar);
    run(m_nHotAlign)(m_nHotOffsetX)(m_nHotOffsetY)(m_nLayer)(m_nMaxLayer);
    run(m_rcScreen.left)(m_rcScreen.right)(m_rcScreen.top)(m_rcScreen.bottom);
    for (uint8_t& c : m_aMask)
        run(c);
    run.Transfer();
    ar.SerialString(m_strAddString);
    ar.SerialUInt8(m_nSubState);
}

bool CYOXWindow::WriteRecord(CIArchive& ar) {
    m_nArchiveVersion = kArchiveVersion;
    ar.SetArchiveVersion(kArchiveVersion);
    ar.SerialUInt8(m_nArchiveVersion);
    ar.SerialString(m_strName);
    ar.SerialString(m_strClassName);
    SerialHead(ar);

    int32_t count = GetRenderCount();
    ar.SerialInt(count);
    for (const auto& r : m_renders) {
        if (!r) continue;
        CYOXString type = r->GetID();
        ar.SerialString(type);
        r->SerialObject(ar);
    }

    YOXSerialLayout(ar, m_layout);
    YOXFieldRun<8> ext(ar);
    ext(m_nExtX)(m_nExtY).Transfer();
    if (!IsBitSet(STATUS_IsNotSerialChild)) {
        int32_t children = 0;
        for (CYOXWindow* c = m_pFirstChild; c; c = c->m_pNext)
            children += !c->IsBitSet(STATUS_IsNotSerialByParent);
        ar.SerialInt(children);
        for (CYOXWindow* c = m_pFirstChild; c; c = c->m_pNext) {
            if (c->IsBitSet(STATUS_IsNotSerialByParent)) continue;
            YOXWriteNested(ar, [c](CIArchive& a) { c->WriteRecord(a); });
        }
    }
    YOXFieldRun<8> size(ar);
    size(m_nExtW)(m_nExtH).Transfer();
    SerialTail(ar);
    return ar.GetError() == SERIAL_OK;
}

bool CYOXWindow::ReadRecord(CIArchive& ar, int depth) {
    uint8_t version = m_nArchiveVersion;
    if (!ar.SerialUInt8(version)) return false;
    m_nArchiveVersion = version;
    ar.SetArchiveVersion(version);
    ar.SerialString(m_strName);
    ar.SerialString(m_strClassName);
    SerialHead(ar);

    // Render objects. A class that is not registered is skipped; one that is registered but
    // not built yet keeps its bytes in a stand-in.
    std::vector<std::unique_ptr<IRender>> renders;
    int32_t count = 0;
    ar.SerialInt(count);
    const CYOXRenderRegistry& registry = CYOXRenderRegistry::Get();
    for (int32_t i = 0; i < count && ar.GetError() == SERIAL_OK; ++i) {
        CYOXString type;
        ar.SerialString(type);
        std::unique_ptr<IRender> ro = registry.CreateForLoad(type.view());
        if (!ro) {
            CYOXMessage skipped;
            ar.SerialMessage(skipped);
            DebugTrace("%s: Load Fail", type.c_str());
            renders.emplace_back();
            continue;
        }
        ro->SerialObject(ar);
        renders.push_back(std::move(ro));
    }

    YOXSerialLayout(ar, m_layout);
    YOXFieldRun<8> ext(ar);
    ext(m_nExtX)(m_nExtY).Transfer();
    bool ok = true;
    if (!IsBitSet(STATUS_IsNotSerialChild)) {
        int32_t children = 0;
        ar.SerialInt(children);
        for (int32_t i = 0; i < children && ar.GetError() == SERIAL_OK; ++i) {
            if (depth + 1 >= kMaxRecordDepth) {
                CYOXMessage skipped;
                ar.SerialMessage(skipped);
                DebugTrace("%s: windows nested too deep, child skipped", m_strName.c_str());
                ok = false;
                continue;
            }
            CYOXWindow* child = m_pContext->CreateWindow();
            if (!child) break;
            const bool childOk = YOXReadNested(
                ar, [child, depth](CIArchive& a) { return child->ReadRecord(a, depth + 1); });
            LinkChild(child, true);
            ok = ok && childOk;
        }
    }
    YOXFieldRun<8> size(ar);
    size(m_nExtW)(m_nExtH).Transfer();
    if (version <= 12) {
        // Messages of an obsolete feature: read and dropped.
        int32_t n = 0;
        ar.SerialInt(n);
        for (int32_t i = 0; i < n && ar.GetError() == SERIAL_OK; ++i) {
            CYOXMessage obsolete;
            ar.SerialMessage(obsolete);
        }
    }
    SerialTail(ar);
    if (m_aMask[3] == 0) std::fill(std::begin(m_aMask), std::end(m_aMask), uint8_t{255});

    // The cached rectangle is the one the record was saved with, valid as long as the
    // stored "not dirty" bit says so; any later move or re-parenting marks it dirty.
    m_rcLayout = m_rcScreen;

    for (auto& r : renders)
        if (r) r->SetOwner(this);
    const size_t before = renders.size();
    std::erase_if(renders, [](const std::unique_ptr<IRender>& r) { return !r; });
    for (size_t i = renders.size(); i < before; ++i)
        DebugTrace("%s", m_strName.c_str());
    ReplaceRenders(std::move(renders));
    return ok && ar.GetError() == SERIAL_OK;
}

void CYOXWindow::ReplaceRenders(std::vector<std::unique_ptr<IRender>> renders) {
    if (m_nBusy > 0) {
        for (auto& r : m_renders)
            if (r) m_renderGraveyard.push_back(std::move(r));
        m_bIdleWork = true;
    }
    std::vector<std::unique_ptr<IRender>> old;
    old.swap(m_renders);
    m_renders = std::move(renders);
    // old is destroyed here, outside the list (a destructor may touch the window).
}

void CYOXWindow::MoveRender(int from, int to) {
    const int n = static_cast<int>(m_renders.size());
    if (from < 0 || from >= n || to < 0 || to >= n || from == to) return;
    std::unique_ptr<IRender> ro = std::move(m_renders[static_cast<size_t>(from)]);
    m_renders.erase(m_renders.begin() + from);
    m_renders.insert(m_renders.begin() + to, std::move(ro));
}
