#pragma once
// Logic components that arrange windows: "TopmostLogic" raises its window among its
// siblings when shown, "ResizeLogic" sizes its window to its children, "ArrayLogic" (also
// loaded as "ArrayYOXWindowLogic") lays the children out in rows or columns.

#include <cstdint>

#include "render/IRender.h"

class CRenderObject_TopmostLogic final : public IRender {
public:
    CRenderObject_TopmostLogic();
    const char* GetID() const override { return "TopmostLogic"; }
    void Serial(CIArchive&) override {}
    void DeclareProperties(CIEditHook* sink) override;
    void Render(CYOXDC*, const YOXRect&) override {}
    int IsRender() override { return 0; }

private:
    void OnShow(const char* name, CYOXWindow* window, CYOXMessage& msg, CYOXWindow* sender);
};

// Four margins in property order left, top, right, bottom.
struct YOXMargins {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

class CRenderObject_ResizeLogic final : public IRender {
public:
    CRenderObject_ResizeLogic();
    const char* GetID() const override { return "ResizeLogic"; }
    // Stored form: margins left, right, top, bottom; IsKeepHotPos, IsSizeHeight, IsSizeWidth.
    void Serial(CIArchive& ar) override;
    void DeclareProperties(CIEditHook* sink) override;
    // Renews the pass budget (two resizes between frames).
    void Render(CYOXDC*, const YOXRect&) override { m_nBudget = 2; }

    // Sizes window to its visible children grown by the margins.
    void Resize(CYOXWindow* window);

    YOXMargins ExtRect;
    int32_t IsKeepHotPos = 0;
    int32_t IsSizeHeight = 1;
    int32_t IsSizeWidth = 0;

private:
    void OnChildSize(const char* name, CYOXWindow* window, CYOXMessage& msg, CYOXWindow* sender);
    void OnChange(const char* name, CYOXWindow* window, CYOXMessage& msg, CYOXWindow* sender);
    void OnZoom(const char* name, CYOXWindow* window, CYOXMessage& msg, CYOXWindow* sender);
    int32_t m_nBudget = 2;
};

enum { eArrayFixWidthX = 0, eArrayFixHeightY = 1, eArrayJionX = 2, eArrayJionY = 3 };

class CRenderObject_ArrayLogic final : public IRender {
public:
    CRenderObject_ArrayLogic();
    const char* GetID() const override { return "ArrayLogic"; }
    // Stored form: mode, FixWidth, FixHeight, frame margin left, top; IsWraped; MarginX,
    // MarginY, frame margin right, bottom; SetWindowSize, IsKeepHotPos, IsUserControl;
    // RowsOrCols.
    void Serial(CIArchive& ar) override;
    void DeclareProperties(CIEditHook* sink) override;
    // Renews the pass budget (ten arrangements between frames).
    void Render(CYOXDC*, const YOXRect&) override { m_nBudget = 10; }

    // Places the visible children of window and sends "OnArrayed".
    void Arrange(CYOXWindow* window);

    int32_t mode = eArrayJionX;
    int32_t FixWidth = 50;
    int32_t FixHeight = 50;
    int32_t IsWraped = 0;
    int32_t RowsOrCols = 0;
    int32_t MarginX = 0;
    int32_t MarginY = 0;
    YOXMargins FrameMargin;
    int32_t IsKeepHotPos = 0;
    int32_t SetWindowSize = 0;
    int32_t IsUserControl = 0;

private:
    void OnRaise(const char* name, CYOXWindow* window, CYOXMessage& msg, CYOXWindow* sender);
    void OnSized(const char* name, CYOXWindow* window, CYOXMessage& msg, CYOXWindow* sender);
    static void OnFieldChanged(void* userData, const char* text, void* object, CYOXMessage* msg);

    int32_t m_nLastWidth = 0;
    int32_t m_nLastHeight = 0;
    int32_t m_nBudget = 10;
};
