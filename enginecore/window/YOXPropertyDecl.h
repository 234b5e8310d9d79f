#pragma once
// YOXPropertyDecl: one editable-property declaration recorded as data. A record's
// table lists, in order, the calls its DeclareProperties makes: value declarations,
// groups, and the PushGroup/PopGroup entries that nest them. Values are reached by
// their byte offset inside the described record, so one table serves every instance.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Declaring operations, named as the property protocol names them.
enum class YOXPropOp : uint8_t {
    EditInt,     // int32
    EditUInt,    // uint32
    EditDWord,   // uint32, editor only
    EditShort,   // int16
    EditUShort,  // uint16
    EditChar,    // int8
    EditSByte,   // int8, editor only
    EditUChar,   // uint8
    EditBool,    // one-byte boolean
    EditBOOL,    // four-byte boolean
    EditFloat,   // float with a printf format
    BeginGroup,  // a group whose object lies at the offset
    PushGroup,   // later entries nest under the last declared one
    PopGroup,    // back to the parent saved by the matching PushGroup
};

struct YOXPropertyDecl {
    YOXPropOp op = YOXPropOp::EditInt;
    const char* name = "";
    int kind = 0;               // editor hint (property pane kind)
    const char* options = "";   // hint text, grammar by kind
    size_t offset = 0;          // value (or group object) inside the record
    bool bCallback = true;      // the caller's change callback is passed along
    bool bDetached = false;     // groups: children are separate objects
    const char* format = "%f";  // EditFloat only
};

// Operation name as text ("EditInt", "BeginGroup", ...).
const char* YOXPropOpName(YOXPropOp op);
// Type code of the protocol's type table (0 for groups); -1 for push/pop.
int YOXPropTypeCode(YOXPropOp op);
// Bytes of the value in memory; 0 for groups and push/pop.
size_t YOXPropValueSize(YOXPropOp op);

constexpr YOXPropertyDecl YOXPropValue(YOXPropOp op, const char* name, int kind,
                                       const char* options, size_t offset, bool callback = true) {
    return {op, name, kind, options, offset, callback, false, "%f"};
}
constexpr YOXPropertyDecl YOXPropGroup(const char* name, int kind, const char* options,
                                       size_t offset, bool callback = true, bool detached = false) {
    return {YOXPropOp::BeginGroup, name, kind, options, offset, callback, detached, ""};
}
constexpr YOXPropertyDecl YOXPropPush() {
    return {YOXPropOp::PushGroup, "", 0, "", 0, false};
}
constexpr YOXPropertyDecl YOXPropPop() {
    return {YOXPropOp::PopGroup, "", 0, "", 0, false};
}

// Address of an entry's value (or group object) in a record.
inline void* YOXPropAddress(void* record, const YOXPropertyDecl& d) {
    return static_cast<unsigned char*>(record) + d.offset;
}
// Typed access to a value; null when T's size does not match the operation's value.
template <class T>
T* YOXPropField(void* record, const YOXPropertyDecl& d) {
    if (sizeof(T) != YOXPropValueSize(d.op)) return nullptr;
    return static_cast<T*>(YOXPropAddress(record, d));
}

// One declared entry (value or group) with its item path.
struct YOXPropertyPath {
    const YOXPropertyDecl* decl = nullptr;
    std::string path;  // "parent:name", the bare name at top level
    int depth = 0;     // number of open groups around the entry
};

// Walks a table, expanding push/pop into item paths under root ("" for none).
// Returns false when the nesting is unbalanced (a pop without push, a push before any
// entry, or groups left open); the entries resolved so far are kept in out.
bool YOXResolvePropertyPaths(std::span<const YOXPropertyDecl> decls, std::string_view root,
                             std::vector<YOXPropertyPath>& out);
