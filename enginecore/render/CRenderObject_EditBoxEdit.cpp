// CRenderObject_EditBox: editing, caret and selection.
#include <algorithm>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "graphics/CYOXFontMgr.h"
#include "render/CRenderObject_EditBox.h"
#include "services/CYOXSystemBridge.h"
#include "window/CYOXWindow.h"
#include "window/YOXKeyCodes.h"

namespace {

// Horizontal margin kept between the caret and the box's edge while scrolling.
constexpr int kScrollMargin = 50;

}  // namespace

// Sends the named message to the owner window with an empty message. It returns 1 when a handler
// set a result, which InsertText treats as a refusal of a typed character, and 0 when there is no
// owner.
int CRenderObject_EditBox::Notify(const char* name) {
    CYOXWindow* w = GetOwner();
    if (!w) return 0;
    CYOXMessage msg;
    w->ProcMessage(name, msg, w);
    return msg.getResult() ? 1 : 0;
}

void CRenderObject_EditBox::TextChanged() {
    Text.ConstructWithUtf16(m_text);
    // m_strTextSeen is set equal to Text, recording the text as this object last wrote it.
    m_strTextSeen = Text;
    m_bDirty = true;
    if (CYOXWindow* w = GetOwner()) w->ClearCharCache();
    Notify("OnTextChanged");
}

bool CRenderObject_EditBox::ShiftHeld() const {
    CYOXContext* ctx = CYOXContext::GetCurrent();
    // keyState is indexed by key code minus one.
    return ctx && ctx->GetSystemBridge().keyState[YOXKEY_SHIFT - 1] != 0;
}

void CRenderObject_EditBox::EraseRange(int from, int to) {
    // end is the index of the trailing newline, and clamping both bounds to it keeps that newline.
    // Example: with "ab\n", end is 2, so EraseRange(1, 5) removes only 'b' and leaves the caret at
    // 1.
    const int end = static_cast<int>(m_text.size()) - 1;  // the trailing newline stays
    from = std::clamp(from, 0, end);
    to = std::clamp(to, from, end);
    m_text.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
    m_nCaret = from;
}

bool CRenderObject_EditBox::DeleteSelection() {
    // An empty selection returns false so callers can fall back to deleting a single unit.
    if (m_nSelStart >= m_nSelEnd) return false;
    EraseRange(m_nSelStart, m_nSelEnd);
    // The anchor and both selection ends collapse onto the caret, which EraseRange left at the
    // start of the erased range.
    m_nSelStart = m_nSelEnd = m_nAnchor = m_nCaret;
    TextChanged();
    Notify("OnTextSelectionChanged");
    return true;
}

// A typed character asks the owner first; text of any kind must leave the text within
// the maximum length (the trailing newline not counted).
bool CRenderObject_EditBox::InsertText(std::u16string_view text, bool typed) {
    // Any selection is deleted first, even if the insert is then refused.
    DeleteSelection();
    const int length = static_cast<int>(m_text.size()) - 1;
    // Example: with maxTextLen 1024 and 1020 characters plus the newline, inserting 5 characters
    // gives 1025, so OnEditBoxFull is sent and nothing is inserted; 4 characters fit exactly.
    if (length + static_cast<int>(text.size()) > maxTextLen) {
        Notify("OnEditBoxFull");
        return false;
    }
    if (typed && Notify("OnPrepareTextChange")) return false;
    // Clamping to length keeps the insertion before the trailing newline.
    m_nCaret = std::clamp(m_nCaret, 0, length);
    m_text.insert(static_cast<size_t>(m_nCaret), text);
    TextChanged();
    // The caret moves past the inserted text and collapses the selection.
    MoveCaret(m_nCaret + static_cast<int>(text.size()), false);
    return true;
}

int CRenderObject_EditBox::UnitAfter(int index) {
    const int end = static_cast<int>(m_text.size()) - 1;
    if (index >= end) return end;
    // A '[' starts an emoji unit only when a ']' before the trailing newline closes it and the
    // font manager knows the name between them. Example: in "[smile]x\n" at 0, this returns 7 if
    // "smile" is known and 1 otherwise.
    if (m_text[static_cast<size_t>(index)] == u'[') {
        const size_t close = m_text.find(u']', static_cast<size_t>(index));
        if (close != std::u16string::npos && static_cast<int>(close) < end) {
            CYOXFontMgr* fonts = YOXGetFontMgr();
            if (fonts && fonts->FindEmoji(m_text.data() + index + 1, m_text.data() + close))
                return static_cast<int>(close) + 1;
        }
    }
    return index + 1;
}

int CRenderObject_EditBox::UnitBefore(int index) {
    if (index <= 0) return 0;
    // This mirrors UnitAfter: the nearest '[' counts only if the unit starting there ends exactly
    // at index, so brackets around an unknown name are stepped over one character at a time.
    if (m_text[static_cast<size_t>(index - 1)] == u']') {
        const size_t open = m_text.rfind(u'[', static_cast<size_t>(index - 1));
        if (open != std::u16string::npos && UnitAfter(static_cast<int>(open)) == index)
            return static_cast<int>(open);
    }
    return index - 1;
}

int CRenderObject_EditBox::LineOf(int index) {
    // GetLines may lay the text out first. The result is the first line whose end is past index;
    // an index beyond every line maps to the last line, and no lines gives 0.
    const auto& lines = GetLines();
    for (size_t i = 0; i < lines.size(); ++i)
        if (index < lines[i].start + lines[i].length) return static_cast<int>(i);
    return lines.empty() ? 0 : static_cast<int>(lines.size()) - 1;
}

void CRenderObject_EditBox::ClearSelection() {
    if (m_nSelStart == m_nSelEnd) return;
    m_nSelStart = m_nSelEnd = m_nCaret;
    Notify("OnTextSelectionChanged");
    if (CYOXWindow* w = GetOwner()) w->Invalidate();
}

void CRenderObject_EditBox::SetSelection(int start, int end) {
    const int last = static_cast<int>(m_text.size()) - 1;
    // The ends are ordered and then clamped to the newline's index. Nothing is sent or repainted
    // when the selection is unchanged.
    if (start > end) std::swap(start, end);
    start = std::clamp(start, 0, last);
    end = std::clamp(end, 0, last);  // never over the trailing newline
    if (start == m_nSelStart && end == m_nSelEnd) return;
    m_nSelStart = start;
    m_nSelEnd = end;
    Notify("OnTextSelectionChanged");
    if (CYOXWindow* w = GetOwner()) w->Invalidate();
}

void CRenderObject_EditBox::MoveCaret(int index, bool keepSelection) {
    const int last = static_cast<int>(m_text.size()) - 1;
    // The index is clamped into [0, last], and the old caret rectangle is taken before the move so
    // both the old and the new spots are repainted.
    index = std::clamp(index, 0, std::max(0, last));
    CYOXWindow* w = GetOwner();
    CYOXContext* ctx = w ? w->GetContext() : nullptr;
    const YOXRect before = CaretRect();
    const bool moved = index != m_nCaret;
    m_nCaret = index;
    // With keepSelection the selection spans from the anchor to the new caret; otherwise it is
    // cleared.
    if (keepSelection)
        SetSelection(m_nAnchor, m_nCaret);
    else
        ClearSelection();
    // The selection update above happens even without a move. Resetting the blink, OnCaratMoved,
    // scrolling, repainting and placing the input method happen only when the caret actually
    // moved.
    if (!moved) return;
    m_bCaretOn = true;
    Notify("OnCaratMoved");
    ScrollToCaret();
    if (ctx) {
        ctx->Invalidate(before);
        ctx->Invalidate(CaretRect());
    }
    PlaceInputMethod();
}

void CRenderObject_EditBox::PlaceInputMethod() {
    CYOXWindow* w = GetOwner();
    CYOXContext* ctx = w ? w->GetContext() : nullptr;
    if (!ctx || !Editable() || !w->IsFocus()) return;
    const CYOXSystemBridge::InputRectHook hook = ctx->GetSystemBridge().inputRectHook;
    if (!hook) return;
    YOXRect caret = CaretRect();
    if (caret.right <= caret.left) {  // no laid-out line yet: the box's top-left corner
        const YOXRect box = Box();
        caret = {box.left, box.left + 1, box.top, box.top + std::max(1, box.bottom - box.top)};
    }
    hook(caret.left, caret.top, caret.right - caret.left, caret.bottom - caret.top);
}

void CRenderObject_EditBox::ScrollToCaret() {
    const auto& lines = GetLines();
    if (lines.empty()) return;
    const YOXRect box = Box();
    const Line& line = lines[static_cast<size_t>(LineOf(m_nCaret))];
    const int oldX = ScrollX, oldY = ScrollY;
    // Without wrap, the box scrolls horizontally and keeps the caret kScrollMargin pixels inside
    // either edge. Example: in a box 300 wide with ScrollX 0, a caret at x 280 is past 250, so
    // ScrollX becomes 30. A later caret at x 60 is at 30 on screen, under 50, so ScrollX becomes
    // 10.
    if (Aligned < 4) {
        if (TextWidth <= box.Width()) {
            ScrollX = 0;
        } else {
            const int x = XOf(line, m_nCaret) + LineOffset(line, box);
            if (x - ScrollX > box.Width() - kScrollMargin)
                ScrollX = x - box.Width() + kScrollMargin;
            if (x - ScrollX < kScrollMargin) ScrollX = std::max(0, x - kScrollMargin);
        }
    } else {
        // With wrap, the box scrolls vertically just enough to show the caret's whole line; text
        // that fits resets the scroll to 0.
        if (TextHeight <= box.Height()) {
            ScrollY = 0;
        } else {
            if (line.rect.bottom - ScrollY > box.Height())
                ScrollY = line.rect.bottom - box.Height();
            if (line.rect.top < ScrollY) ScrollY = line.rect.top;
        }
    }
    if ((oldX != ScrollX || oldY != ScrollY) && GetOwner()) GetOwner()->Invalidate();
}

void CRenderObject_EditBox::OnKeyDown(const char*, CYOXWindow* w, CYOXMessage& msg, CYOXWindow*) {
    uint32_t key = 0;
    if (!msg.SerialUInt32(key) || !Editable() || !w) return;
    // Sync and Layout run first so that lines and indices match the current text.
    Sync();
    Layout();
    const int caret = m_nCaret;
    int target = caret;
    switch (static_cast<int>(key)) {
        case YOXKEY_BACKSPACE:
            // Backspace deletes the selection, or else the unit before the caret (a whole known
            // emoji). EraseRange sets the caret directly instead of going through MoveCaret, so
            // the move is reported and scrolled here.
            if (!DeleteSelection() && caret > 0) {
                EraseRange(UnitBefore(caret), caret);
                TextChanged();
                Notify("OnCaratMoved");
                ScrollToCaret();
            }
            return;
        case YOXKEY_DELETE:
            // Delete does nothing at the trailing newline.
            if (!DeleteSelection() && caret < static_cast<int>(m_text.size()) - 1) {
                EraseRange(caret, UnitAfter(caret));
                TextChanged();
            }
            return;
        case YOXKEY_ENTER:
            InsertText(u"\n", false);
            return;
        case YOXKEY_SHIFT:
            // Pressing Shift with no selection anchors at the caret, so the arrow keys that follow
            // extend the selection from there.
            if (m_nSelStart == m_nSelEnd) m_nAnchor = caret;
            return;
        case YOXKEY_LEFT:
            target = UnitBefore(caret);
            break;
        case YOXKEY_RIGHT:
            target = UnitAfter(caret);
            break;
        case YOXKEY_UP:
        // The caret's screen x on its line is hit-tested at the top of the line above or below.
        // Nothing happens on the first or last line.
        case YOXKEY_DOWN: {
            const auto& lines = GetLines();
            const int li = LineOf(caret);
            const int next = li + (static_cast<int>(key) == YOXKEY_UP ? -1 : 1);
            if (next < 0 || next >= static_cast<int>(lines.size())) return;
            const YOXRect box = Box();
            const Line& from = lines[static_cast<size_t>(li)];
            const Line& to = lines[static_cast<size_t>(next)];
            const int x = box.left - ScrollX + LineOffset(from, box) + XOf(from, caret);
            const int y = box.top - ScrollY + to.rect.top;
            target = HitIndex(x, y);
            break;
        }
        case YOXKEY_HOME:
            target = GetLines()[static_cast<size_t>(LineOf(caret))].start;
            break;
        case YOXKEY_END: {
            const Line& line = GetLines()[static_cast<size_t>(LineOf(caret))];
            // End goes past the line's last character but stops before a paragraph's newline.
            target = line.start + line.length;
            if (target > 0 && m_text[static_cast<size_t>(target - 1)] == u'\n') --target;
            break;
        }
        default:
            return;
    }
    // With no selection, the anchor becomes the target when Shift is up, or the old caret when it
    // is down, so a Shift move selects from the old caret to the target. An existing selection
    // keeps its anchor.
    if (!ShiftHeld() && m_nSelStart == m_nSelEnd) m_nAnchor = target;
    if (ShiftHeld() && m_nSelStart == m_nSelEnd) m_nAnchor = caret;
    MoveCaret(target, ShiftHeld());
}

void CRenderObject_EditBox::OnLClickDown(const char*, CYOXWindow* w, CYOXMessage& msg,
                                         CYOXWindow*) {
    int32_t x = 0, y = 0;
    if (!msg.SerialInt(x) || !msg.SerialInt(y) || !w) return;
    Sync();
    Layout();
    const YOXRect box = Box();
    // Clicks outside the box are ignored.
    if (x < box.left || x >= box.right || y < box.top || y >= box.bottom) return;
    const int index = HitIndex(x, y);
    if (!Editable()) {
        const int end = UnitAfter(index);
        // A unit longer than one character is a known emoji. A read-only box forwards
        // OnClickEmojiDown to the window FindEmoji returns, and its caret does not move.
        if (end > index + 1) {
            CYOXFontMgr* fonts = YOXGetFontMgr();
            if (CYOXWindow* emoji =
                    fonts->FindEmoji(m_text.data() + index + 1, m_text.data() + end - 1)) {
                CYOXMessage note;
                emoji->ProcMessage("OnClickEmojiDown", note, w);
            }
        }
        return;
    }
    // An editable box reacts to clicks only while its window has the focus.
    if (!w->IsFocus()) return;
    ClearSelection();
    m_bSelecting = true;
    m_nAnchor = index;
    MoveCaret(index, false);
    // The anchor is read again after MoveCaret, since MoveCaret clamps the index.
    m_nAnchor = m_nCaret;
    PlaceInputMethod();  // also when the click left the caret where it was
    const CYOXSystemBridge::KeyboardHook keyboard =
        w->GetContext() ? w->GetContext()->GetSystemBridge().keyboardHook : nullptr;
    // The keyboard hook receives the InputType and ReturnType choice indices.
    if (keyboard) keyboard(InputType, ReturnType);
}

void CRenderObject_EditBox::OnMouseMove(const char*, CYOXWindow*, CYOXMessage& msg, CYOXWindow*) {
    int32_t x = 0, y = 0;
    // Drag selection runs only between an editable click-down and either the release or a lost
    // capture.
    if (!m_bSelecting || !msg.SerialInt(x) || !msg.SerialInt(y)) return;
    MoveCaret(HitIndex(x, y), true);
}

void CRenderObject_EditBox::OnLClickUp(const char*, CYOXWindow* w, CYOXMessage& msg, CYOXWindow*) {
    m_bSelecting = false;
    int32_t x = 0, y = 0;
    // Release matters only in read-only boxes, where it sends OnClickEmojiUp, matching the
    // click-down.
    if (Editable() || !w || !msg.SerialInt(x) || !msg.SerialInt(y)) return;
    Sync();
    Layout();
    const YOXRect box = Box();
    if (x < box.left || x >= box.right || y < box.top || y >= box.bottom) return;
    const int index = HitIndex(x, y);
    const int end = UnitAfter(index);
    if (end > index + 1) {
        if (CYOXWindow* emoji =
                YOXGetFontMgr()->FindEmoji(m_text.data() + index + 1, m_text.data() + end - 1)) {
            CYOXMessage note;
            emoji->ProcMessage("OnClickEmojiUp", note, w);
        }
    }
}
