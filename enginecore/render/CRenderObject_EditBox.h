#pragma once
// CRenderObject_EditBox ("EditBox"): text in a font inside the layout rectangle; when not
// read-only, an editor of that text with a caret, a selection, keys, typed and pasted
// characters, a placeholder, password display, emoji written as "[name]", word wrap and
// automatic sizing of its window. Read-only by default, so it is also the text label.
// Every change is reported to the owner window by named messages.

#include <cstdint>
#include <string>
#include <vector>

#include "common/CYOXString.h"
#include "render/IRender.h"
#include "render/YOXRenderColor.h"

class CYOXFont;

class CRenderObject_EditBox final : public IRender {
public:
    struct Run {
        int start;
        int length;
        int width;
        bool emoji;
    };
    struct Line {
        int start;
        int length;  // including the newline that ends a paragraph
        int width;
        int height;
        YOXRect rect;  // relative to the text origin
        std::vector<Run> runs;
    };

    CRenderObject_EditBox();
    ~CRenderObject_EditBox() override;

    const char* GetID() const override { return "EditBox"; }
    void Serial(CIArchive& ar) override;
    void DeclareProperties(CIEditHook* sink) override;
    void Render(CYOXDC* dc, const YOXRect& rect) override;

    // ---- Text and state, for hosts and tests.
    // The text (always ending with one newline once laid out).
    const std::u16string& GetText();
    void SetText(std::u16string_view text);
    int GetCaret() const { return m_nCaret; }
    int GetSelStart() const { return m_nSelStart; }
    int GetSelEnd() const { return m_nSelEnd; }
    const std::vector<Line>& GetLines();
    // Lays the text out now (normally done when needed).
    void Layout();
    // The font in use (created on first use), or null.
    CYOXFont* GetFont();
    // Screen rectangle of the caret.
    YOXRect CaretRect();
    bool IsCaretShown() const { return m_bCaretOn; }
    uint32_t GetCursorTimer() const { return m_hCursorTimer; }

    // ---- Properties.
    int32_t LineGap = 0;
    int32_t FontHeight = 0;
    int32_t Aligned = 0;
    CYOXString FontFile;
    CYOXString Text;
    int32_t IsKeepHotPos = 0;
    int32_t SetWindowSize = 0;
    int32_t readOnly = 1;
    int32_t maxTextLen = 1024;
    int32_t ScrollX = 0, ScrollY = 0, ScrollWidth = 0, ScrollHeight = 0;
    int32_t TextWidth = 0, TextHeight = 0;
    int32_t lineCount = 0;
    YOXRenderColor normalTextColour{255, 255, 255, 255};
    YOXRenderColor selectTextColour{255, 255, 255, 255};
    YOXRenderColor selectBrushColour{255, 255, 255, 150};
    YOXRenderColor inactiveColour{192, 192, 192, 255};
    YOXRenderColor cursorColour{150, 200, 200, 255};
    YOXRenderColor frameColor{0, 0, 0, 255};
    int32_t InputType = 0;
    int32_t ReturnType = 0;
    int32_t isPassword = 0;
    int32_t isDrawFrame = 0;
    int32_t WordGap = 0;
    float fScale = 1.0f;
    CYOXString symContent;
    std::string m_strLanguage = "zh_Cn";

private:
    // Message handlers.
    void OnChar(const char*, CYOXWindow*, CYOXMessage& msg, CYOXWindow*);
    void OnInsert(const char*, CYOXWindow*, CYOXMessage& msg, CYOXWindow*);
    void OnKeyDown(const char*, CYOXWindow*, CYOXMessage& msg, CYOXWindow*);
    void OnTextChanged(const char*, CYOXWindow*, CYOXMessage& msg, CYOXWindow*);
    void OnCursorTimer(const char*, CYOXWindow*, CYOXMessage& msg, CYOXWindow*);
    void OnCapture(const char*, CYOXWindow*, CYOXMessage& msg, CYOXWindow*);
    void OnLostCapture(const char*, CYOXWindow*, CYOXMessage& msg, CYOXWindow*);
    void OnLClickDown(const char*, CYOXWindow*, CYOXMessage& msg, CYOXWindow*);
    void OnLClickUp(const char*, CYOXWindow*, CYOXMessage& msg, CYOXWindow*);
    void OnMouseMove(const char*, CYOXWindow*, CYOXMessage& msg, CYOXWindow*);
    void OnSized(const char*, CYOXWindow*, CYOXMessage& msg, CYOXWindow*);
    void OnZoom(const char*, CYOXWindow*, CYOXMessage& msg, CYOXWindow*);
    void OnLanguage(const char*, CYOXWindow*, CYOXMessage& msg, CYOXWindow*);

    // Editing (CRenderObject_EditBoxEdit.cpp).
    bool Editable() const { return readOnly == 0; }
    bool DeleteSelection();
    bool InsertText(std::u16string_view text, bool typed);
    void EraseRange(int from, int to);
    void MoveCaret(int index, bool keepSelection);
    void SetSelection(int start, int end);
    void ClearSelection();
    // [start, end) of the unit (a character, or a known emoji "[name]") at or before index.
    int UnitAfter(int index);
    int UnitBefore(int index);
    int LineOf(int index);
    void ScrollToCaret();
    // Tells the host where the caret is, so the input method's window follows it.
    void PlaceInputMethod();
    int Notify(const char* name);
    void TextChanged();
    bool ShiftHeld() const;

    // Layout and drawing (CRenderObject_EditBoxLayout.cpp).
    void Sync();
    std::string LayoutKey() const;
    void DropFont();
    void ApplyFont(CYOXFont& font, bool shownIsText);
    YOXRect Box();
    const std::u16string& Shown(bool* isText = nullptr);
    int UnitWidth(CYOXFont& font, const char16_t* first, const char16_t* last, bool* emoji);
    int LineOffset(const Line& line, const YOXRect& box) const;
    int XOf(const Line& line, int index);
    int HitIndex(int x, int y);
    void ResizeWindow();
    void DrawLine(CYOXDC& dc, CYOXFont& font, const Line& line, int x, int y, bool isText);

    std::u16string m_text;
    CYOXString m_strTextSeen;
    std::u16string m_shown;
    std::vector<Line> m_lines;
    bool m_bDirty = true;
    CYOXFont* m_pFont = nullptr;
    std::string m_strFontKey;
    int m_nCaret = 0;
    int m_nSelStart = 0;
    int m_nSelEnd = 0;
    int m_nAnchor = 0;
    bool m_bSelecting = false;
    bool m_bCaretOn = true;
    uint32_t m_hCursorTimer = 0;
    YOXRect m_lastBox{};
    std::string m_layoutKey;  // the properties the last layout was made with
    bool m_bFontFailReported = false;
};
