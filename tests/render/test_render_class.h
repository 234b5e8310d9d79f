#pragma once
// A render-object class for the tests: one int and one text of its own (the text stored
// from archive version 14), the shared groups, and a registration under "TestRender".

#include "common/CIArchive.h"
#include "common/CYOXString.h"
#include "property/CIEditHook.h"
#include "render/CYOXRenderRegistry.h"
#include "render/IRender.h"

class TestRender : public IRender {
public:
    static constexpr const char* kType = "TestRender";

    TestRender() {
        SetPropertySink(ClassSink<TestRender>());
        nBlendMode = 1;
    }

    const char* GetID() const override { return kType; }
    void Serial(CIArchive& ar) override {
        ar.SerialInt(nValue);
        if (ar.GetArchiveVersion() >= 14) ar.SerialString(strText);
    }
    void DeclareProperties(CIEditHook* sink) override {
        sink->BeginGroup(this, "TestRender", PK_COMMANDS, "Ping|");
        sink->PushGroup();
        DeclareBase(sink);
        sink->EditInt(&nValue, "nValue");
        sink->EditString(&strText, "strText");
        sink->PopGroup();
    }
    void Render(CYOXDC*, const YOXRect&) override {}

    using IRender::RegisterHandler;

    int32_t nValue = 0;
    CYOXString strText;
};

// A class name the registry knows but this build has no code for: its objects load as
// stand-ins that keep their stored bytes.
inline constexpr const char* kPendingType = "PendingLogic";

// Registers TestRender and the pending class (both unlisted) unless the registry knows them.
inline void RegisterTestRender() {
    CYOXRenderRegistry& r = CYOXRenderRegistry::Get();
    if (!r.IsRegistered(TestRender::kType))
        r.Register(TestRender::kType, &YOXCreateRenderOf<TestRender>, false);
    if (!r.IsRegistered(kPendingType)) r.Register(kPendingType, nullptr, false);
}

// The shared fields as stored at a version (IsVisible, nBlendMode, name, layout, nLayer,
// State from 13, SubState from 15).
#include "render/test_bytes.h"
inline Bytes CommonFieldBytes(int version, int32_t visible, int32_t blend, std::string_view name,
                              const LayoutBytes& layout, int32_t layer, int32_t state,
                              int32_t subState) {
    Bytes b;
    b.i32(visible).i32(blend).str(name).append(layout.Write(version)).i32(layer);
    if (version >= 13) b.i32(state);
    if (version >= 15) b.i32(subState);
    return b;
}
