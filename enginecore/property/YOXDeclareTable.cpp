/*
 * Replays a data table of property declarations as the matching calls on a property sink, so a
 * record described by data declares itself the same way a type described in code would. Each
 * entry's value address comes from YOXPropAddress applied to the record. Only entries flagged
 * bCallback receive the caller's callback and user data. Group entries (BeginGroup, PushGroup,
 * PopGroup) are issued in table order, so the table itself must nest them as the sink expects.
 */
#include "property/YOXDeclareTable.h"

#include <cstdint>

void YOXDeclareTable(CIEditHook* sink, std::span<const YOXPropertyDecl> decls, void* record,
                     PropertyChangeCallback callback, void* userData) {
    // A null sink ends the call before any entry is read.
    if (!sink) return;
    for (const YOXPropertyDecl& d : decls) {
        void* p = YOXPropAddress(record, d);
        // Entries without bCallback get null for both callback and user data, even when the caller
        // supplied them.
        PropertyChangeCallback cb = d.bCallback ? callback : nullptr;
        void* ud = d.bCallback ? userData : nullptr;
        switch (d.op) {
            case YOXPropOp::EditInt:
                sink->EditInt(static_cast<int32_t*>(p), d.name, d.kind, d.options, cb, ud);
                break;
            case YOXPropOp::EditUInt:
                sink->EditUInt(static_cast<uint32_t*>(p), d.name, d.kind, d.options, cb, ud);
                break;
            case YOXPropOp::EditDWord:
                sink->EditDWord(static_cast<uint32_t*>(p), d.name, d.kind, d.options, cb, ud);
                break;
            case YOXPropOp::EditShort:
                sink->EditShort(static_cast<int16_t*>(p), d.name, d.kind, d.options, cb, ud);
                break;
            case YOXPropOp::EditUShort:
                sink->EditUShort(static_cast<uint16_t*>(p), d.name, d.kind, d.options, cb, ud);
                break;
            case YOXPropOp::EditChar:
                sink->EditChar(static_cast<int8_t*>(p), d.name, d.kind, d.options, cb, ud);
                break;
            case YOXPropOp::EditSByte:
                sink->EditSByte(static_cast<int8_t*>(p), d.name, d.kind, d.options, cb, ud);
                break;
            case YOXPropOp::EditUChar:
                sink->EditUChar(static_cast<uint8_t*>(p), d.name, d.kind, d.options, cb, ud);
                break;
            case YOXPropOp::EditBool:
                sink->EditBool(static_cast<bool*>(p), d.name, d.kind, d.options, cb, ud);
                break;
            case YOXPropOp::EditBOOL:
                sink->EditBOOL(static_cast<int32_t*>(p), d.name, d.kind, d.options, cb, ud);
                break;
            case YOXPropOp::EditFloat:
                sink->EditFloat(static_cast<float*>(p), d.format, d.name, d.kind, d.options, cb,
                                ud);
                break;
            case YOXPropOp::BeginGroup:
                // bDetached becomes 1 or 0 in the last argument; CYOXEditHook records neither a
                // detached group nor anything declared inside it.
                sink->BeginGroup(p, d.name, d.kind, d.options, cb, ud, 0, d.bDetached ? 1 : 0);
                break;
            case YOXPropOp::PushGroup:
                sink->PushGroup();
                break;
            case YOXPropOp::PopGroup:
                sink->PopGroup();
                break;
        }
    }
}
