#include "window/YOXLayoutSerial.h"

#include <cstdint>
#include <limits>

#include "common/CIArchive.h"
#include "window/CYOXLayout.h"

namespace {

int32_t TimesHundred(int32_t v) {
    const int64_t r = static_cast<int64_t>(v) * 100;
    if (r > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (r < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

}  // namespace

bool YOXSerialLayout(CIArchive& ar, CYOXLayout& l) {
    const int version = ar.GetArchiveVersion();
    bool ok = ar.SerialUInt8(l.nLeftSide) && ar.SerialUInt8(l.nTopSide) &&
              ar.SerialUInt8(l.nRightSide) && ar.SerialUInt8(l.nBottomSide);
    ok = ok && ar.SerialInt(l.nLeft) && ar.SerialInt(l.nRight) && ar.SerialInt(l.nTop) &&
         ar.SerialInt(l.nBottom);
    if (version > 2) {
        ok = ok && ar.SerialUIBoolean(l.bPercent);
        // Records before version 8 stored percent offsets in hundredths.
        if (ok && ar.IsLoading() && version <= 7 && l.bPercent) {
            l.nLeft = TimesHundred(l.nLeft);
            l.nRight = TimesHundred(l.nRight);
            l.nTop = TimesHundred(l.nTop);
            l.nBottom = TimesHundred(l.nBottom);
        }
    }
    YOXLayoutLimit* limits[] = {&l.limitLeft, &l.limitRight, &l.limitBottom, &l.limitTop};
    if (version > 9)
        for (YOXLayoutLimit* lim : limits)
            ok = ok && ar.SerialInt(lim->nMin) && ar.SerialInt(lim->nMax);
    if (version > 10)
        for (YOXLayoutLimit* lim : limits)
            ok = ok && ar.SerialUIBoolean(lim->bValid);
    if (version >= 12) ok = ok && ar.SerialInt(l.nLayoutFrom);
    return ok;
}
