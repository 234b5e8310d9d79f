#pragma once
// Stored forms of render objects for the widget, particle and container tests.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/CYOXMessage.h"
#include "render/CYOXRenderRegistry.h"
#include "render/IRender.h"
#include "render/test_bytes.h"

namespace yoxtest {

// The object's complete stored form.
inline std::vector<uint8_t> Stored(IRender& ro) {
    CYOXMessage msg;
    EXPECT_TRUE(ro.SerialObject(msg));
    return std::vector<uint8_t>(msg.GetBuffer(), msg.GetBuffer() + msg.GetSize());
}

// A new object of type loaded from record; null when it does not load.
inline std::unique_ptr<IRender> Load(const char* type, const Bytes& record) {
    CYOXMessage in;
    in.LoadBytes(record.data(), int(record.size()));
    std::unique_ptr<IRender> ro = CYOXRenderRegistry::Get().CreateForLoad(type);
    if (!ro || !ro->SerialObject(in)) return nullptr;
    return ro;
}

// The layout of an object that fills its window.
inline LayoutBytes Filling() {
    LayoutBytes l;
    l.sides[2] = 1;
    l.sides[3] = 1;
    return l;
}

}  // namespace yoxtest
