// CYOXFont: measuring, line breaking and drawing text.
#include <algorithm>

#include "common/CYOXContext.h"
#include "common/YOXDCRegistry.h"
#include "graphics/CYOXDC.h"
#include "graphics/CYOXFont.h"
#include "graphics/CYOXFontMgr.h"
#include "graphics/IYOXTexture.h"
#include "window/CYOXWindow.h"

namespace {

bool IsBlank(char16_t c) {
    // Only space and tab count as blanks; line ends do not.
    return c == u' ' || c == u'\t';
}

// Control characters other than the tab have no glyph; a tab is drawn as a blank.
bool GlyphCode(char16_t c, bool password, uint32_t& code) {
    // In password mode every character, control characters included, becomes "*".
    if (password) {
        code = '*';
        return true;
    }
    if (c == u'\t') c = u' ';
    // After the tab maps to a space, codes below 32 have no glyph, so callers skip them with zero
    // advance.
    if (c < 32) return false;
    code = c;
    return true;
}

}  // namespace

bool YOXIsClosingPunctuation(char16_t c) {
    static constexpr char16_t kClosing[] =
        u"\u3002\uff0c\u3001\uff1b\uff1a\uff01\uff1f\uff09\u300d"
        u"\u300f\u300b\u3009\u3011\uff0e\u2019\u201d\u2026"
        u".,;:!?)]}";
    // Linear scan of the zero-terminated list.
    for (const char16_t* p = kClosing; *p; ++p)
        if (*p == c) return true;
    return false;
}

int CYOXFont::LineStep() const {
    // Truncated twice. Line height 0, size 20, scale 1.25 and zoom 2 give 25, then 50.
    const int base = m_nLineHeight >= 1 ? m_nLineHeight : m_nSize;
    const int h = static_cast<int>(static_cast<float>(base) * m_fScale);
    return static_cast<int>(static_cast<float>(h) * m_fZoom);
}

int CYOXFont::Advance(char16_t c) {
    uint32_t code;
    YOXGlyph g;
    // Width times glyph scale plus letter spacing, truncated. A 10-pixel glyph at scale 1.5 with
    // spacing 2 gives 17.
    if (!GlyphCode(c, m_bPassword, code) || !GetGlyph(code, m_bOutline, &g)) return 0;
    return static_cast<int>(GlyphScale() * static_cast<float>(g.Width()) +
                            static_cast<float>(m_nLetterSpacing));
}

int CYOXFont::EmojiWidth(const char16_t* first, const char16_t* last, int* height) {
    // Only a whole run shaped "[name]" with at least one character inside counts. The name between
    // the brackets is looked up, and the template's size stands for the run's size.
    if (last - first < 3 || *first != u'[' || last[-1] != u']') return -1;
    CYOXFontMgr* mgr = YOXGetFontMgr();
    if (!mgr || mgr->GetEmojiDicCount() == 0) return -1;
    CYOXWindow* emoji = mgr->FindEmoji(first + 1, last - 1);
    if (!emoji) return -1;
    if (height) *height = emoji->GetHeight();
    return emoji->GetWidth();
}

int CYOXFont::MeasureText(const char16_t* first, const char16_t* last, int* maxHeight) {
    if (maxHeight) *maxHeight = 0;
    if (!first || last <= first) return 0;
    const int emoji = EmojiWidth(first, last, maxHeight);
    if (emoji >= 0) return emoji;
    const float g = GlyphScale();
    int width = 0, tallest = 0;
    for (const char16_t* p = first; p < last; ++p) {
        uint32_t code;
        YOXGlyph glyph;
        if (!GlyphCode(*p, m_bPassword, code) || !GetGlyph(code, m_bOutline, &glyph)) continue;
        // Truncation happens at every step. At scale 1.5, two 7-pixel glyphs give 10 and then 20,
        // not 21. The tallest height is the unscaled glyph height.
        width = static_cast<int>(g * static_cast<float>(glyph.Width()) +
                                 static_cast<float>(m_nLetterSpacing) + static_cast<float>(width));
        tallest = std::max(tallest, glyph.Height());
    }
    if (maxHeight) *maxHeight = tallest;
    return width;
}

void CYOXFont::Emit(IYOXTexture* texture, const YOXRect& source, const YOXRect& target,
                    YOXColor colour) {
    // An installed sink takes every glyph. Otherwise the current DC draws it, and with neither the
    // glyph is dropped.
    CYOXFontMgr* mgr = YOXGetFontMgr();
    if (IYOXGlyphSink* sink = mgr ? mgr->GetGlyphSink() : nullptr) {
        sink->AddGlyph(texture, source, target, colour);
        return;
    }
    if (CYOXDC* dc = YOXGetCurrentDC())
        dc->DrawImageScaled(texture->GetTextureObject(), source, target, colour);
}

void CYOXFont::DrawRun(const char16_t* first, const char16_t* last, const YOXPoint& position,
                       YOXColor colour) {
    DrawRunSpaced(first, last, position, colour, 0);
}

void CYOXFont::DrawRunSpaced(const char16_t* first, const char16_t* last, const YOXPoint& position,
                             YOXColor colour, int extraPerBlank) {
    if (!first || last <= first) return;
    const float g = GlyphScale();
    int x = position.x;
    // The line box is the line height at the font's zoom; glyphs sit on its bottom.
    const int bottom = static_cast<int>(static_cast<float>(GetHeight()) * m_fZoom +
                                        static_cast<float>(position.y));
    for (const char16_t* p = first; p < last; ++p) {
        uint32_t code;
        YOXGlyph glyph, outline;
        // A missing glyph is skipped and adds no advance.
        if (!GlyphCode(*p, m_bPassword, code) || !GetGlyph(code, false, &glyph)) continue;
        const bool outlined = m_bOutline && GetGlyph(code, true, &outline);
        const int left = x;
        const int right = static_cast<int>(g * static_cast<float>(glyph.Width()) + x);
        const int top = static_cast<int>(bottom - g * static_cast<float>(glyph.Height()));
        if (outlined)
            Emit(outline.texture, outline.source, {left - 1, right + 1, top - 1, bottom + 1},
                 m_nOutlineColor);
        Emit(glyph.texture, glyph.source, {left, right, top, bottom}, colour);
        // With outlines on, the advance includes 2 extra glyph pixels, scaled: a 10-pixel glyph at
        // scale 1 advances 12 plus spacing.
        x = static_cast<int>(g * static_cast<float>(glyph.Width() + (m_bOutline ? 2 : 0)) +
                             static_cast<float>(m_nLetterSpacing) + static_cast<float>(x));
        if (IsBlank(*p)) x += extraPerBlank;
    }
}

void CYOXFont::DrawJustified(const char16_t* first, const char16_t* last, const YOXRect& rect,
                             const YOXPoint& position, YOXColor colour) {
    if (!first || last <= first) return;
    // The target is the wider of rect's width and the widest newline-separated line. The spare
    // width is shared evenly over all blanks by integer division: target 100, text 82 and 4 blanks
    // give 4 each, leaving 2 pixels at the end.
    int blanks = 0;
    int target = rect.Width();
    const char16_t* lineStart = first;
    for (const char16_t* p = first; p <= last; ++p) {
        if (p == last || *p == u'\n') {
            target = std::max(target, MeasureText(lineStart, p));
            lineStart = p + 1;
        }
        if (p < last && IsBlank(*p)) ++blanks;
    }
    const int extra = blanks ? (target - MeasureText(first, last)) / blanks : 0;
    DrawRunSpaced(first, last, position, colour, extra);
}

int CYOXFont::DrawText(const char16_t* first, const char16_t* last, const YOXRect& rect,
                       YOXColor colour, int mode) {
    // Returns the y below the last line. A null or reversed range returns rect.top, while an empty
    // range draws one empty line and advances one step.
    int y = rect.top;
    if (!first || last < first) return y;
    const int step = LineStep();
    bool firstLine = true;
    const char16_t* start = first;
    for (const char16_t* p = first; p <= last; ++p) {
        // Lines split at "\n", and the final segment always draws, so a trailing newline adds an
        // empty line.
        if (p < last && *p != u'\n') continue;
        const char16_t* end = p;
        // A "\r" before the "\n" is trimmed.
        if (end > start && end[-1] == u'\r') --end;
        switch (mode) {
            case TEXT_RIGHT:
                DrawRun(start, end, {rect.right - MeasureText(start, end), y}, colour);
                y += step;
                break;
            case TEXT_CENTER:
                // Centering uses one line step, computed for the first line only: top 0, height
                // 100 and step 20 give y 40. Later lines continue downward.
                if (firstLine) y = (rect.Height() - step) / 2 + rect.top;
                DrawRun(start, end, {(rect.Width() - MeasureText(start, end)) / 2 + rect.left, y},
                        colour);
                y += step;
                break;
            case TEXT_JUSTIFIED:
                DrawJustified(start, end, rect, {rect.left, y}, colour);
                y += step;
                break;
            case TEXT_WRAP_LEFT:
            case TEXT_WRAP_RIGHT:
            case TEXT_WRAP_CENTER:
            case TEXT_WRAP_JUSTIFIED:
                // mode minus TEXT_WRAP_LEFT maps onto TEXT_LEFT through TEXT_JUSTIFIED. y advances
                // by the number of wrapped lines.
                y += step * DrawWrapped(start, end, {rect.left, rect.right, y, rect.bottom}, colour,
                                        mode - TEXT_WRAP_LEFT);
                break;
            default:
                // TEXT_LEFT and unknown modes draw left aligned.
                DrawRun(start, end, {rect.left, y}, colour);
                y += step;
                break;
        }
        firstLine = false;
        start = p + 1;
    }
    return y;
}

// Words: a run of characters below 128 other than blanks, tabs and line ends; every other
// character (a blank, a Chinese character) is a word by itself. A line takes words while
// its width stays within the width; blanks where a line breaks end the line they follow
// and are not drawn; a word wider than a whole line is cut by characters (at least one
// per line).
std::vector<std::pair<int, int>> CYOXFont::WrapLines(const char16_t* first, const char16_t* last,
                                                     int width) {
    std::vector<std::pair<int, int>> lines;
    const int n = first && last > first ? static_cast<int>(last - first) : 0;
    auto isWordChar = [](char16_t c) {
        return c < 128 && c != u' ' && c != u'\t' && c != u'\r' && c != u'\n';
    };
    // lineEnd is the end of the last word taken and lineWidth its width. pendingBlank holds blank
    // widths since that word, committed only when another word follows.
    int lineStart = 0, lineEnd = 0, lineWidth = 0, pendingBlank = 0;
    bool lineHasWord = false;
    bool dropLeading = false;  // the first line keeps its leading blanks (an indent)
    int i = 0;
    while (i < n) {
        const char16_t c = first[i];
        // Blanks, tabs, "\r" and "\n" land here. After the first break, blanks before a line's
        // first word move lineStart past them and are dropped.
        if (c < 128 && !isWordChar(c)) {
            if (!lineHasWord && dropLeading)
                lineStart = i + 1;
            else
                pendingBlank += Advance(c);
            ++i;
            continue;
        }
        int j = i + 1;
        // An ASCII word runs on; any character of 128 or more is a word by itself.
        if (isWordChar(c))
            while (j < n && isWordChar(first[j]))
                ++j;
        int wordWidth = 0;
        for (int k = i; k < j; ++k)
            wordWidth += Advance(first[k]);
        // Closing punctuation right after a word hangs rather than open the next line.
        const bool hangs = j == i + 1 && pendingBlank == 0 && YOXIsClosingPunctuation(c);
        // With letters 10 wide and a space 5, "ab cd" totals 45: it stays one line at width 50,
        // but at width 40 it breaks into (0,2) and a new line from 3, dropping the space.
        if (lineHasWord && !hangs && lineWidth + pendingBlank + wordWidth > width) {
            lines.emplace_back(lineStart, lineEnd);
            lineStart = i;
            lineWidth = pendingBlank = 0;
            lineHasWord = false;
            dropLeading = true;
        }
        if (!lineHasWord && pendingBlank + wordWidth > width) {
            // An indent that leaves no room for the word is given up.
            lineStart = i;
            pendingBlank = 0;
            if (wordWidth > width) {
                // Wider than a whole line: cut by characters, at least one a line.
                int w = 0, k = i;
                while (k < j) {
                    const int a = Advance(first[k]);
                    if (k > i && w + a > width) break;
                    w += a;
                    ++k;
                }
                lines.emplace_back(lineStart, k);
                lineStart = k;
                dropLeading = true;
                i = k;
                continue;
            }
        }
        lineWidth += pendingBlank + wordWidth;
        pendingBlank = 0;
        lineEnd = j;
        lineHasWord = true;
        i = j;
    }
    // With no words at all, for example empty or all-blank text, one line covers everything.
    // Trailing blanks after the last word are dropped.
    if (lineHasWord)
        lines.emplace_back(lineStart, lineEnd);
    else if (lines.empty())
        lines.emplace_back(0, n);
    return lines;
}

int CYOXFont::DrawWrapped(const char16_t* first, const char16_t* last, const YOXRect& rect,
                          YOXColor colour, int alignment) {
    // rect.bottom is not consulted: every line is drawn. The line count is returned for DrawText
    // to multiply by the step.
    const auto lines = WrapLines(first, last, rect.Width());
    const int step = LineStep();
    int y = rect.top;
    for (size_t i = 0; i < lines.size(); ++i) {
        const char16_t* a = first + lines[i].first;
        const char16_t* b = first + lines[i].second;
        const bool lastLine = i + 1 == lines.size();
        // DrawJustified reads only this rectangle's width.
        const YOXRect line{rect.left, rect.right, y, y + step};
        switch (alignment) {
            case TEXT_RIGHT:
                DrawRun(a, b, {rect.right - MeasureText(a, b), y}, colour);
                break;
            case TEXT_CENTER:
                DrawRun(a, b, {(rect.Width() - MeasureText(a, b)) / 2 + rect.left, y}, colour);
                break;
            case TEXT_JUSTIFIED:
                // The last line of a paragraph stays left aligned.
                if (!lastLine) {
                    DrawJustified(a, b, line, {rect.left, y}, colour);
                    break;
                }
                [[fallthrough]];
            default:
                DrawRun(a, b, {rect.left, y}, colour);
                break;
        }
        y += step;
    }
    return static_cast<int>(lines.size());
}

int CYOXFont::HitTest(const char16_t* first, const char16_t* last, int startIndex, int x) {
    // x counts from startIndex's character. With advances of 10 and x 25, the sums 10, 20, 30
    // return index startIndex + 2. x ≤ 0 returns startIndex unchanged, and x past the text returns
    // its length.
    if (x <= 0) return startIndex;
    const int n = first && last > first ? static_cast<int>(last - first) : 0;
    int sum = 0;
    for (int i = std::max(0, startIndex); i < n; ++i) {
        sum += Advance(first[i]);
        if (sum > x) return i;
    }
    return n;
}
