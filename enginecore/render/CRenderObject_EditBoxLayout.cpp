// CRenderObject_EditBox: the font, line layout, sizing the window and drawing.
#include <algorithm>
#include <cstdio>

#include "common/CYOXContext.h"
#include "graphics/CYOXDC.h"
#include "graphics/CYOXFont.h"
#include "graphics/CYOXFontMgr.h"
#include "graphics/CYOXTextCache.h"
#include "render/CRenderObject_EditBox.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"

namespace {

bool EndsUnit(char16_t c) {
    switch (c) {
        case u'\n':
        case u'\r':
        case u'\t':
        case u' ':
        case u'[':
        case u']':
        case u',':
        case u'!':
        case u'.':
        case u';':
            return true;
        default:
            return false;
    }
}

}  // namespace

// Returns the working text after taking in any change of the Text property, so the result always
// ends in the newline that SetText adds.
const std::u16string& CRenderObject_EditBox::GetText() {
    Sync();
    return m_text;
}

// Keeps the rule that m_text is never empty and ends in a newline: SetText(u"ab") stores "ab\n".
// The caret is clamped to the last index, which is that newline, so a caret of 5 becomes 2 here.
// Selection start, end and anchor all collapse onto the caret.
void CRenderObject_EditBox::SetText(std::u16string_view text) {
    m_text.assign(text);
    if (m_text.empty() || m_text.back() != u'\n') m_text.push_back(u'\n');
    // The property is written back with the added newline. m_strTextSeen records that value, so
    // Sync sees no outside edit until Text changes again.
    Text.ConstructWithUtf16(m_text);
    m_strTextSeen = Text;
    const int last = static_cast<int>(m_text.size()) - 1;
    m_nCaret = std::min(m_nCaret, last);
    m_nSelStart = m_nSelEnd = m_nAnchor = m_nCaret;
    // The text is not part of LayoutKey, so this flag is what makes the next Layout run again.
    m_bDirty = true;
}

// Takes edits of the "Text" property into the working text.
void CRenderObject_EditBox::Sync() {
    // The empty check covers the first call, before SetText has ever run. After SetText, m_text
    // always holds at least the newline.
    if (Text == m_strTextSeen && !m_text.empty()) return;
    SetText(Text.GetUtf16());
}

// Forgets the cached font so the next GetFont looks it up again, and marks the layout for
// rebuilding.
void CRenderObject_EditBox::DropFont() {
    m_pFont = nullptr;
    m_strFontKey.clear();
    m_bDirty = true;
}

// Looks the font up in the owner window's context. When there is no owner, or the owner has no
// context, the current context is used instead. Returns null when neither exists.
CYOXFont* CRenderObject_EditBox::GetFont() {
    CYOXWindow* w = GetOwner();
    CYOXContext* ctx = w && w->GetContext() ? w->GetContext() : CYOXContext::GetCurrent();
    if (!ctx) return nullptr;
    std::string file = FontFile.str();
    // A key of the window manager's key values may stand for the file name.
    if (const char* mapped = ctx->GetWindowMgr().GetKeyValue(file); mapped && *mapped)
        file = mapped;
    // The cache is keyed by the file name after key-value mapping, so a change of FontFile or of
    // its mapped value triggers a new lookup. After a failed lookup m_pFont stays null, so every
    // later call tries again.
    if (m_pFont && file == m_strFontKey) return m_pFont;
    m_pFont = ctx->GetFontMgr().GetFont(file.c_str(), 1.0f);
    m_strFontKey = file;
    // A different font invalidates every measured width, so the next Layout must run.
    m_bDirty = true;
    // The failure message is printed once per object, however often the lookup fails.
    if (!m_pFont && !m_bFontFailReported) {
        std::fputs("CRText::Render uiCreateFont Fail\n", stdout);
        m_bFontFailReported = true;
    }
    return m_pFont;
}

// The font is shared by every text object using the file: each sets its own values before
// measuring or drawing.
void CRenderObject_EditBox::ApplyFont(CYOXFont& font, bool shownIsText) {
    font.SetZoom(fScale);
    font.SetLineHeight(FontHeight);
    font.SetLetterSpacing(WordGap);
    font.SetOutline(isDrawFrame != 0, frameColor.Get());
    // Password masking applies only when the real text is shown; the symContent placeholder is
    // drawn as it stands.
    font.SetPassword(isPassword != 0 && shownIsText);
}

// LayoutRect is resolved against the owner's rectangle. Without an owner the box is an empty
// rectangle.
YOXRect CRenderObject_EditBox::Box() {
    CYOXWindow* w = GetOwner();
    return w ? LayoutRect.GetRect(w->GetRect()) : YOXRect{};
}

// Real text means more than the trailing newline. An edit box holding only "\n" (size 1) shows
// symContent instead, with a newline appended so layout sees the same ending either way. isText
// tells the caller which of the two it got.
const std::u16string& CRenderObject_EditBox::Shown(bool* isText) {
    Sync();
    const bool text = m_text.size() > 1;
    if (isText) *isText = text;
    if (text) return m_text;
    m_shown = symContent.GetUtf16();
    m_shown.push_back(u'\n');
    return m_shown;
}

int CRenderObject_EditBox::UnitWidth(CYOXFont& font, const char16_t* first, const char16_t* last,
                                     bool* emoji) {
    int height = 0;
    if (emoji) *emoji = false;
    // Only a bracketed unit of at least three characters, such as "[a]", can be an emoji. Its name
    // is the text between the brackets, and its width is the emoji window's width.
    if (last - first >= 3 && *first == u'[' && last[-1] == u']') {
        CYOXFontMgr* fonts = YOXGetFontMgr();
        if (CYOXWindow* e = fonts ? fonts->FindEmoji(first + 1, last - 1) : nullptr) {
            if (emoji) *emoji = true;
            return e->GetWidth();
        }
    }
    // Anything else is measured with the font as already set up by ApplyFont; the height output is
    // not used.
    return font.MeasureText(first, last, &height);
}

// Collects every property that changes line breaks, widths or offsets into one string, so Layout
// can tell whether any of them changed since the last run. The text itself is left out: SetText
// and font changes set m_bDirty instead.
std::string CRenderObject_EditBox::LayoutKey() const {
    char key[160];
    std::snprintf(key, sizeof key, "%d %d %d %d %g %d %d %d %d %d", Aligned, LineGap, WordGap,
                  FontHeight, static_cast<double>(fScale), isPassword, isDrawFrame, ScrollX,
                  ScrollWidth, SetWindowSize);
    return key + FontFile.str() + '\n' + symContent.str();
}

void CRenderObject_EditBox::Layout() {
    Sync();
    const YOXRect box = Box();
    std::string key = LayoutKey();
    // Layout is redone only when it is marked dirty, when the box moved or changed size, or when a
    // property in the key changed.
    if (!m_bDirty && box == m_lastBox && key == m_layoutKey) return;
    m_layoutKey = std::move(key);
    m_lastBox = box;
    m_bDirty = false;
    m_lines.clear();
    bool isText = false;
    const std::u16string& shown = Shown(&isText);
    CYOXFont* font = GetFont();
    if (!font) {
        // With no font nothing can be measured, so the lines stay empty and the reported sizes are
        // zero.
        lineCount = TextWidth = TextHeight = 0;
        return;
    }
    ApplyFont(*font, isText);
    // Every line has the same height: the font's line step plus LineGap.
    const int lineHeight = font->GetLineStep() + LineGap;
    // This is the width left for text. For a 200-wide box with ScrollWidth 0 and ScrollX 0, lines
    // wrap at 200. A ScrollWidth of 50 widens that to 250.
    const int available = box.Width() + ScrollWidth - ScrollX;
    // Aligned values 4 and up wrap lines; lower values give one line per paragraph. A box with no
    // room turns wrapping off instead of breaking after every unit.
    const bool wrap = Aligned >= 4 && available > 0;
    const char16_t* text = shown.data();
    const int n = static_cast<int>(shown.size());
    CYOXFontMgr* fonts = YOXGetFontMgr();
    const bool haveEmoji = fonts && fonts->GetEmojiDicCount() > 0;

    // Units: a character above 254, a known "[name]", or a run up to and including the
    // next separator.
    auto unitEnd = [&](int i, int paragraphEnd) {
        // Each character above 254 is a unit of its own, so wrapped lines can break between any
        // two such characters.
        if (text[i] > 254) return i + 1;
        if (haveEmoji && text[i] == u'[') {
            // The closing bracket is sought within 258 characters and within the paragraph, and
            // the first ']' found decides the case. A known name makes the whole "[name]" one
            // unit; an unknown name falls through to a plain run.
            for (int j = i + 1; j < paragraphEnd && j - i < 258; ++j) {
                if (text[j] == u']') {
                    if (fonts->FindEmoji(text + i + 1, text + j)) return j + 1;
                    break;
                }
            }
        }
        // A plain run stops before a character above 254 or at the paragraph end, and it includes
        // the separator that ends it. max keeps every unit at least one character long, so the
        // callers' loops always advance.
        int j = i;
        while (j < paragraphEnd && text[j] <= 254) {
            if (EndsUnit(text[j++])) break;
        }
        return std::max(j, i + 1);
    };

    int top = 0;
    // Lines are stacked from top 0 downward in text order, so top ends up as the total text
    // height.
    auto addLine = [&](int start, int end, int width) {
        Line line{start, end - start, width, lineHeight, {0, width, top, top + lineHeight}, {}};
        // Runs of plain text and emoji.
        int runStart = start;
        // When the emoji dictionary is empty, every character is its own unit. No unit can then be
        // an emoji, and the whole line becomes one text run.
        for (int i = start; i < end;) {
            const int u = haveEmoji ? unitEnd(i, end) : i + 1;
            bool emoji = false;
            const int w =
                (u - i >= 3 && text[i] == u'[') ? UnitWidth(*font, text + i, text + u, &emoji) : 0;
            // An emoji closes the text run before it and gets a run of its own, so drawing and
            // hit-testing treat it as one indivisible box.
            if (emoji) {
                if (i > runStart)
                    line.runs.push_back({runStart, i - runStart,
                                         font->MeasureText(text + runStart, text + i), false});
                line.runs.push_back({i, u - i, w, true});
                runStart = u;
            }
            i = u;
        }
        // The runs cover start to end without gaps, including the newline at the end of the
        // paragraph.
        if (end > runStart)
            line.runs.push_back(
                {runStart, end - runStart, font->MeasureText(text + runStart, text + end), false});
        m_lines.push_back(std::move(line));
        top += lineHeight;
    };

    int paragraphStart = 0;
    while (paragraphStart < n) {
        int paragraphEnd = paragraphStart;
        while (paragraphEnd < n && text[paragraphEnd] != u'\n')
            ++paragraphEnd;
        if (paragraphEnd < n) ++paragraphEnd;  // the newline belongs to the paragraph
        // Without wrapping, a paragraph is one line whose width is the sum of its unit widths,
        // newline included.
        if (!wrap) {
            bool emoji;
            int width = 0;
            for (int i = paragraphStart; i < paragraphEnd;) {
                const int u = unitEnd(i, paragraphEnd);
                width += UnitWidth(*font, text + i, text + u, &emoji);
                i = u;
            }
            addLine(paragraphStart, paragraphEnd, width);
        } else {
            int lineStart = paragraphStart, width = 0;
            for (int i = paragraphStart; i < paragraphEnd;) {
                int u = unitEnd(i, paragraphEnd);
                bool emoji = false;
                int w = UnitWidth(*font, text + i, text + u, &emoji);
                // Closing punctuation hangs at the end of the line rather than open one.
                const bool hangs = u == i + 1 && YOXIsClosingPunctuation(text[i]);
                // A line breaks before a unit that would overflow, but a line is never left empty
                // and closing punctuation is never moved to a new line. With available 100 and
                // width 90, a 20-wide word starts a new line, while a 20-wide closing mark stays
                // and the line reaches 110.
                if (width + w > available && i > lineStart && !hangs) {
                    addLine(lineStart, i, width);
                    lineStart = i;
                    width = 0;
                }
                if (w > available && !emoji) {
                    // Wider than a whole line: cut at the character that fits.
                    int k = i, cw = 0;
                    while (k < u) {
                        const int a = font->MeasureText(text + k, text + k + 1);
                        // The first character is always taken, so each cut line holds at least one
                        // character even when that character alone is wider than available.
                        if (k > i && cw + a > available) break;
                        cw += a;
                        ++k;
                    }
                    // k < u means the unit was cut. The fitted part closes the current line, and
                    // the loop resumes at k on a fresh line. Otherwise the whole unit fit
                    // character by character, and its summed width is used.
                    if (k < u) {
                        addLine(lineStart, k, width + cw);
                        lineStart = k;
                        width = 0;
                        i = k;
                        continue;
                    }
                    w = cw;
                }
                width += w;
                i = u;
            }
            // The rest of the paragraph, newline included, always becomes a line, so every
            // paragraph yields at least one line.
            addLine(lineStart, paragraphEnd, width);
        }
        paragraphStart = paragraphEnd;
    }
    // TextWidth is the widest line and TextHeight is the stacked height; three lines of height 20
    // give 60.
    TextWidth = 0;
    for (const Line& l : m_lines)
        TextWidth = std::max(TextWidth, l.width);
    TextHeight = top;
    lineCount = static_cast<int32_t>(m_lines.size());
    // The window is sized to the text only after the new line sizes are known.
    if (SetWindowSize) ResizeWindow();
}

// Returns the lines after bringing the layout up to date.
const std::vector<CRenderObject_EditBox::Line>& CRenderObject_EditBox::GetLines() {
    Layout();
    return m_lines;
}

// Changes the window size so the box fits the text, keeping the margin between window and box.
// Unwrapped layouts set the width: a 220-wide window with a 200-wide box and TextWidth 150 becomes
// 170. Wrapped layouts set the height the same way, which leaves the wrap width unchanged.
void CRenderObject_EditBox::ResizeWindow() {
    CYOXWindow* w = GetOwner();
    if (!w) return;
    const YOXRect rect = w->GetRect();
    const YOXRect box = LayoutRect.GetRect(rect);
    const YOXPoint hot = w->GetHotPos(true);
    if (Aligned < 4) {
        const int width = TextWidth + (rect.Width() - box.Width());
        if (width == rect.Width()) return;
        w->SetWidth(width);
    } else {
        const int height = TextHeight + (rect.Height() - box.Height());
        if (height == rect.Height()) return;
        w->SetHeight(height);
    }
    // With IsKeepHotPos set, the hot position read before the resize is put back.
    if (IsKeepHotPos) w->SetHotPos(hot, true);
    // Storing the new box keeps the next Layout from running again just because the window changed
    // size.
    m_lastBox = Box();
}

// Gives the line's offset inside the box by alignment: 1 and 5 align right, 2 and 6 centre, and
// any other value aligns left. A 150-wide line centred in a 200-wide box starts at 25.
int CRenderObject_EditBox::LineOffset(const Line& line, const YOXRect& box) const {
    switch (Aligned) {
        case 1:
        case 5:
            return box.Width() - line.width;
        case 2:
        case 6:
            return (box.Width() - line.width) / 2;
        default:
            return 0;
    }
}

// Gets the x of index relative to the line start. It adds the widths of the runs that end at or
// before index, then measures the prefix inside the run that holds it. An index inside an emoji
// run maps to the emoji's left edge; an index at or past the line end gives the full line width.
int CRenderObject_EditBox::XOf(const Line& line, int index) {
    CYOXFont* font = GetFont();
    if (!font) return 0;
    const std::u16string& shown = Shown();
    int x = 0;
    for (const Run& run : line.runs) {
        if (index >= run.start + run.length) {
            x += run.width;
            continue;
        }
        if (!run.emoji && index > run.start)
            x += font->MeasureText(shown.data() + run.start, shown.data() + index);
        break;
    }
    return x;
}

int CRenderObject_EditBox::HitIndex(int x, int y) {
    const auto& lines = GetLines();
    if (lines.empty()) return 0;
    const YOXRect box = Box();
    // ty is y in text space, with the box top and the vertical scroll removed.
    const int ty = y - (box.top - ScrollY);
    size_t li = 0;
    // The first line whose bottom lies below ty is chosen. Points above the text fall to the first
    // line, and points below it fall to the last line.
    while (li + 1 < lines.size() && ty >= lines[li].rect.bottom)
        ++li;
    const Line& line = lines[li];
    CYOXFont* font = GetFont();
    const std::u16string& shown = Shown();
    int cx = box.left - ScrollX + LineOffset(line, box);
    int end = line.start + line.length;
    // The paragraph newline is left out, so a click past the end puts the caret before the
    // newline, not after it.
    if (end > line.start && shown[static_cast<size_t>(end - 1)] == u'\n') --end;
    if (x < cx) return line.start;
    // Returns the index of the character under x. An emoji returns its first index for any x
    // across its width.
    for (const Run& run : line.runs) {
        if (run.emoji) {
            if (x < cx + run.width) return run.start;
            cx += run.width;
            continue;
        }
        for (int i = run.start; i < run.start + run.length && i < end; ++i) {
            const int a = font ? font->MeasureText(shown.data() + i, shown.data() + i + 1) : 0;
            if (x < cx + a) return i;
            cx += a;
        }
    }
    return end;
}

// The caret is a bar one pixel wide spanning the line height. Its x is the value XOf gives for
// m_nCaret, plus alignment, minus scroll.
YOXRect CRenderObject_EditBox::CaretRect() {
    const auto& lines = GetLines();
    if (lines.empty()) return {};
    const YOXRect box = Box();
    const Line& line = lines[static_cast<size_t>(LineOf(m_nCaret))];
    const int x = box.left - ScrollX + LineOffset(line, box) + XOf(line, m_nCaret);
    const int y = box.top - ScrollY + line.rect.top;
    return {x, x + 1, y, y + line.height};
}

// Draws one line from x, y, moving x forward run by run.
void CRenderObject_EditBox::DrawLine(CYOXDC& dc, CYOXFont& font, const Line& line, int x, int y,
                                     bool isText) {
    const std::u16string& shown = Shown();
    // Under a window's recorded text cache the glyphs are replayed by the window.
    const bool glyphsCached = CYOXTextCache::IsReplayed(GetOwner());
    const YOXColor normal = isText ? normalTextColour.Get() : inactiveColour.Get();
    CYOXWindowMgr* windows = GetOwner() && GetOwner()->GetContext()
                                 ? &GetOwner()->GetContext()->GetWindowMgr()
                                 : nullptr;
    for (const Run& run : line.runs) {
        // An emoji is drawn by rendering its window with its bottom on the line's bottom. Drawing
        // needs a window manager, but x advances by the run width even when nothing is drawn.
        if (run.emoji) {
            CYOXWindow* e = YOXGetFontMgr()->FindEmoji(shown.data() + run.start + 1,
                                                       shown.data() + run.start + run.length - 1);
            if (e && windows) {
                const YOXRect r{x, x + e->GetWidth(), y + line.height - e->GetHeight(),
                                y + line.height};
                windows->RenderWindow(*e, dc, -1, &r);
            }
            x += run.width;
            continue;
        }
        int end = run.start + run.length;
        // The newline is never drawn or highlighted.
        if (end > run.start && shown[static_cast<size_t>(end - 1)] == u'\n') --end;
        // Pieces before, inside and after the selection.
        const int cuts[4] = {run.start, std::clamp(m_nSelStart, run.start, end),
                             std::clamp(m_nSelEnd, run.start, end), end};
        // Each piece is measured on its own, x moves by its width, and empty pieces are skipped.
        // With a selection from 3 to 5 on a run from 0 to 8, the pieces are 0 to 3, 3 to 5 and 5
        // to 8.
        for (int p = 0; p < 3; ++p) {
            if (cuts[p + 1] <= cuts[p]) continue;
            const char16_t* a = shown.data() + cuts[p];
            const char16_t* b = shown.data() + cuts[p + 1];
            // Highlighting applies only to real text, never to the placeholder.
            const bool selected = isText && p == 1;
            if (selected) {
                const int w = font.MeasureText(a, b);
                dc.FillRect({x, x + w, y, y + line.height}, selectBrushColour.Get());
            }
            // When glyphs are cached, only the glyphs are skipped: selection backgrounds are still
            // filled and x still advances. Glyphs sit at the bottom of the line, so with LineGap 4
            // they start 4 pixels below y.
            if (!glyphsCached)
                font.DrawRun(a, b, {x, y + line.height - font.GetLineStep()},
                             selected ? selectTextColour.Get() : normal);
            x += font.MeasureText(a, b);
        }
    }
}

// Draws the visible lines clipped to the box, then the caret. Nothing is drawn when there is no
// device context, no owner or no font.
void CRenderObject_EditBox::Render(CYOXDC* dc, const YOXRect& /*rect*/) {
    CYOXWindow* w = GetOwner();
    if (!dc || !w) return;
    // An editable box sets the owner's IME status bit on every render.
    if (Editable()) w->SetBit(STATUS_IsOpenIME);
    // Layout runs first so the lines and the cached font are up to date before drawing.
    Layout();
    CYOXFont* font = GetFont();
    if (!font) return;
    bool isText = false;
    const std::u16string& shown = Shown(&isText);
    ApplyFont(*font, isText);
    const YOXRect box = Box();
    dc->PushClipRect(box, false);
    if (shown.size() > 1 || !shown.empty()) {
        for (const Line& line : m_lines) {
            const int y = box.top - ScrollY + line.rect.top;
            // Lines wholly above or below the box are skipped.
            if (y >= box.bottom || y + line.height <= box.top) continue;
            DrawLine(*dc, *font, line, box.left - ScrollX + LineOffset(line, box), y, isText);
        }
    }
    // The caret is drawn inside the same clip, and only while the window has focus, the box is
    // editable and m_bCaretOn is set.
    if (w->IsFocus() && Editable() && m_bCaretOn) dc->FillRect(CaretRect(), cursorColour.Get());
    dc->PopClipRect();
}
