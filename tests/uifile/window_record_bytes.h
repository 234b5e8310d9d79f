#pragma once
// A window record written by hand from the record table: every field with the value a new
// window has, changed by the test as needed.

#include <string>
#include <vector>

#include "render/test_bytes.h"

struct WindowRecordBytes {
    int version = 15;
    std::string name;
    std::string className;
    uint32_t status = 1;
    uint8_t state = 0, oldState = 255;
    uint16_t clip[4] = {0, 0, 0, 0};  // left, right, top, bottom
    uint32_t addData = 0xFFFFFFFFu;
    std::vector<std::pair<std::string, Bytes>> renders;  // type name, nested record body
    LayoutBytes layout = NewWindowLayout();
    int32_t extX = 0, extY = 0;
    bool childCount = true;       // false: no children field (IsNotSerialChild)
    std::vector<Bytes> children;  // each a whole record body
    int32_t extW = 0, extH = 0;
    std::vector<Bytes> obsolete;  // version 12 and lower
    int32_t hotAlign = 2, hotX = 0, hotY = 0, layer = 0, maxLayer = 0;
    int32_t screen[4] = {0, 0, 0, 0};
    uint8_t mask[4] = {255, 255, 255, 255};
    std::string addString;
    uint8_t subState = 255;

    static LayoutBytes NewWindowLayout() {
        LayoutBytes l;
        l.offsets[0] = 20;
        l.offsets[1] = 70;
        l.offsets[2] = 20;
        l.offsets[3] = 70;
        return l;
    }

    // The record (the bytes inside the window's nested message).
    Bytes Body() const {
        Bytes b;
        b.u8(static_cast<uint8_t>(version)).str(name).str(className).u32(status);
        b.u8(state).u8(oldState);
        for (uint16_t c : clip)
            b.u16(c);
        b.u32(addData).i32(static_cast<int32_t>(renders.size()));
        for (const auto& [type, body] : renders)
            b.str(type).nested(body);
        b.append(layout.Write(version)).i32(extX).i32(extY);
        if (childCount) {
            b.i32(static_cast<int32_t>(children.size()));
            for (const Bytes& c : children)
                b.nested(c);
        }
        b.i32(extW).i32(extH);
        if (version <= 12) {
            b.i32(static_cast<int32_t>(obsolete.size()));
            for (const Bytes& m : obsolete)
                b.nested(m);
        }
        b.i32(hotAlign).i32(hotX).i32(hotY).i32(layer).i32(maxLayer);
        for (int32_t s : screen)
            b.i32(s);
        for (uint8_t m : mask)
            b.u8(m);
        b.str(addString).u8(subState);
        return b;
    }
    // The record as one nested message (a ".ui" file).
    Bytes File() const {
        Bytes f;
        f.nested(Body());
        return f;
    }
};
