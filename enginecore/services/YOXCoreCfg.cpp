/*
 * Keeps the store's entries as a vector of heap-allocated entries, found by a linear, ASCII
 * case-insensitive name search. Every getter and setter first resolves the name through Resolve.
 * Resolve trusts a caller's cached index only while the entry there still matches the name; a
 * missing name is appended with the default or the value. Numeric reads require the exact type,
 * while numeric writes convert into the entry's existing type through Convert. Only the global
 * store made by CreateGlobal has reference slot tables. GetSlotBool also caches entry pointers,
 * which stay valid because entries live on the heap and are freed only by Clear.
 */
#include "services/YOXCoreCfg.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "services/IFileSystem.h"
#include "services/YOXCfgText.h"
#include "services/YOXTextFile.h"

namespace {

inline char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

// The lower-cased entry name equals text as it stands (text is meant to be lower case).
bool LowerEquals(std::string_view entryName, std::string_view text) {
    if (entryName.size() != text.size()) return false;
    for (size_t i = 0; i < entryName.size(); ++i)
        if (LowerAscii(entryName[i]) != text[i]) return false;
    return true;
}

// name matches ignoring case; altName is compared with the lower-cased entry name only.
bool NameMatches(const YOXCfgEntry& e, const char* name, const char* altName) {
    // Example: an entry "WinDPI" matches name "WINDPI" and altName "windpi", but not altName
    // "WinDPI".
    return (name && EqualNoCase(e.name, name)) || (altName && LowerEquals(e.name, altName));
}

bool IsNumeric(YOXCfgType t) {
    return t == eCfgInt || t == eCfgUint || t == eCfgFloat || t == eCfgBool;
}

template <class T>
constexpr YOXCfgType TypeOf() {
    if constexpr (std::is_same_v<T, int>)
        return eCfgInt;
    else if constexpr (std::is_same_v<T, unsigned int>)
        return eCfgUint;
    else if constexpr (std::is_same_v<T, float>)
        return eCfgFloat;
    else
        return eCfgBool;
}

// Float to a 64-bit integer: truncated, NaN as 0, clamped to the 32-bit ranges.
int64_t FloatToWide(float f) {
    if (std::isnan(f)) return 0;
    if (f <= -2147483648.0f) return INT32_MIN;
    // Values at or above the uint range give UINT32_MAX, which then converts to INT32_MAX for int
    // and 4294967295 for unsigned.
    if (f >= 4294967295.0f) return UINT32_MAX;
    // Truncates toward zero: 2.9f gives 2, -2.9f gives -2.
    return static_cast<int64_t>(f);
}

template <class To, class From>
To Convert(From v) {
    if constexpr (std::is_same_v<To, From>) {
        return v;
    } else if constexpr (std::is_same_v<To, bool>) {
        // Any nonzero value is true, for floats too.
        return v != From{};
    } else if constexpr (std::is_same_v<To, float>) {
        return static_cast<float>(v);
    } else if constexpr (std::is_same_v<From, float>) {
        int64_t w = FloatToWide(v);
        if constexpr (std::is_same_v<To, int>) {
            if (w > INT32_MAX) return INT32_MAX;
            return static_cast<int>(w);
        } else {
            // Example: -1.5f truncates to -1 and is stored as 4294967295.
            return static_cast<To>(static_cast<uint32_t>(w));  // negative values wrap
        }
    } else {
        // Example: writing int -1 into a uint entry stores 4294967295; bool true becomes 1.
        return static_cast<To>(v);  // int, uint and bool: two's complement wrap
    }
}

template <class T>
T ReadNumber(const YOXCfgEntry& e) {
    switch (e.type) {
        case eCfgInt:
            return Convert<T>(e.value.i);
        case eCfgUint:
            return Convert<T>(e.value.u);
        case eCfgFloat:
            return Convert<T>(e.value.f);
        default:
            return Convert<T>(e.value.b);
    }
}

template <class T>
void WriteNumber(YOXCfgEntry& e, T v) {
    switch (e.type) {
        case eCfgInt:
            e.value.i = Convert<int>(v);
            break;
        case eCfgUint:
            e.value.u = Convert<unsigned int>(v);
            break;
        case eCfgFloat:
            e.value.f = Convert<float>(v);
            break;
        default:
            e.value.b = Convert<bool>(v);
            break;
    }
}

}  // namespace

YOXCoreCfg::YOXCoreCfg(IFileSystem* fs) : m_fs(fs) {}
YOXCoreCfg::~YOXCoreCfg() = default;

std::unique_ptr<YOXCoreCfg> YOXCoreCfg::CreateGlobal(IFileSystem* fs) {
    auto cfg = std::make_unique<YOXCoreCfg>(fs);
    // These entries exist before any configuration file is merged, so loaded lines convert into
    // their types: "nLongClickTime=i500" stores uint 500.
    cfg->SetUint("nLongClickTime", nullptr, 1000);
    cfg->SetUint("nClickDownTime", nullptr, 1000);
    cfg->SetFloat("fScreenScale", nullptr, 1.0f);
    cfg->SetFloat("fAutoScaleX", nullptr, 1.0f);
    cfg->SetFloat("fAutoScaleY", nullptr, 1.0f);
    // Every slot starts at -1, unresolved, so its first use searches by name.
    cfg->m_refTable = std::make_unique<std::array<int, eRefCount>>();
    cfg->m_refTable->fill(-1);
    cfg->m_slotEntries = std::make_unique<std::array<const YOXCfgEntry*, eRefCount>>();
    cfg->m_slotEntries->fill(nullptr);
    return cfg;
}

bool YOXCoreCfg::GetSaveFlag(int index) {
    const YOXCfgEntry* e = EntryAt(index);
    return e && e->saveFlag;
}

void YOXCoreCfg::SetSaveFlag(int index, bool flag) {
    // Out-of-range indexes are ignored.
    if (index >= 0 && index < Count()) m_entries[index]->saveFlag = flag;
}

int YOXCoreCfg::Ref(const char* name, const char* altName) {
    // With name null, altName alone is tried, against lower-cased entry names.
    if (!name && !altName) return -1;
    // The first match in creation order wins when two entries match.
    for (int i = 0; i < Count(); ++i)
        if (NameMatches(*m_entries[i], name, altName)) return i;
    return -1;
}

const YOXCfgEntry* YOXCoreCfg::EntryAt(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return m_entries[index].get();
}

int* YOXCoreCfg::RefSlot(YOXCfgRef slot) {
    if (!m_refTable || slot < 0 || slot >= eRefCount) return nullptr;
    return &(*m_refTable)[slot];
}

bool YOXCoreCfg::GetSlotBool(YOXCfgRef slot, const char* name) {
    int* ref = RefSlot(slot);
    if (!ref) return GetBool(name);
    // Reference into the slot's pointer table, updated below.
    const YOXCfgEntry*& known = (*m_slotEntries)[slot];
    // The slot still holds the index of the entry found for this name: no comparison.
    if (known && EntryAt(*ref) == known) return known->type == eCfgBool && known->value.b;
    // Resolves, and may create, the entry, then remembers its address for the next call.
    const bool value = GetBool(name, ref);
    known = EntryAt(*ref);
    return value;
}

int YOXCoreCfg::Resolve(const char* name, int* ref, const char* altName) {
    // Only -1 means unresolved; any other index is checked, since the entries may have been
    // cleared or the index may belong to another name.
    if (ref && *ref != -1) {
        const YOXCfgEntry* e = EntryAt(*ref);
        if (e && NameMatches(*e, name, altName)) return *ref;
    }
    int index = Ref(name, altName);
    // The cache is updated on a miss too, set to -1.
    if (ref) *ref = index;
    return index;
}

YOXCfgEntry& YOXCoreCfg::Append(const char* name, YOXCfgType type, int* ref) {
    auto entry = std::make_unique<YOXCfgEntry>();
    entry->name = name;
    entry->type = type;
    m_entries.push_back(std::move(entry));
    // The new index goes to ref, so a getter that creates an entry also fills the caller's cache.
    if (ref) *ref = Count() - 1;
    return *m_entries.back();
}

template <class T>
T YOXCoreCfg::GetNumber(const char* name, int* ref, const char* altName, T def) {
    if (!name) return def;
    int index = Resolve(name, ref, altName);
    // Only name is used when creating; altName only helps to find an entry.
    if (index < 0) {
        SetNumber<T>(name, ref, def);
        return def;
    }
    const YOXCfgEntry& e = *m_entries[index];
    // No conversion on reading: GetInt on the uint entry "nLongClickTime" returns def, not 1000.
    return e.type == TypeOf<T>() ? ReadNumber<T>(e) : def;
}

template <class T>
T YOXCoreCfg::SetNumber(const char* name, int* ref, T value) {
    if (!name) return value;
    int index = Resolve(name, ref, nullptr);
    if (index >= 0) {
        YOXCfgEntry& e = *m_entries[index];
        // A string or object entry is left as it is, and the setter returns a zero value.
        if (!IsNumeric(e.type)) return T{};
        // previous is converted into T, so SetInt on a float entry holding 2.5 returns 2.
        T previous = ReadNumber<T>(e);
        WriteNumber(e, value);
        return previous;
    }
    // A new entry takes T's type and gets its value through WriteNumber like any other.
    WriteNumber(Append(name, TypeOf<T>(), ref), value);
    return value;
}

float YOXCoreCfg::GetFloat(const char* name, int* ref, const char* altName, float def) {
    return GetNumber<float>(name, ref, altName, def);
}
int YOXCoreCfg::GetInt(const char* name, int* ref, const char* altName, int def) {
    return GetNumber<int>(name, ref, altName, def);
}
unsigned int YOXCoreCfg::GetUint(const char* name, int* ref, const char* altName,
                                 unsigned int def) {
    return GetNumber<unsigned int>(name, ref, altName, def);
}
bool YOXCoreCfg::GetBool(const char* name, int* ref, const char* altName, bool def) {
    return GetNumber<bool>(name, ref, altName, def);
}
float YOXCoreCfg::SetFloat(const char* name, int* ref, float value) {
    return SetNumber<float>(name, ref, value);
}
int YOXCoreCfg::SetInt(const char* name, int* ref, int value) {
    return SetNumber<int>(name, ref, value);
}
unsigned int YOXCoreCfg::SetUint(const char* name, int* ref, unsigned int value) {
    return SetNumber<unsigned int>(name, ref, value);
}
bool YOXCoreCfg::SetBool(const char* name, int* ref, bool value) {
    return SetNumber<bool>(name, ref, value);
}

void* YOXCoreCfg::GetObj(const char* name, int* ref, const char* altName, void* def) {
    if (!name) return def;
    int index = Resolve(name, ref, altName);
    if (index < 0) {
        SetObj(name, ref, def);
        return def;
    }
    const YOXCfgEntry& e = *m_entries[index];
    // A non-object entry keeps its value, and def is returned.
    return e.type == eCfgObject ? e.value.p : def;
}

void* YOXCoreCfg::SetObj(const char* name, int* ref, void* value) {
    if (!name) return value;
    int index = Resolve(name, ref, nullptr);
    if (index >= 0) {
        YOXCfgEntry& e = *m_entries[index];
        // Returns null without changing an entry of another type.
        if (e.type != eCfgObject) return nullptr;
        void* previous = e.value.p;
        e.value.p = value;
        return previous;
    }
    Append(name, eCfgObject, ref).value.p = value;
    return value;
}

const char* YOXCoreCfg::GetCString(const char* name, int* ref, const char* altName,
                                   const char* def) {
    // A null default is treated as "".
    if (!def) def = "";
    if (!name) return def;
    int index = Resolve(name, ref, altName);
    if (index < 0) {
        SetCString(name, ref, def);
        // Returns the stored copy, not def itself, so the text stays valid while the entry is
        // unchanged.
        return m_entries.back()->text.c_str();
    }
    const YOXCfgEntry& e = *m_entries[index];
    return e.type == eCfgString ? e.text.c_str() : def;
}

const char* YOXCoreCfg::SetCString(const char* name, int* ref, const char* value) {
    if (!value) value = "";
    if (!name) return value;
    int index = Resolve(name, ref, nullptr);
    if (index >= 0) {
        YOXCfgEntry& e = *m_entries[index];
        // A non-string entry is left untouched.
        if (e.type != eCfgString) return "";
        // value may point into the entry or into the scratch string: copy it first.
        std::string incoming(value);
        // The replaced text moves into m_scratch, which the next replacing SetCString overwrites.
        m_scratch = std::move(e.text);
        e.text = std::move(incoming);
        return m_scratch.c_str();
    }
    Append(name, eCfgString, ref).text = value;
    // For a new entry the caller's own pointer comes back.
    return value;
}

void YOXCoreCfg::Clear() {
    // The entry pointers cached for slots die here, so both slot tables are reset below.
    m_entries.clear();
    if (m_refTable) m_refTable->fill(-1);
    if (m_slotEntries) m_slotEntries->fill(nullptr);
}

void YOXCoreCfg::LoadText(std::string_view text) {
    // Merges without clearing, so entries missing from the text keep their values.
    ParseCfgText(text, *this);
}

std::string YOXCoreCfg::SaveText() const {
    return FormatCfgText(*this);
}

bool YOXCoreCfg::save(const char* path) {
    if (!path || !*path) return false;
    // Entries that cannot be read back are left out of the text; see FormatCfgText.
    return yox::WriteFileReplacing(path, SaveText());
}

bool YOXCoreCfg::load(const char* path) {
    if (!path || !*path) return false;
    std::string text;
    // Without a file system the text is read with ReadDiskText instead.
    bool opened = m_fs ? yox::ReadResourceText(*m_fs, path, text) : yox::ReadDiskText(path, text);
    if (!opened) return false;
    LoadText(text);
    return true;
}
