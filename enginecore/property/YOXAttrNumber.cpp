#include "property/YOXAttrNumber.h"

#include <charconv>
#include <cmath>

namespace {

// Below 2^62 every double converts to int64 and its text holds no more than 19 digits.
constexpr double kIntegerRange = 4611686018427387904.0;

}  // namespace

std::string YOXAttrNumber::Text() const {
    if (!isReal) {
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, integer);
        return std::string(buf, r.ptr);
    }
    const double v = real;
    if (!std::isfinite(v))
        return std::isnan(v) ? (std::signbit(v) ? "-nan" : "nan") : (v < 0 ? "-inf" : "inf");
    char buf[400];  // the largest double has 309 digits before the point
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    return std::string(buf, r.ptr);
}

bool YOXAttrNumber::ToInteger(int64_t& out) const {
    if (!isReal) {
        out = integer;
        return true;
    }
    const double v = real;
    if (!(std::fabs(v) < kIntegerRange)) return false;  // NaN fails too
    const double whole = std::trunc(v);
    // Six decimals round a fraction of 0.9999995 or more up into the next integer; stay
    // clearly below that and the integer part of the text is the truncated value.
    if (std::fabs(v - whole) > 0.999999) return false;
    out = static_cast<int64_t>(whole);
    return true;
}

bool YOXAttrNumber::ToDouble(double& out) const {
    if (!isReal) {
        out = static_cast<double>(integer);
        return true;
    }
    if (!std::isfinite(real) || std::trunc(real) != real) return false;
    out = real;
    return true;
}
