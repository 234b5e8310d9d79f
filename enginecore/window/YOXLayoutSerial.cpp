/*
 * Stores and loads a layout record as one YOXFieldRun whose fields depend on the archive version,
 * then on loading normalizes flags and older percent values.
 */
#include "window/YOXLayoutSerial.h"

#include <cstdint>
#include <limits>

#include "common/CIArchive.h"
#include "window/CYOXLayout.h"
#include "window/YOXFieldRun.h"

namespace {

// Widens to 64 bits and clamps: 25 becomes 2500, while 30,000,000 would be 3,000,000,000 and is
// held at 2,147,483,647.
int32_t TimesHundred(int32_t v) {
    const int64_t r = static_cast<int64_t>(v) * 100;
    if (r > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (r < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

// A stored boolean counts as true only when it is exactly 1.
void AsUIBoolean(int32_t& v) {
    // For example 2 or -1 become 0.
    v = v == 1 ? 1 : 0;
}

}  // namespace

bool YOXSerialLayout(CIArchive& ar, CYOXLayout& l) {
    const int version = ar.GetArchiveVersion();
    // Storing and loading share this one field order, so both sides agree on the bytes for a given
    // version.
    auto transfer = [&](CYOXLayout& v) {
        YOXFieldRun<80> run(ar);
        run(v.nLeftSide)(v.nTopSide)(v.nRightSide)(v.nBottomSide);
        run(v.nLeft)(v.nRight)(v.nTop)(v.nBottom);
        if (version > 2) run(v.bPercent);
        YOXLayoutLimit* limits[] = {&v.limitLeft, &v.limitRight, &v.limitBottom, &v.limitTop};
        if (version > 9)
            for (YOXLayoutLimit* lim : limits)
                run(lim->nMin)(lim->nMax);
        if (version > 10)
            for (YOXLayoutLimit* lim : limits)
                run(lim->bValid);
        if (version >= 12) run(v.nLayoutFrom);
        return run.Transfer();
    };
    if (ar.IsStoring()) return transfer(l);

    // Loaded into a copy first: a record that is cut short changes nothing.
    CYOXLayout v = l;
    if (!transfer(v)) return false;
    if (version > 2) {
        AsUIBoolean(v.bPercent);
        // Records before version 8 stored percent offsets in hundredths.
        if (version <= 7 && v.bPercent) {
            v.nLeft = TimesHundred(v.nLeft);
            v.nRight = TimesHundred(v.nRight);
            v.nTop = TimesHundred(v.nTop);
            v.nBottom = TimesHundred(v.nBottom);
        }
    }
    if (version > 10)
        for (YOXLayoutLimit* lim : {&v.limitLeft, &v.limitRight, &v.limitBottom, &v.limitTop})
            AsUIBoolean(lim->bValid);
    // The copy replaces the layout only after every field was read.
    l = v;
    return true;
}
