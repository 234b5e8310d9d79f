/*
 * Builds, stores and declares the edit box's properties, and handles its text, timer, capture,
 * size, zoom and language messages. The constructor binds each message name to a handler. Most
 * handlers call Sync() first to bring m_text and the properties into line, then set m_bDirty and
 * call Layout() so lines are rebuilt from the current state. The caret blink is a repeating timer
 * whose handle lives in m_hCursorTimer: it is started on capture and killed on lost capture and in
 * the destructor. Serial reads and writes the properties in one fixed order, shared by loading and
 * storing.
 */
#include "render/CRenderObject_EditBox.h"

#include <algorithm>
#include <cstring>

#include "common/CIArchive.h"
#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "property/CIEditHook.h"
#include "services/CYOXStringTable.h"
#include "services/CYOXTimerSystem.h"
#include "window/CYOXWindow.h"

namespace {

// Colours of this class are stored alpha, red, green, blue.
void SerialColour(CIArchive& ar, YOXRenderColor& c) {
    // One byte per channel, always in the order alpha, red, green, blue, whatever the struct's
    // member order is.
    ar.SerialUInt8(c.alpha);
    ar.SerialUInt8(c.red);
    ar.SerialUInt8(c.green);
    ar.SerialUInt8(c.blue);
}

// Passed to SetTimer for two of its arguments; each firing sends OnCursorTimer, which flips the
// caret's visibility.
constexpr int kCursorInterval = 500;
// OnInsert's buffer is this size plus one zero byte, and its full size is passed to SerialCString.
constexpr int kMaxInsertBytes = 255;

}  // namespace

CRenderObject_EditBox::CRenderObject_EditBox() {
    SetPropertySink(ClassSink<CRenderObject_EditBox>());
    nBlendMode = 1;
    LayoutRect.nRightSide = ALIGNED_RIGHT;
    LayoutRect.nBottomSide = ALIGNED_BOTTOM;
    // Handlers are found by these exact strings, so renaming one detaches the handler from the
    // messages that carry that name.
    RegisterHandler("OnChar", Bind<&CRenderObject_EditBox::OnChar>());
    RegisterHandler("OnInsert", Bind<&CRenderObject_EditBox::OnInsert>());
    RegisterHandler("OnKeyDown", Bind<&CRenderObject_EditBox::OnKeyDown>());
    RegisterHandler("OnTextChanged", Bind<&CRenderObject_EditBox::OnTextChanged>());
    RegisterHandler("OnCursorTimer", Bind<&CRenderObject_EditBox::OnCursorTimer>());
    RegisterHandler("OnCapture", Bind<&CRenderObject_EditBox::OnCapture>());
    RegisterHandler("OnLostCapture", Bind<&CRenderObject_EditBox::OnLostCapture>());
    RegisterHandler("OnLClickDown", Bind<&CRenderObject_EditBox::OnLClickDown>());
    RegisterHandler("OnLClickUp", Bind<&CRenderObject_EditBox::OnLClickUp>());
    RegisterHandler("OnMouseMove", Bind<&CRenderObject_EditBox::OnMouseMove>());
    RegisterHandler("OnSized", Bind<&CRenderObject_EditBox::OnSized>());
    RegisterHandler("OnZoom", Bind<&CRenderObject_EditBox::OnZoom>());
    RegisterHandler("OnLanguage", Bind<&CRenderObject_EditBox::OnLanguage>());
}

CRenderObject_EditBox::~CRenderObject_EditBox() {
    // A running blink timer is killed so it stops sending OnCursorTimer for this object; a missing
    // timer system is tolerated.
    if (m_hCursorTimer)
        if (CYOXTimerSystem* timers = CYOXTimerSystem::Instance())
            timers->KillTimer(m_hCursorTimer);
}

void CRenderObject_EditBox::Serial(CIArchive& ar) {
    if (ar.IsStoring() && GetOwner()) Layout();  // the stored text size is the laid-out one
    // Sync runs before storing so the stored Text and the edited text agree.
    if (ar.IsStoring()) Sync();
    // Archives of version 13 or lower hold two booleans after maxTextLen and two messages after
    // the colours. Loading reads them into throwaway values, and they are never written.
    const bool old = ar.GetArchiveVersion() <= 13;
    ar.SerialString(FontFile);
    ar.Serial(Aligned);
    ar.SerialUIBoolean(readOnly);
    ar.Serial(maxTextLen);
    if (old && ar.IsLoading()) {
        int32_t discard = 0;
        ar.SerialUIBoolean(discard);
        ar.SerialUIBoolean(discard);
    }
    for (YOXRenderColor* c :
         {&normalTextColour, &selectTextColour, &selectBrushColour, &inactiveColour}) {
        SerialColour(ar, *c);
        // Once the brush colour has passed through, an alpha of 255 is replaced by 150, the
        // default brush alpha, so the selection never covers the text completely.
        if (c == &selectBrushColour && c->alpha == 255) c->alpha = 150;
    }
    if (old && ar.IsLoading()) {
        CYOXMessage discard;
        ar.SerialMessage(discard);
        ar.SerialMessage(discard);
    }
    ar.SerialString(Text);
    ar.SerialUIBoolean(isDrawFrame);
    SerialColour(ar, frameColor);
    ar.SerialString(symContent);
    ar.SerialUIBoolean(isPassword);
    ar.Serial(fScale);
    // A loaded scale outside (0.000001, 1000] falls back to 1. For example, 0 or NaN (every
    // comparison with NaN is false) becomes 1, while 1000 is kept.
    if (ar.IsLoading() && !(fScale > 0.000001f && fScale <= 1000.0f)) fScale = 1.0f;
    ar.SerialUIBoolean(SetWindowSize);
    ar.Serial(FontHeight);
    // cursorColour is stored only from version 9, so older archives keep its default.
    if (ar.GetArchiveVersion() >= 9) SerialColour(ar, cursorColour);
    ar.Serial(LineGap);
    ar.SerialUIBoolean(IsKeepHotPos);
    ar.Serial(InputType);
    ar.Serial(ReturnType);
    ar.Serial(ScrollX);
    ar.Serial(ScrollY);
    ar.Serial(ScrollWidth);
    ar.Serial(ScrollHeight);
    ar.Serial(WordGap);
    ar.Serial(TextWidth);
    ar.Serial(TextHeight);
    // After loading, the font is dropped and the layout marked dirty, so both are rebuilt from the
    // loaded properties when next used.
    if (ar.IsLoading()) {
        m_bDirty = true;
        DropFont();
    }
}

void CRenderObject_EditBox::DeclareProperties(CIEditHook* sink) {
    if (!sink) return;
    // Each BeginGroup plus PushGroup opens a level that a PopGroup must close: Ime and scrollInfo
    // close their own, and the final PopGroup closes EditBox.
    sink->BeginGroup(this, "EditBox", PK_COMMANDS);
    sink->PushGroup();
    DeclareBase(sink);
    sink->EditString(&FontFile, "FontFile", PK_FILE, "*.fnt");
    sink->EditInt(&FontHeight, "FontHeight", PK_EDIT);
    sink->EditInt(&LineGap, "LineGap", PK_EDIT);
    sink->EditInt(&WordGap, "WordGap", PK_EDIT);
    sink->EditString(&Text, "Text", PK_DOCUMENT);
    sink->EditString(&symContent, "symContent", PK_EDIT);
    // Aligned holds the index into this list, so 0 to 3 do not wrap and 4 to 7 wrap. ScrollToCaret
    // scrolls horizontally below 4 and vertically otherwise.
    sink->EditInt(&Aligned, "Aligned", PK_CHOICE_INDEX,
                  "LeftAligned|RightAligned|Centred|Justified|WordWrapLeftAligned|"
                  "WordWrapRightAligned|WordWrapCentred|WordWrapJustified|");
    sink->EditBOOL(&SetWindowSize, "SetWindowSize", PK_CHOICE_INDEX, "false|true|");
    sink->EditBOOL(&IsKeepHotPos, "IsKeepHotPos", PK_CHOICE_INDEX, "false|true|");
    sink->EditBOOL(&readOnly, "readOnly", PK_CHOICE_INDEX, "false|true|");
    sink->EditInt(&maxTextLen, "maxTextLen", PK_EDIT);
    // lineCount is only shown and is not part of Serial.
    sink->EditInt(&lineCount, "lineCount", PK_READONLY);
    sink->EditFloat(&fScale, "%f", "fScale", PK_EDIT);
    sink->BeginGroup(this, "Ime", PK_READONLY);
    sink->PushGroup();
    sink->EditInt(&InputType, "InputType", PK_CHOICE_INDEX,
                  "Any|EmailAddr|Numeric|PhoneNumber|Url|Decimal|SingleLine|");
    sink->EditInt(&ReturnType, "ReturnType", PK_CHOICE_INDEX, "Default|Done|Send|Search|Go|");
    sink->EditBOOL(&isPassword, "isPassword", PK_CHOICE_INDEX, "false|true|");
    sink->PopGroup();
    sink->EditBOOL(&isDrawFrame, "isDrawFrame", PK_CHOICE_INDEX, "false|true|");
    YOXDeclareRenderColor(sink, frameColor, "frameColor");
    YOXDeclareRenderColor(sink, normalTextColour, "normalTextColour");
    YOXDeclareRenderColor(sink, selectTextColour, "selectTextColour");
    YOXDeclareRenderColor(sink, selectBrushColour, "selectBrushColour");
    YOXDeclareRenderColor(sink, inactiveColour, "inactiveColour");
    YOXDeclareRenderColor(sink, cursorColour, "cursorColour");
    sink->BeginGroup(this, "scrollInfo", PK_READONLY);
    sink->PushGroup();
    sink->EditInt(&ScrollX, "x", PK_READONLY);
    sink->EditInt(&ScrollY, "y", PK_READONLY);
    sink->EditInt(&ScrollWidth, "width", PK_READONLY);
    sink->EditInt(&ScrollHeight, "height", PK_READONLY);
    sink->EditInt(&TextWidth, "TextWidth", PK_READONLY);
    sink->EditInt(&TextHeight, "TextHeight", PK_READONLY);
    sink->PopGroup();
    sink->PopGroup();
}

// ---- Messages.

void CRenderObject_EditBox::OnChar(const char*, CYOXWindow* w, CYOXMessage& msg, CYOXWindow*) {
    uint32_t code = 0;
    // Codes below 32 are control codes and are dropped; codes above 0xFFFF do not fit one char16_t
    // and are dropped too. A read-only box or an unfocused window ignores typing.
    if (!msg.SerialUInt32(code) || !Editable() || code < 32 || code > 0xFFFF) return;
    if (!w || !w->IsFocus()) return;
    Sync();
    const char16_t c = static_cast<char16_t>(code);
    // typed = true makes InsertText ask the owner through OnPrepareTextChange first.
    InsertText(std::u16string_view(&c, 1), true);
}

void CRenderObject_EditBox::OnInsert(const char*, CYOXWindow*, CYOXMessage& msg, CYOXWindow*) {
    char buffer[kMaxInsertBytes + 1] = {};
    if (!msg.SerialCString(buffer, sizeof buffer)) return;
    Sync();
    // The received UTF-8 is converted to UTF-16; it is inserted untyped, so the owner is not
    // asked.
    const std::u16string text = CYOXString(buffer).GetUtf16();
    if (text.empty()) return;
    InsertText(text, false);
}

void CRenderObject_EditBox::OnTextChanged(const char*, CYOXWindow* w, CYOXMessage&, CYOXWindow*) {
    Sync();
    // Restores the rule that the text ends with exactly one newline, which EraseRange,
    // SetSelection and MoveCaret rely on by treating the last character as untouchable.
    if (m_text.empty() || m_text.back() != u'\n') m_text.push_back(u'\n');
    m_bDirty = true;
    Layout();
    if (w) w->Invalidate();
}

void CRenderObject_EditBox::OnCursorTimer(const char*, CYOXWindow* w, CYOXMessage&, CYOXWindow*) {
    m_bCaretOn = !m_bCaretOn;
    // Only the caret's rectangle is repainted, not the whole window.
    if (w && w->GetContext()) w->GetContext()->Invalidate(CaretRect());
}

// The capture comes before the focus it brings: a window that takes the focus with the
// capture blinks from now on.
void CRenderObject_EditBox::OnCapture(const char*, CYOXWindow* w, CYOXMessage&, CYOXWindow*) {
    // Only a window that has or can take the focus starts blinking.
    if (!w || !(w->IsFocus() || w->IsCanFocus())) return;
    m_bCaretOn = true;
    if (CYOXTimerSystem* timers = CYOXTimerSystem::Instance()) {
        // Any earlier timer is killed first, so a repeated capture still leaves one blink timer.
        if (m_hCursorTimer) timers->KillTimer(m_hCursorTimer);
        m_hCursorTimer = timers->SetTimer(w, "OnCursorTimer", kCursorInterval, -1, kCursorInterval);
    }
    w->Invalidate();
}

void CRenderObject_EditBox::OnLostCapture(const char*, CYOXWindow* w, CYOXMessage&, CYOXWindow*) {
    if (m_hCursorTimer)
        if (CYOXTimerSystem* timers = CYOXTimerSystem::Instance())
            timers->KillTimer(m_hCursorTimer);
    // The handle is cleared even without a timer system, so a later capture or the destructor
    // never kills a stale handle.
    m_hCursorTimer = 0;
    m_bSelecting = false;
    Sync();
    // A size of one or less means nothing is left but the trailing newline, and the box is then
    // laid out again.
    if (m_text.size() <= 1) {
        m_bDirty = true;
        Layout();
    }
    if (w) w->Invalidate();
}

void CRenderObject_EditBox::OnSized(const char*, CYOXWindow*, CYOXMessage&, CYOXWindow*) {
    // No new layout is needed when the box equals m_lastBox and nothing is dirty.
    if (Box() == m_lastBox && !m_bDirty) return;
    m_bDirty = true;
    Layout();
}

void CRenderObject_EditBox::OnZoom(const char*, CYOXWindow*, CYOXMessage& msg, CYOXWindow*) {
    float factor = 1.0f;
    // The factor must be positive; NaN fails the test. Gaps are truncated: LineGap 5 zoomed by 1.5
    // gives 7.5, stored as 7.
    if (!msg.SerialFloat(factor) || !(factor > 0.0f)) return;
    LineGap = static_cast<int32_t>(static_cast<float>(LineGap) * factor);
    WordGap = static_cast<int32_t>(static_cast<float>(WordGap) * factor);
    DropFont();
    m_bDirty = true;
    Layout();
}

void CRenderObject_EditBox::OnLanguage(const char*, CYOXWindow*, CYOXMessage&, CYOXWindow*) {
    CYOXContext* ctx = CYOXContext::GetCurrent();
    if (!ctx) return;
    CYOXStringTable& table = ctx->GetStringTable();
    Sync();
    std::u16string body = m_text;
    // The trailing newline is removed so the lookup key is the text as entered.
    if (!body.empty() && body.back() == u'\n') body.pop_back();
    CYOXString current;
    current.ConstructWithUtf16(body);
    const std::string translated = table.Translate(current.c_str());
    // Text is replaced only when a translation differs, so text with no entry is left as it is.
    if (translated != current.str()) SetText(CYOXString(translated).GetUtf16());
    // symContent is always replaced by its translation.
    symContent = CYOXString(std::string(table.Translate(symContent.c_str())));
    DropFont();
    m_bDirty = true;
    Layout();
}
