/*
 * Describes property declaration ops by name, type code and value size, and turns a flat
 * declaration table into colon-separated paths. PushGroup and PopGroup carry no value; they nest
 * the following entries under the last declared entry and return to the enclosing level.
 */
#include "window/YOXPropertyDecl.h"

#include <utility>

const char* YOXPropOpName(YOXPropOp op) {
    switch (op) {
        case YOXPropOp::EditInt:
            return "EditInt";
        case YOXPropOp::EditUInt:
            return "EditUInt";
        case YOXPropOp::EditDWord:
            return "EditDWord";
        case YOXPropOp::EditShort:
            return "EditShort";
        case YOXPropOp::EditUShort:
            return "EditUShort";
        case YOXPropOp::EditChar:
            return "EditChar";
        case YOXPropOp::EditSByte:
            return "EditSByte";
        case YOXPropOp::EditUChar:
            return "EditUChar";
        case YOXPropOp::EditBool:
            return "EditBool";
        case YOXPropOp::EditBOOL:
            return "EditBOOL";
        case YOXPropOp::EditFloat:
            return "EditFloat";
        case YOXPropOp::BeginGroup:
            return "BeginGroup";
        case YOXPropOp::PushGroup:
            return "PushGroup";
        case YOXPropOp::PopGroup:
            return "PopGroup";
    }
    // Values outside the enumeration give an empty name.
    return "";
}

int YOXPropTypeCode(YOXPropOp op) {
    switch (op) {
        case YOXPropOp::EditInt:
            return 1;
        case YOXPropOp::EditFloat:
            return 2;
        case YOXPropOp::EditBool:
            return 3;
        case YOXPropOp::EditBOOL:
            return 4;
        case YOXPropOp::EditChar:
            return 6;
        case YOXPropOp::EditShort:
            return 7;
        case YOXPropOp::EditUChar:
            return 8;
        case YOXPropOp::EditUShort:
            return 9;
        case YOXPropOp::EditUInt:
            return 10;
        case YOXPropOp::EditDWord:
            return 13;
        case YOXPropOp::EditSByte:
            return 16;
        case YOXPropOp::BeginGroup:
            // BeginGroup has code 0; the group markers and any value outside the enumeration give
            // -1.
            return 0;
        case YOXPropOp::PushGroup:
        case YOXPropOp::PopGroup:
            return -1;
    }
    return -1;
}

size_t YOXPropValueSize(YOXPropOp op) {
    switch (op) {
        case YOXPropOp::EditInt:
        case YOXPropOp::EditUInt:
        case YOXPropOp::EditDWord:
        case YOXPropOp::EditBOOL:
        case YOXPropOp::EditFloat:
            return 4;
        case YOXPropOp::EditShort:
        case YOXPropOp::EditUShort:
            return 2;
        case YOXPropOp::EditChar:
        case YOXPropOp::EditSByte:
        case YOXPropOp::EditUChar:
        // EditBool takes one byte while EditBOOL takes four.
        case YOXPropOp::EditBool:
            return 1;
        case YOXPropOp::BeginGroup:
        case YOXPropOp::PushGroup:
        case YOXPropOp::PopGroup:
            return 0;
    }
    return 0;
}

// Example with root "W": A, PushGroup, B, PopGroup, C gives "W:A" at depth 0, "W:A:B" at depth 1
// and "W:C" at depth 0; with an empty root the first is just "A". Each result points at its
// declaration inside decls.
bool YOXResolvePropertyPaths(std::span<const YOXPropertyDecl> decls, std::string_view root,
                             std::vector<YOXPropertyPath>& out) {
    // parents.back() is the path new entries hang under; the root is the bottom.
    std::vector<std::string> parents{std::string(root)};
    // Entries already in out from earlier calls are never used as a group parent.
    bool hasLast = false;  // out[lastIndex] is the last entry declared by this table
    size_t lastIndex = 0;
    for (const YOXPropertyDecl& d : decls) {
        if (d.op == YOXPropOp::PushGroup) {
            // A PushGroup before any entry of this table has nothing to nest under.
            if (!hasLast) return false;
            parents.push_back(out[lastIndex].path);
            continue;
        }
        if (d.op == YOXPropOp::PopGroup) {
            // Popping the root is refused.
            if (parents.size() <= 1) return false;
            parents.pop_back();
            continue;
        }
        const std::string& parent = parents.back();
        YOXPropertyPath p;
        p.decl = &d;
        p.path = parent.empty() ? std::string(d.name) : parent + ":" + d.name;
        p.depth = static_cast<int>(parents.size()) - 1;
        out.push_back(std::move(p));
        lastIndex = out.size() - 1;
        hasLast = true;
    }
    // Groups left open also fail; on any failure the entries added so far stay in out.
    return parents.size() == 1;
}
