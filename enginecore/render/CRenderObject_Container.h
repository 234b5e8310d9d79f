#pragma once
// Containers: "Window" draws another window of the same tree in its place and forwards
// its messages there; "Context" runs a complete second engine context inside the window;
// "UserRender" lets the window's scripts draw ("OnUserRender") at its place in the pass.
//
// Containers never recurse without end: a container draws nothing for the rest of the
// current pass when its target is its own window, an ancestor of it, or a window (or
// start-up file) that an outer container is already drawing.

#include <cstdint>

#include "common/CYOXString.h"
#include "render/IRender.h"

class CYOXContext;

class CRenderObject_Window final : public IRender {
public:
    CRenderObject_Window();
    const char* GetID() const override { return "Window"; }
    // Stored form: WindowName.
    void Serial(CIArchive& ar) override;
    void DeclareProperties(CIEditHook* sink) override;
    void Render(CYOXDC* dc, const YOXRect& rect) override;

    // The shown window; null when there is none or it is the owner or an ancestor of it.
    CYOXWindow* FindTarget();

    CYOXString WindowName;
    int64_t m_hTarget = -1;  // cached handle; -1 when unresolved

private:
    static void Forward(IRender* self, const char* name, CYOXWindow* window, CYOXMessage& msg,
                        CYOXWindow* sender);
    static void OnNameChanged(void* self, const char*, void*, CYOXMessage*);
};

class CRenderObject_Context final : public IRender {
public:
    CRenderObject_Context();
    ~CRenderObject_Context() override;
    const char* GetID() const override { return "Context"; }
    // Stored form: cfg, workdir.
    void Serial(CIArchive& ar) override;
    void DeclareProperties(CIEditHook* sink) override;
    void Render(CYOXDC* dc, const YOXRect& rect) override;

    // Loads the embedded context (see the source); false when nothing was loaded.
    bool Load();
    CYOXContext* GetEmbedded() const { return m_pEmbedded; }

    int32_t IsLoaded = 0;
    CYOXString cfg;
    CYOXString workdir;

private:
    void FreeEmbedded();
    static void OnSourceChanged(void* self, const char*, void*, CYOXMessage*);
    static void Dispatch(IRender* self, const char* name, CYOXWindow* window, CYOXMessage& msg,
                         CYOXWindow* sender);

    CYOXContext* m_pEmbedded = nullptr;
};

class CRenderObject_UserRender final : public IRender {
public:
    CRenderObject_UserRender();
    const char* GetID() const override { return "UserRender"; }
    void Serial(CIArchive&) override {}
    void DeclareProperties(CIEditHook* sink) override;
    void Render(CYOXDC* dc, const YOXRect& rect) override;
};
