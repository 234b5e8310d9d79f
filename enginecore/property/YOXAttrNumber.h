#pragma once
// YOXAttrNumber: a number handed to an attribute without its text. It stands for a text: an
// integer for its decimal form ("%d"), a real number for its form with six decimals ("%f").
// Writers that hold a number (tweens, counters) give it to the attribute table as it is; the
// table stores it exactly as it would have stored the text, and the text itself is made only
// when someone needs it (change notices).

#include <cstdint>
#include <string>

struct YOXAttrNumber {
    static YOXAttrNumber Integer(int64_t v) {
        YOXAttrNumber n;
        n.integer = v;
        return n;
    }
    static YOXAttrNumber Real(double v) {
        YOXAttrNumber n;
        n.real = v;
        n.isReal = true;
        return n;
    }

    // The text the number stands for.
    std::string Text() const;
    // The integer that reading Text() as a decimal integer gives (digits up to the point,
    // as "%d" and strtoll read them), when that is certain without making the text: always
    // for an integer, for a real number when it is finite, well inside the 64-bit range and
    // not so close to the next integer that six decimals round up to it.
    bool ToInteger(int64_t& out) const;
    // The double that reading Text() with strtod gives, when that is certain without making
    // the text: integers, and real numbers without a fraction.
    bool ToDouble(double& out) const;

    int64_t integer = 0;
    double real = 0.0;
    bool isReal = false;
};

// The text of a written value, for the change notices that carry it: the text that was
// given, or the text of a number, made on first use (most writes send no notice).
class YOXAttrValueText {
public:
    explicit YOXAttrValueText(const char* text) : m_text(text) {}
    explicit YOXAttrValueText(const YOXAttrNumber& number) : m_number(&number) {}
    YOXAttrValueText(const YOXAttrValueText&) = delete;
    YOXAttrValueText& operator=(const YOXAttrValueText&) = delete;

    const char* c_str() {
        if (!m_text) {
            m_made = m_number->Text();
            m_text = m_made.c_str();
        }
        return m_text;
    }

private:
    const char* m_text = nullptr;
    const YOXAttrNumber* m_number = nullptr;
    std::string m_made;
};
