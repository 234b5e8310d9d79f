/*
 * Builds a per-class attribute table from CIEditHook declarations, then reads and writes values
 * through it for any instance. BeginDeclare binds the object being described. Each Declare appends
 * an item with a colon-joined path, its type and its address as an offset from that object, while
 * PushGroup and PopGroup move the current parent. GetAddress later rebases an item's offset onto
 * another instance, or returns the declared address for fixed items. GetText, SetText, SetNumber
 * and GetInteger convert between stored values and text or integers, and a store runs the item's
 * change callback.
 */
#include "property/CYOXEditHook.h"

#include <cstring>

#include "common/CYOXString.h"
#include "property/YOXPropertyText.h"

namespace {

// Pointers become integers here, so offsets between any two addresses can be stored and added back
// later.
intptr_t Addr(const void* p) {
    return static_cast<intptr_t>(reinterpret_cast<uintptr_t>(p));
}

void* Ptr(intptr_t a) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(a));
}

// "true", "uitrue" and "1" mean set; anything else clear.
bool IsTrueText(const char* text) {
    // The match is exact and case-sensitive: "True" or "yes" clears the value.
    return std::strcmp(text, "true") == 0 || std::strcmp(text, "uitrue") == 0 ||
           std::strcmp(text, "1") == 0;
}

// The integer types that have a text form here (the editor-only ones have none).
bool HasIntegerText(int type) {
    return yox::IsIntegerType(type) && type != PT_DWORD && type != PT_SBYTE;
}

}  // namespace

void CYOXEditHook::BeginDeclare(void* object) {
    // Offsets of the coming declarations are measured from object until EndDeclare.
    m_pDescribed = object;
    m_nParent = -1;
    m_nLast = -1;
    m_parentStack.clear();
    m_lastStack.clear();
    m_bSkip = false;
    m_nSkipDepth = 0;
}

void CYOXEditHook::EndDeclare() {
    m_pDescribed = nullptr;
    m_parentStack.clear();
    m_lastStack.clear();
    m_bSkip = false;
}

void CYOXEditHook::Declare(const YOXPropertyArgs& a) {
    if (m_bSkip) return;
    // A detached group and everything it encloses stay out of the table. The group's own PushGroup
    // raises the skip depth to 1, and the matching PopGroup brings it back to 0 and ends the skip.
    if (a.type == PT_GROUP && a.detached) {
        m_bSkip = true;
        m_nSkipDepth = 0;
        return;
    }
    // Declarations outside Build are addressed against the bound object.
    void* described = m_pDescribed ? m_pDescribed : m_pObject;
    YOXAttributeItem item;
    item.parent = m_nParent;
    // Reading m_items[m_nParent] stays valid because m_nParent is always an index of an item
    // appended earlier, or -1.
    const YOXAttributeItem* parent = m_nParent >= 0 ? &m_items[m_nParent] : nullptr;
    // Children get "parent:name", so a Size inside a Font group is found as "Font:Size".
    item.path = parent ? parent->path + ":" + a.name : std::string(a.name);
    item.declared = a.address;
    item.hasAddress = a.address != nullptr;
    // Measured from the parent's declared address, or from the described object at the top level.
    // For example, a group at object+16 with a child at object+24 gives the child an offset of 8.
    item.offset = Addr(a.address) - (parent ? Addr(parent->declared) : Addr(described));
    // The offset GetAddress adds to any instance: a value at 0x1000+0x18 on the described object
    // resolves to 0x2018 on an instance at 0x2000.
    item.fromObject = Addr(a.address) - Addr(described);
    item.type = a.type;
    item.count = a.count;
    item.hasUserData = a.userData != nullptr;
    // Computed even when userData is null; hasUserData decides whether Changed uses it.
    item.userDataOffset = Addr(a.userData) - Addr(described);
    item.fixed = a.fixed;
    if (a.type == PT_FLOAT || a.type == PT_FLOAT_ARRAY) item.format = a.format;
    item.callback = a.callback;
    // A label has no value in the table.
    if (a.type == PT_TEXT && a.label) item.hasAddress = false;
    const int index = static_cast<int>(m_items.size());
    // emplace keeps an existing key, so a later declaration with the same path still gets an index
    // but GetIndex never returns it.
    m_paths.emplace(item.path, index);  // the first item of a path is the one found
    m_items.push_back(std::move(item));
    m_nLast = index;
}

void CYOXEditHook::PushGroup() {
    if (m_bSkip) {
        ++m_nSkipDepth;
        return;
    }
    // Saving m_nLast as well lets PopGroup make the group itself the last node again, so a second
    // PushGroup nests under the same group.
    m_parentStack.push_back(m_nParent);
    m_lastStack.push_back(m_nLast);
    // With nothing declared yet, m_nLast is -1 and the children become top-level items.
    m_nParent = m_nLast;
}

void CYOXEditHook::PopGroup() {
    if (m_bSkip) {
        // The depth is tested with <= so a PopGroup with no PushGroup after the detached group
        // also ends the skip.
        if (--m_nSkipDepth <= 0) m_bSkip = false;
        return;
    }
    if (m_parentStack.empty()) return;  // unbalanced: ignore
    m_nParent = m_parentStack.back();
    m_nLast = m_lastStack.back();
    m_parentStack.pop_back();
    m_lastStack.pop_back();
}

int CYOXEditHook::GetItemType(int index) {
    const YOXAttributeItem* item = GetItem(index);
    return item ? item->type : PT_NONE;
}

const YOXAttributeItem* CYOXEditHook::GetItem(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return &m_items[static_cast<size_t>(index)];
}

const char* CYOXEditHook::GetPath(int index) const {
    const YOXAttributeItem* item = GetItem(index);
    return item ? item->path.c_str() : "";
}

int CYOXEditHook::GetIndex(std::string_view path) const {
    // A temporary std::string is built for each lookup; -1 means the path was never declared.
    auto it = m_paths.find(std::string(path));
    return it == m_paths.end() ? -1 : it->second;
}

void* CYOXEditHook::GetAddress(void* object, int index) const {
    const YOXAttributeItem* item = GetItem(index);
    if (!item || !item->hasAddress) return nullptr;
    // Fixed items ignore object and always resolve to the address given at declaration.
    if (item->fixed) return item->declared;
    if (!object) return nullptr;
    return Ptr(Addr(object) + item->fromObject);
}

const char* CYOXEditHook::GetText(void* object, int index) {
    const YOXAttributeItem* item = GetItem(index);
    void* p = GetAddress(object, index);
    std::string text;
    // A missing item, a label or a null object gives "".
    if (item && p) {
        switch (item->type) {
            case PT_INT:
            case PT_CHAR:
            case PT_SHORT:
            case PT_UCHAR:
            case PT_USHORT:
            case PT_UINT:
                // All six types go through one 64-bit load, so negative values print with their
                // sign, for example -3 as "-3".
                text = std::to_string(yox::LoadInteger(item->type, p));
                break;
            case PT_FLOAT: {
                float v;
                std::memcpy(&v, p, sizeof v);
                text = yox::FormatFloat(item->format.c_str(), v);
                break;
            }
            case PT_BOOL:
                // PT_BOOL reads a single byte; any non-zero byte counts as true.
                text = *static_cast<const uint8_t*>(p) ? "true" : "false";
                break;
            case PT_BOOL32: {
                int32_t v;
                std::memcpy(&v, p, sizeof v);
                text = v ? "true" : "false";
                break;
            }
            case PT_BIT: {
                uint32_t v;
                std::memcpy(&v, p, sizeof v);
                // count holds the bit index, 0..31: with bit 5 and a value of 0x20, this reads
                // "true".
                text = (v >> item->count) & 1u ? "true" : "false";
                break;
            }
            case PT_STRING:
                text = static_cast<const CYOXString*>(p)->str();
                break;
            case PT_INT_ARRAY:
                text = yox::FormatIntArray(static_cast<const int32_t*>(p), item->count);
                break;
            case PT_FLOAT_ARRAY:
                text = yox::FormatFloatArray(static_cast<const float*>(p), item->count,
                                             item->format.c_str());
                break;
            case PT_FUNCTION:
                // The address is the accessor itself; the getter runs on object only when both are
                // present.
                if (auto* acc = static_cast<const YOXPropertyAccessor*>(p); acc->get && object)
                    text = acc->get(object);
                break;
            default:  // groups, editor-only values and texts have no text here
                break;
        }
    }
    // The returned pointer points into m_strScratch and stays valid only until the next GetText on
    // this hook.
    m_strScratch = std::move(text);
    return m_strScratch.c_str();
}

bool CYOXEditHook::SetText(void* object, int index, const char* text) {
    const YOXAttributeItem* item = GetItem(index);
    void* p = GetAddress(object, index);
    if (!item || !p || !text) return false;
    // Empty text is refused for every type except strings, so a string can be cleared but a number
    // cannot be set from "".
    if (!*text && item->type != PT_STRING) return false;
    switch (item->type) {
        case PT_INT:
        case PT_CHAR:
        case PT_SHORT:
        case PT_UCHAR: {
            int64_t v = 0;
            // Signed types are parsed as signed and unsigned ones as unsigned; StoreInteger then
            // writes the value at the item's width.
            if (!yox::ParseSigned(text, v)) return false;
            yox::StoreInteger(item->type, p, v);
            break;
        }
        case PT_USHORT:
        case PT_UINT: {
            uint64_t v = 0;
            if (!yox::ParseUnsigned(text, v)) return false;
            yox::StoreInteger(item->type, p, static_cast<int64_t>(v));
            break;
        }
        case PT_FLOAT: {
            double v = 0;
            if (!yox::ParseFloat(text, v)) return false;
            const float f = static_cast<float>(v);
            std::memcpy(p, &f, sizeof f);
            break;
        }
        case PT_STRING:
            *static_cast<CYOXString*>(p) = text;
            break;
        case PT_BOOL:
            *static_cast<uint8_t*>(p) = IsTrueText(text) ? 1 : 0;
            break;
        case PT_BOOL32: {
            const int32_t v = IsTrueText(text) ? 1 : 0;
            std::memcpy(p, &v, sizeof v);
            break;
        }
        case PT_BIT: {
            uint32_t v;
            std::memcpy(&v, p, sizeof v);
            // Only the one bit changes; the other 31 bits of the word are written back as they
            // were read.
            const uint32_t mask = 1u << item->count;
            v = IsTrueText(text) ? (v | mask) : (v & ~mask);
            std::memcpy(p, &v, sizeof v);
            break;
        }
        case PT_INT_ARRAY:
            // Arrays are parsed into at most count elements at p.
            yox::ParseIntArray(text, static_cast<int32_t*>(p), item->count);
            break;
        case PT_FLOAT_ARRAY:
            yox::ParseFloatArray(text, static_cast<float*>(p), item->count);
            break;
        case PT_FUNCTION:
            // The setter is the whole story: no callback.
            if (auto* acc = static_cast<const YOXPropertyAccessor*>(p); acc->set && object)
                acc->set(object, text);
            // Returns true even when there is no setter or no object, without running Changed.
            return true;
        default:
            return false;
    }
    Changed(*item, object);
    return true;
}

void CYOXEditHook::Changed(const YOXAttributeItem& item, void* object) {
    if (!item.callback) return;
    // userData is rebased onto object the same way values are, by its offset from the described
    // object.
    void* userData = item.hasUserData ? Ptr(Addr(object) + item.userDataOffset) : nullptr;
    // Copy what the callback needs: it may run code that grows this table.
    const PropertyChangeCallback callback = item.callback;
    const std::string path = item.path;
    // The callback gets the path; the two trailing arguments are always null here.
    callback(userData, path.c_str(), nullptr, nullptr);
}

CYOXEditHook::NumberResult CYOXEditHook::SetNumber(void* object, int index,
                                                   const YOXAttrNumber& number) {
    const YOXAttributeItem* item = GetItem(index);
    void* p = GetAddress(object, index);
    // eNumberNeedsText tells the caller to retry through SetText; eNumberRejected means there is
    // no value to store at all.
    if (!item || !p) return eNumberRejected;
    int64_t i = 0;
    double d = 0;
    // PT_DWORD and PT_SBYTE fail this test and fall through to eNumberNeedsText.
    if (HasIntegerText(item->type)) {
        // The text of an integer in range reads back as that integer, by strtoll and
        // strtoull alike (a negative one wraps the same way through either).
        if (!number.ToInteger(i)) return eNumberNeedsText;
        yox::StoreInteger(item->type, p, i);
    } else if (item->type == PT_FLOAT) {
        if (!number.ToDouble(d)) return eNumberNeedsText;
        const float f = static_cast<float>(d);
        std::memcpy(p, &f, sizeof f);
    } else if (item->type == PT_FUNCTION) {
        auto* acc = static_cast<const YOXPropertyAccessor*>(p);
        if (!acc->setInteger || !number.ToInteger(i)) return eNumberNeedsText;
        if (object) acc->setInteger(object, i);
        return eNumberStored;  // as for the text: no callback
    } else {
        return eNumberNeedsText;
    }
    Changed(*item, object);
    return eNumberStored;
}

bool CYOXEditHook::GetInteger(void* object, int index, int64_t& out) const {
    const YOXAttributeItem* item = GetItem(index);
    void* p = GetAddress(object, index);
    if (!item || !p) return false;
    // Only types with an integer text form load directly; floats, bools and strings return false.
    if (HasIntegerText(item->type)) {
        out = yox::LoadInteger(item->type, p);
        return true;
    }
    auto* acc = static_cast<const YOXPropertyAccessor*>(p);
    // p is used as an accessor only once the type is confirmed as PT_FUNCTION; a getter also needs
    // a non-null object.
    if (item->type != PT_FUNCTION || !acc->getInteger || !object) return false;
    out = acc->getInteger(object);
    return true;
}

std::string CYOXEditHook::GetPathList() const {
    std::string text;
    // Paths come in declaration order, each followed by "\r\n"; an empty table gives "".
    for (const YOXAttributeItem& item : m_items) {
        text += item.path;
        text += "\r\n";
    }
    return text;
}
