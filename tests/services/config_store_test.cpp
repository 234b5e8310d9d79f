// The typed store: types, names without case, cached indices, type rules.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "services/YOXCoreCfg.h"

namespace {

// Entry looks for an exact, case-sensitive name, unlike the store's own lookup. If nothing
// matches, it records a failure and returns a static empty entry so the caller still gets a
// reference.
const YOXCfgEntry& Entry(const YOXCoreCfg& cfg, const char* name) {
    static YOXCfgEntry none;
    for (int i = 0; i < cfg.Count(); ++i)
        if (cfg.EntryAt(i)->name == name) return *cfg.EntryAt(i);
    ADD_FAILURE() << "no entry " << name;
    return none;
}

// A getter for a missing name creates an entry of its own type that holds the default. New entries
// are not marked for saving.
TEST(ConfigStore, GetterOnEmptyStoreCreatesEntryWithDefault) {
    YOXCoreCfg cfg;
    int dummy = 0;
    EXPECT_EQ(cfg.GetInt("a", nullptr, nullptr, 7), 7);
    EXPECT_FLOAT_EQ(cfg.GetFloat("b", nullptr, nullptr, 2.5f), 2.5f);
    EXPECT_EQ(cfg.GetUint("c", nullptr, nullptr, 4000000000u), 4000000000u);
    EXPECT_EQ(cfg.GetBool("d", nullptr, nullptr, true), true);
    EXPECT_STREQ(cfg.GetCString("e", nullptr, nullptr, "txt"), "txt");
    EXPECT_EQ(cfg.GetObj("f", nullptr, nullptr, &dummy), &dummy);

    // The six entries appear in the order they were created, one for each type.
    ASSERT_EQ(cfg.Count(), 6);
    const YOXCfgType types[] = {eCfgInt, eCfgFloat, eCfgUint, eCfgBool, eCfgString, eCfgObject};
    const char* names[] = {"a", "b", "c", "d", "e", "f"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(cfg.EntryAt(i)->name, names[i]);
        EXPECT_EQ(cfg.EntryAt(i)->type, types[i]) << names[i];
        EXPECT_FALSE(cfg.GetSaveFlag(i));
    }
    // Second reads find the entries, not the new defaults.
    EXPECT_EQ(cfg.GetInt("a", nullptr, nullptr, 1), 7);
    EXPECT_STREQ(cfg.GetCString("e", nullptr, nullptr, "other"), "txt");
    // The object entry f gives no line. An int is written as "i", a float as "f" with six
    // decimals, an unsigned as "u", and text in quotes.
    EXPECT_EQ(cfg.SaveText(), "a=i7\r\nb=f2.500000\r\nc=u4000000000\r\nd=true\r\ne=\"txt\"\r\n");
}

// On an existing entry a setter returns the old value. On a new entry it returns the value just
// stored, as 5 and 10u show.
TEST(ConfigStore, SettersReturnPreviousOrNewValue) {
    YOXCoreCfg cfg;
    EXPECT_EQ(cfg.SetInt("i", nullptr, 5), 5);
    EXPECT_EQ(cfg.SetInt("i", nullptr, -9), 5);
    EXPECT_EQ(cfg.GetInt("i"), -9);

    EXPECT_FLOAT_EQ(cfg.SetFloat("f", nullptr, 1.25f), 1.25f);
    EXPECT_FLOAT_EQ(cfg.SetFloat("f", nullptr, 3.0f), 1.25f);

    EXPECT_EQ(cfg.SetUint("u", nullptr, 10u), 10u);
    EXPECT_EQ(cfg.SetUint("u", nullptr, UINT_MAX), 10u);
    EXPECT_EQ(cfg.GetUint("u"), UINT_MAX);

    EXPECT_TRUE(cfg.SetBool("b", nullptr, true));
    // The result true is the old value, while false is what gets stored.
    EXPECT_TRUE(cfg.SetBool("b", nullptr, false));
    EXPECT_FALSE(cfg.GetBool("b", nullptr, nullptr, true));

    int x = 0, y = 0;
    EXPECT_EQ(cfg.SetObj("o", nullptr, &x), &x);
    EXPECT_EQ(cfg.SetObj("o", nullptr, &y), &x);
    EXPECT_EQ(cfg.GetObj("o"), &y);
    EXPECT_EQ(cfg.Count(), 5);
}

// A new entry returns the caller's own pointer. Replacing returns the old text in a separate
// buffer.
TEST(ConfigStore, SetCStringReturnsPreviousTextInScratch) {
    YOXCoreCfg cfg;
    const char* mine = "first";
    EXPECT_EQ(cfg.SetCString("s", nullptr, mine), mine);  // new entry: value itself
    const char* previous = cfg.SetCString("s", nullptr, "second");
    EXPECT_STREQ(previous, "first");
    EXPECT_STREQ(cfg.GetCString("s"), "second");
    // The previous text survives later changes of the entry itself...
    cfg.SetInt("other", nullptr, 1);
    // Changing another entry leaves the returned old text intact.
    EXPECT_STREQ(previous, "first");
    // ...and may be fed back in.
    EXPECT_STREQ(cfg.SetCString("s", nullptr, previous), "second");
    EXPECT_STREQ(cfg.GetCString("s"), "first");
    // The entry's own text may be set again.
    cfg.SetCString("s", nullptr, cfg.GetCString("s"));
    EXPECT_STREQ(cfg.GetCString("s"), "first");
    // Null text is stored as "".
    cfg.SetCString("s", nullptr, nullptr);
    EXPECT_STREQ(cfg.GetCString("s", nullptr, nullptr, "d"), "");
}

// Lookup ignores ASCII case, and the entry keeps the spelling it was created with.
TEST(ConfigStore, NamesCompareWithoutCaseAndKeepFirstSpelling) {
    YOXCoreCfg cfg;
    cfg.SetInt("nScreenWidth", nullptr, 640);
    for (const char* spelled : {"nScreenWidth", "NSCREENWIDTH", "nscreenwidth", "NsCrEeNwIdTh"}) {
        EXPECT_EQ(cfg.Ref(spelled), 0) << spelled;
        EXPECT_EQ(cfg.GetInt(spelled), 640) << spelled;
    }
    cfg.SetInt("NSCREENWIDTH", nullptr, 800);
    EXPECT_EQ(cfg.Count(), 1);
    EXPECT_EQ(cfg.EntryAt(0)->name, "nScreenWidth");
    EXPECT_EQ(cfg.GetInt("nScreenWidth"), 800);
    EXPECT_EQ(cfg.Ref("nScreenWidth2"), -1);
    EXPECT_EQ(cfg.Ref("nScreenWidt"), -1);
    // Only ASCII letters fold: other bytes (code-page text) compare as they are.
    cfg.SetInt("\xC4\xE3", nullptr, 1);
    // 0xC4 and 0xE4 differ only in bit 0x20, like 'A' and 'a', yet they are not treated as one
    // name, so only ASCII letters fold.
    EXPECT_EQ(cfg.Ref("\xE4\xE3"), -1);
    EXPECT_EQ(cfg.Ref("\xC4\xE3"), 1);
}

// An entry found through the alternative name is used as it is, and nothing is created under the
// first name.
TEST(ConfigStore, AlternativeNameFindsEntry) {
    YOXCoreCfg cfg;
    cfg.SetInt("dpi", nullptr, 240);
    EXPECT_EQ(cfg.GetInt("nDPI", nullptr, "dpi", 163), 240);
    EXPECT_EQ(cfg.Count(), 1);  // nothing created under nDPI
    EXPECT_EQ(cfg.Ref("nDPI", "dpi"), 0);
    EXPECT_EQ(cfg.Ref("nDPI"), -1);

    // The alternative name is compared with the lower-cased entry name as it stands.
    YOXCoreCfg mixed;
    mixed.SetInt("Speed", nullptr, 3);
    struct Case {
        const char* altName;
        int want;
    };
    // "Speed" lowered is "speed", which matches exactly. "Speed", "SPEED" and "spee" do not.
    for (const Case& c : {Case{"speed", 0}, Case{"Speed", -1}, Case{"SPEED", -1}, Case{"spee", -1}})
        EXPECT_EQ(mixed.Ref("other", c.altName), c.want) << c.altName;
    EXPECT_EQ(mixed.Ref("SPEED", "x"), 0);  // the first name ignores case

    // The first entry matching either name wins.
    YOXCoreCfg two;
    // "old" sits at index 0 and matches the alternative name before "new" at index 1 is reached,
    // so the result is 1.
    two.SetInt("old", nullptr, 1);
    two.SetInt("new", nullptr, 2);
    EXPECT_EQ(two.GetInt("new", nullptr, "old"), 1);
    EXPECT_EQ(two.Ref("new", "old"), 0);

    // Without a match the getter creates the entry under the first name.
    YOXCoreCfg none;
    // No entry matches either name, so the getter creates one under nDPI holding 163.
    EXPECT_EQ(none.GetInt("nDPI", nullptr, "dpi", 163), 163);
    EXPECT_EQ(none.EntryAt(0)->name, "nDPI");
}

TEST(ConfigStore, RefCachesIndex) {
    YOXCoreCfg cfg;
    cfg.SetInt("a", nullptr, 1);
    int ref = -1;
    // The lookup creates "b" at index 1 and writes 1 into ref.
    EXPECT_EQ(cfg.GetInt("b", &ref, nullptr, 5), 5);
    EXPECT_EQ(ref, 1);  // the new entry's index
    int refA = -1;
    // "A" finds "a" at index 0. The call returns the old value 1 and writes 0 into refA.
    EXPECT_EQ(cfg.SetInt("A", &refA, 3), 1);
    EXPECT_EQ(refA, 0);
    EXPECT_EQ(cfg.GetInt("a", &refA), 3);
    EXPECT_EQ(cfg.GetInt("b", &ref), 5);

    // A setter without entry writes the new index.
    int refC = -1;
    cfg.SetCString("c", &refC, "x");
    EXPECT_EQ(refC, 2);
    // An index out of range is looked up again, then holds the new entry's index.
    cfg.SetInt("d", nullptr, 0);
    int refMiss = 99;
    EXPECT_EQ(cfg.GetInt("q", &refMiss, nullptr, 4), 4);
    EXPECT_EQ(refMiss, 4);
}

TEST(ConfigStore, StaleRefFallsBackToLookup) {
    YOXCoreCfg cfg;
    cfg.SetInt("a", nullptr, 1);
    cfg.SetInt("b", nullptr, 2);
    int ref = -1;
    EXPECT_EQ(cfg.GetInt("b", &ref), 2);
    EXPECT_EQ(ref, 1);

    // After Clear, the cached index 1 is out of range, so "b" is looked up again and created at
    // index 0.
    cfg.Clear();
    EXPECT_EQ(cfg.Count(), 0);
    // Index 1 no longer exists.
    EXPECT_EQ(cfg.GetInt("b", &ref, nullptr, 9), 9);
    EXPECT_EQ(ref, 0);
    // Index 0 now names another entry than the one asked for.
    int wrong = 0;
    cfg.SetInt("c", nullptr, 3);
    EXPECT_EQ(cfg.GetInt("c", &wrong), 3);
    EXPECT_EQ(wrong, 1);
    EXPECT_EQ(cfg.GetInt("b"), 9);
}

// Every pair of different types is tried on a fresh store holding one entry.
TEST(ConfigStore, GetterOfOtherTypeLeavesEntryUntouched) {
    // Each stored type read through each other getter: the default comes back and the
    // entry keeps type and value.
    int obj = 0;
    const YOXCfgType all[] = {eCfgInt, eCfgFloat, eCfgString, eCfgObject, eCfgBool, eCfgUint};
    for (YOXCfgType stored : all) {
        for (YOXCfgType read : all) {
            if (read == stored) continue;
            YOXCoreCfg cfg;
            switch (stored) {
                case eCfgInt:
                    cfg.SetInt("k", nullptr, 42);
                    break;
                case eCfgFloat:
                    cfg.SetFloat("k", nullptr, 1.5f);
                    break;
                case eCfgString:
                    cfg.SetCString("k", nullptr, "text");
                    break;
                case eCfgObject:
                    cfg.SetObj("k", nullptr, &obj);
                    break;
                case eCfgBool:
                    cfg.SetBool("k", nullptr, true);
                    break;
                case eCfgUint:
                    cfg.SetUint("k", nullptr, 77u);
                    break;
            }
            // The entry is copied before the read so its text can be compared afterwards.
            const YOXCfgEntry before = *cfg.EntryAt(0);
            SCOPED_TRACE(testing::Message() << "stored " << int(stored) << " read " << int(read));
            switch (read) {
                case eCfgInt:
                    EXPECT_EQ(cfg.GetInt("k", nullptr, nullptr, 7), 7);
                    break;
                case eCfgFloat:
                    EXPECT_EQ(cfg.GetFloat("k", nullptr, nullptr, 7.5f), 7.5f);
                    break;
                case eCfgString:
                    EXPECT_STREQ(cfg.GetCString("k", nullptr, nullptr, "dflt"), "dflt");
                    break;
                case eCfgObject:
                    EXPECT_EQ(cfg.GetObj("k", nullptr, nullptr, nullptr), nullptr);
                    break;
                case eCfgBool:
                    EXPECT_EQ(cfg.GetBool("k", nullptr, nullptr, false), false);
                    break;
                case eCfgUint:
                    EXPECT_EQ(cfg.GetUint("k", nullptr, nullptr, 3u), 3u);
                    break;
            }
            ASSERT_EQ(cfg.Count(), 1);
            const YOXCfgEntry& after = *cfg.EntryAt(0);
            EXPECT_EQ(after.type, stored);
            EXPECT_EQ(after.text, before.text);
            switch (stored) {
                case eCfgInt:
                    EXPECT_EQ(after.value.i, 42);
                    break;
                case eCfgFloat:
                    EXPECT_EQ(after.value.f, 1.5f);
                    break;
                case eCfgObject:
                    EXPECT_EQ(after.value.p, &obj);
                    break;
                case eCfgBool:
                    EXPECT_EQ(after.value.b, true);
                    break;
                case eCfgUint:
                    EXPECT_EQ(after.value.u, 77u);
                    break;
                case eCfgString:
                    EXPECT_EQ(after.text, "text");
                    break;
            }
        }
    }
}

// A numeric setter converts its value into the entry's type. Float to int truncates toward zero
// (-2.9 gives -2), clamps at 2147483647, and turns NaN into 0. -1 wraps to 4294967295, and
// 4294967294u becomes -2. Any nonzero value, 256 included, becomes true.
TEST(ConfigStore, NumericSetterConvertsIntoEntryType) {
    struct Case {
        const char* what;
        void (*store)(YOXCoreCfg&);
        void (*write)(YOXCoreCfg&);
        const char* saved;  // the entry's line after the write
    };
    const Case cases[] = {
        {"int into float", [](YOXCoreCfg& c) { c.SetFloat("k", nullptr, 1.5f); },
         [](YOXCoreCfg& c) { EXPECT_EQ(c.SetInt("k", nullptr, 5), 1); }, "k=f5.000000\r\n"},
        {"float into int", [](YOXCoreCfg& c) { c.SetInt("k", nullptr, 3); },
         [](YOXCoreCfg& c) { EXPECT_EQ(c.SetFloat("k", nullptr, -2.9f), 3.0f); }, "k=i-2\r\n"},
        {"huge float into int", [](YOXCoreCfg& c) { c.SetInt("k", nullptr, 3); },
         [](YOXCoreCfg& c) { c.SetFloat("k", nullptr, 1e20f); }, "k=i2147483647\r\n"},
        {"NaN into int", [](YOXCoreCfg& c) { c.SetInt("k", nullptr, 3); },
         [](YOXCoreCfg& c) { c.SetFloat("k", nullptr, std::nanf("")); }, "k=i0\r\n"},
        {"negative int into uint", [](YOXCoreCfg& c) { c.SetUint("k", nullptr, 1u); },
         [](YOXCoreCfg& c) { EXPECT_EQ(c.SetInt("k", nullptr, -1), 1); }, "k=u4294967295\r\n"},
        {"uint into int", [](YOXCoreCfg& c) { c.SetInt("k", nullptr, 0); },
         [](YOXCoreCfg& c) { c.SetUint("k", nullptr, 4294967294u); }, "k=i-2\r\n"},
        {"int into bool", [](YOXCoreCfg& c) { c.SetBool("k", nullptr, false); },
         [](YOXCoreCfg& c) { EXPECT_EQ(c.SetInt("k", nullptr, 256), 0); }, "k=true\r\n"},
        {"bool into int", [](YOXCoreCfg& c) { c.SetInt("k", nullptr, 9); },
         [](YOXCoreCfg& c) { EXPECT_TRUE(c.SetBool("k", nullptr, true)); }, "k=i1\r\n"},
        {"float into bool", [](YOXCoreCfg& c) { c.SetBool("k", nullptr, true); },
         [](YOXCoreCfg& c) { c.SetFloat("k", nullptr, 0.0f); }, "k=false\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        YOXCoreCfg cfg;
        c.store(cfg);
        // The type is read before the write so it can be checked afterwards: a conversion never
        // changes it.
        const YOXCfgType type = cfg.EntryAt(0)->type;
        c.write(cfg);
        EXPECT_EQ(cfg.EntryAt(0)->type, type);
        EXPECT_EQ(cfg.SaveText(), c.saved);
    }
}

// Setting a number, a text or an object on an entry of another of these kinds returns zero, "" or
// null, and leaves the entry as it was.
TEST(ConfigStore, NoValueCrossesBetweenNumbersTextsAndObjects) {
    int obj = 0;
    // A full-width pointer: the high half must survive.
    void* far = reinterpret_cast<void*>(uintptr_t(0x7A5B3C2D1E0F0A10ull));
    YOXCoreCfg cfg;
    cfg.SetInt("n", nullptr, 12);
    cfg.SetCString("s", nullptr, "text");
    cfg.SetObj("o", nullptr, far);

    EXPECT_STREQ(cfg.SetCString("n", nullptr, "99"), "");
    EXPECT_EQ(cfg.SetObj("n", nullptr, &obj), nullptr);
    EXPECT_EQ(cfg.SetInt("s", nullptr, 5), 0);
    EXPECT_EQ(cfg.SetFloat("s", nullptr, 5.0f), 0.0f);
    EXPECT_EQ(cfg.SetObj("s", nullptr, &obj), nullptr);
    EXPECT_EQ(cfg.SetUint("o", nullptr, 5u), 0u);
    EXPECT_EQ(cfg.SetBool("o", nullptr, true), false);
    EXPECT_STREQ(cfg.SetCString("o", nullptr, "x"), "");

    EXPECT_EQ(cfg.GetInt("n"), 12);
    EXPECT_STREQ(cfg.GetCString("s"), "text");
    EXPECT_EQ(cfg.GetObj("o"), far);
    EXPECT_EQ(cfg.EntryAt(0)->type, eCfgInt);
    EXPECT_EQ(cfg.EntryAt(1)->type, eCfgString);
    EXPECT_EQ(cfg.EntryAt(2)->type, eCfgObject);
}

// The save mark belongs to an index. Out-of-range indices are ignored and read as false.
TEST(ConfigStore, SaveFlag) {
    YOXCoreCfg cfg;
    cfg.SetInt("a", nullptr, 1);
    cfg.SetInt("b", nullptr, 2);
    EXPECT_FALSE(cfg.GetSaveFlag(0));
    cfg.SetSaveFlag(1, true);
    EXPECT_FALSE(cfg.GetSaveFlag(0));
    EXPECT_TRUE(cfg.GetSaveFlag(1));
    cfg.SetSaveFlag(1, false);
    EXPECT_FALSE(cfg.GetSaveFlag(1));
    for (int bad : {-1, 2, 1000, INT_MIN, INT_MAX}) {
        cfg.SetSaveFlag(bad, true);  // ignored
        EXPECT_FALSE(cfg.GetSaveFlag(bad));
    }
    EXPECT_EQ(cfg.Count(), 2);
    // Setting a value keeps the mark.
    cfg.SetSaveFlag(0, true);
    // Changing the value of a marked entry keeps its mark.
    cfg.SetInt("a", nullptr, 5);
    EXPECT_TRUE(cfg.GetSaveFlag(0));
}

// A global store starts with five entries and one reference slot for each YOXCfgRef below
// eRefCount, each set to -1. Asking for eRefCount itself gives null.
TEST(ConfigStore, GlobalStoreDefaultsAndReferenceTable) {
    auto cfg = YOXCoreCfg::CreateGlobal();
    ASSERT_TRUE(cfg->IsGlobal());
    EXPECT_EQ(cfg->SaveText(),
              "nLongClickTime=u1000\r\n"
              "nClickDownTime=u1000\r\n"
              "fScreenScale=f1.000000\r\n"
              "fAutoScaleX=f1.000000\r\n"
              "fAutoScaleY=f1.000000\r\n");
    for (int slot = 0; slot < eRefCount; ++slot)
        EXPECT_EQ(*cfg->RefSlot(YOXCfgRef(slot)), -1) << slot;
    EXPECT_EQ(cfg->RefSlot(YOXCfgRef(eRefCount)), nullptr);

    int* dpi = cfg->RefSlot(eRef_nDPI);
    // nDPI is created after the five defaults, so its slot holds 5. nLongClickTime already sits at
    // index 0.
    EXPECT_EQ(cfg->GetInt("nDPI", dpi, "dpi", 163), 163);
    EXPECT_EQ(*dpi, 5);
    EXPECT_EQ(cfg->GetUint("nLongClickTime", cfg->RefSlot(eRef_nLongClickTime)), 1000u);
    EXPECT_EQ(*cfg->RefSlot(eRef_nLongClickTime), 0);

    // Clear also resets every reference slot to -1.
    cfg->Clear();
    EXPECT_EQ(cfg->Count(), 0);
    EXPECT_EQ(*cfg->RefSlot(eRef_nDPI), -1);
    EXPECT_EQ(*cfg->RefSlot(eRef_nLongClickTime), -1);

    YOXCoreCfg local;
    EXPECT_FALSE(local.IsGlobal());
    EXPECT_EQ(local.RefSlot(eRef_nDPI), nullptr);
    EXPECT_EQ(local.Count(), 0);
}

TEST(ConfigStore, NullNameCreatesNothing) {
    YOXCoreCfg cfg;
    // A null name gives back the default or the set value, and no entry is created.
    EXPECT_EQ(cfg.GetInt(nullptr, nullptr, nullptr, 4), 4);
    EXPECT_STREQ(cfg.GetCString(nullptr, nullptr, nullptr, "d"), "d");
    EXPECT_EQ(cfg.SetFloat(nullptr, nullptr, 2.0f), 2.0f);
    EXPECT_EQ(cfg.Ref(nullptr), -1);
    EXPECT_EQ(cfg.Count(), 0);
}

TEST(ConfigStore, StringPointersStayValidWhileStoreGrows) {
    YOXCoreCfg cfg;
    // A text pointer taken from GetCString must stay valid while 1000 more entries are added.
    const char* a = cfg.GetCString("a", nullptr, nullptr, "short");
    for (int i = 0; i < 1000; ++i)
        cfg.SetInt(("k" + std::to_string(i)).c_str(), nullptr, i);
    EXPECT_STREQ(a, "short");
    // "K999" finds "k999" without case, while Entry needs the exact spelling "k500".
    EXPECT_EQ(cfg.GetInt("K999"), 999);
    EXPECT_EQ(Entry(cfg, "k500").value.i, 500);
}

}  // namespace
