#pragma once
// CYOXGLBatch: the vertex arrays and command list of the OpenGL drawing context. Drawing
// appends vertices; a run of vertices drawn with the same state (primitive kind, blend
// mode, texture, line width and clip for lines) becomes one draw command when the state changes or
// the batch is executed. Plain CPU data, so it can be inspected without OpenGL.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// Primitive kinds of draw commands.
enum YOXPrimKind : uint8_t {
    YOX_PRIM_NONE = 0,
    YOX_PRIM_TEXTURED = 1,  // textured triangles
    YOX_PRIM_LINES = 2,
    YOX_PRIM_TRIANGLES = 3,  // untextured triangles
};

// A clip area in vertex coordinates (int16, like the positions).
struct YOXLineClip {
    int16_t left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const YOXLineClip&) const = default;
};

// Kept to 16 bytes: a batch records a command for every state change it meets.
struct YOXDrawCommand {
    uint8_t kind = YOX_PRIM_NONE;
    uint8_t blend = 0;
    uint16_t param = 0;  // line width (lines)
    int32_t count = 0;   // vertices
    union {
        // Lines: the clip area they were drawn in. Wide lines reach across their length
        // beyond what the CPU can cut, so their command is executed with it as scissor.
        YOXLineClip clip{};
        uint32_t texture;  // textured triangles: the OpenGL texture name
    };

    // Equal kind, blend mode, line width and texture or clip. The texture or clip is
    // compared as the union's eight bytes: the four a texture name leaves are zero from
    // the initialisation (commands are only ever made from a fresh or copied state).
    bool SameState(const YOXDrawCommand& o) const {
        uint64_t a, b;
        std::memcpy(&a, reinterpret_cast<const char*>(this) + kUnionOffset, 8);
        std::memcpy(&b, reinterpret_cast<const char*>(&o) + kUnionOffset, 8);
        return kind == o.kind && blend == o.blend && param == o.param && a == b;
    }
    static constexpr size_t kUnionOffset = 8;
};
static_assert(sizeof(YOXDrawCommand) == 16);
static_assert(offsetof(YOXDrawCommand, texture) == YOXDrawCommand::kUnionOffset);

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
