#pragma once
// YOXVertexRecord: a recorded run of the OpenGL context's batch (vertices and the
// commands that cover them), replayed by DrawRecord.

#include <cstdint>
#include <vector>

#include "graphics/CYOXGLBatch.h"

struct YOXVertexRecord {
    std::vector<int16_t> positions;
    std::vector<float> texcoords;
    std::vector<float> colours;
    std::vector<YOXDrawCommand> commands;
    // While recording: where the record's part of the batch starts.
    bool recording = false;
    int startVertex = 0;
    int startCommand = 0;

    int GetVertexCount() const { return static_cast<int>(positions.size() / 3); }
    void Clear() {
        positions.clear();
        texcoords.clear();
        colours.clear();
        commands.clear();
    }
    // Appends the batch's vertices from startVertex and its commands from startCommand.
    void CopyFrom(const CYOXGLBatch& batch);
};
