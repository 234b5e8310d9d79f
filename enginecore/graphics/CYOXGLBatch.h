#pragma once
// CYOXGLBatch: the vertex arrays and command list of the OpenGL drawing context. Drawing
// appends vertices; a run of vertices drawn with the same state (primitive kind, blend
// mode, texture, line width and clip for lines) becomes one draw command when the state changes or
// the batch is executed. Plain CPU data, so it can be inspected without OpenGL.

#include <cstdint>
#include <vector>

#include "common/YOXRect.h"

// Primitive kinds of draw commands.
enum YOXPrimKind : uint8_t {
    YOX_PRIM_NONE = 0,
    YOX_PRIM_TEXTURED = 1,  // textured triangles
    YOX_PRIM_LINES = 2,
    YOX_PRIM_TRIANGLES = 3,  // untextured triangles
};

struct YOXDrawCommand {
    uint8_t kind = YOX_PRIM_NONE;
    uint8_t blend = 0;
    int32_t count = 0;     // vertices
    uint32_t texture = 0;  // OpenGL texture name (textured triangles)
    int32_t param = 0;     // line width (lines)
    // Lines: the clip area they were drawn in. Wide lines reach across their length beyond
    // what the CPU can cut, so their command is executed with this area as scissor.
    YOXRect clip{};

    bool SameState(const YOXDrawCommand& o) const {
        return kind == o.kind && blend == o.blend && texture == o.texture && param == o.param &&
               clip == o.clip;
    }
};

class CYOXGLBatch {
public:
    static constexpr int kCapacity = 2048;
    // A primitive goes in only while the batch then holds at most this many vertices.
    static constexpr int kMaxVertices = kCapacity - 1;

    // Vertex arrays: positions (x, y, z as int16), texture coordinates (u, v), colours
    // (red, green, blue, alpha as 0..1).
    int16_t positions[kCapacity * 3];
    float texcoords[kCapacity * 2];
    float colours[kCapacity * 4];

    int GetCount() const { return m_nCount; }
    int GetOpenCount() const { return m_nCount - m_nClosed; }
    const std::vector<YOXDrawCommand>& GetCommands() const { return m_commands; }
    bool Fits(int vertices) const { return m_nCount + vertices <= kMaxVertices; }

    // Makes state the state of the open run, closing the run first when it differs.
    void SetState(const YOXDrawCommand& state) {
        if (state.SameState(m_state)) return;
        Close();
        m_state = state;
    }
    const YOXDrawCommand& GetState() const { return m_state; }
    // Records the open run as a command (merged into the last command when that has the
    // same state and merging is allowed there).
    void Close();
    // Commands before this index are never extended (a record starts there).
    void BlockMerge() { m_nMergeFloor = static_cast<int>(m_commands.size()); }

    // Index of the next vertex; the caller fills positions/texcoords/colours there.
    int Append(int vertices) {
        const int at = m_nCount;
        m_nCount += vertices;
        return at;
    }
    void PushCommand(const YOXDrawCommand& command);

    // Empties the arrays and the command list (the open state stays).
    void Reset();

private:
    int m_nCount = 0;
    int m_nClosed = 0;  // vertices covered by commands
    int m_nMergeFloor = 0;
    YOXDrawCommand m_state;
    std::vector<YOXDrawCommand> m_commands;
};
