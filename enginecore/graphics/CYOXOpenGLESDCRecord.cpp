// Vertex records of the OpenGL context: a window that caches its drawing records the
// batch it appends once and replays it while it stays unchanged.
#include <algorithm>

#include "graphics/CYOXOpenGLESDC.h"
#include "graphics/YOXVertexRecord.h"

void YOXVertexRecord::CopyFrom(const CYOXGLBatch& batch) {
    const int from = startVertex, to = batch.GetCount();
    if (to > from) {
        positions.insert(positions.end(), batch.positions + from * 3, batch.positions + to * 3);
        texcoords.insert(texcoords.end(), batch.texcoords + from * 2, batch.texcoords + to * 2);
        colours.insert(colours.end(), batch.colours + from * 4, batch.colours + to * 4);
    }
    const auto& commands = batch.GetCommands();
    for (size_t i = static_cast<size_t>(startCommand); i < commands.size(); ++i) {
        // Consecutive pieces of one run (split by a batch execution) join again.
        if (!this->commands.empty() && this->commands.back().SameState(commands[i]) &&
            i == static_cast<size_t>(startCommand) && startVertex == 0)
            this->commands.back().count += commands[i].count;
        else
            this->commands.push_back(commands[i]);
    }
}

int CYOXOpenGLESDC::IsRecordValid(YOXRecordHandle handle) {
    return m_records.FromHandle(handle) ? 1 : 0;
}

YOXRecordHandle CYOXOpenGLESDC::CreateRecord() {
    auto record = std::make_unique<YOXVertexRecord>();
    YOXRecordHandle handle = 0;
    m_records.Alloc(record.get(), handle);
    const uint32_t index = handle & 0xFFFFFF;
    if (m_recordStore.size() <= index) m_recordStore.resize(index + 1);
    m_recordStore[index] = std::move(record);
    return handle;
}

void CYOXOpenGLESDC::DeleteRecord(YOXRecordHandle handle) {
    if (!m_records.FromHandle(handle)) return;
    std::erase(m_openRecords, handle);
    const uint32_t index = handle & 0xFFFFFF;
    m_records.Free(handle);
    m_recordStore[index].reset();
}

void CYOXOpenGLESDC::BeginRecord(YOXRecordHandle handle) {
    YOXVertexRecord* record = m_records.FromHandle(handle);
    if (!record) return;
    m_pBatch->Close();
    m_pBatch->BlockMerge();
    record->Clear();
    record->recording = true;
    record->startVertex = m_pBatch->GetCount();
    record->startCommand = static_cast<int>(m_pBatch->GetCommands().size());
    if (std::find(m_openRecords.begin(), m_openRecords.end(), handle) == m_openRecords.end())
        m_openRecords.push_back(handle);
}

void CYOXOpenGLESDC::EndRecord(YOXRecordHandle handle) {
    YOXVertexRecord* record = m_records.FromHandle(handle);
    if (!record || !record->recording) return;
    m_pBatch->Close();
    record->CopyFrom(*m_pBatch);
    record->recording = false;
    std::erase(m_openRecords, handle);
    // Commands after the record may not extend the record's last one.
    m_pBatch->BlockMerge();
}

// A batch execution while records are open: their part of the batch is saved now and
// they continue from the start of the emptied batch.
void CYOXOpenGLESDC::SaveOpenRecords() {
    for (YOXRecordHandle handle : m_openRecords) {
        YOXVertexRecord* record = m_records.FromHandle(handle);
        if (!record) continue;
        record->CopyFrom(*m_pBatch);
        record->startVertex = 0;
        record->startCommand = 0;
    }
}

void CYOXOpenGLESDC::DrawRecord(YOXRecordHandle handle) {
    YOXVertexRecord* record = m_records.FromHandle(handle);
    if (!record || record->recording) return;
    m_pBatch->Close();
    int first = 0;
    for (const YOXDrawCommand& command : record->commands) {
        // Triangles go in whole, lines in pairs.
        const int unit = command.kind == YOX_PRIM_LINES ? 2 : 3;
        int left = command.count;
        while (left > 0) {
            int room = CYOXGLBatch::kMaxVertices - m_pBatch->GetCount();
            if (room < unit) {
                Flush();
                room = CYOXGLBatch::kMaxVertices;
            }
            const int n = std::min(left, room / unit * unit);
            const int at = m_pBatch->Append(n);
            std::copy_n(&record->positions[first * 3], n * 3, &m_pBatch->positions[at * 3]);
            std::copy_n(&record->texcoords[first * 2], n * 2, &m_pBatch->texcoords[at * 2]);
            std::copy_n(&record->colours[first * 4], n * 4, &m_pBatch->colours[at * 4]);
            YOXDrawCommand piece = command;
            piece.count = n;
            m_pBatch->PushCommand(piece);
            first += n;
            left -= n;
        }
    }
    if (record->commands.empty()) return;
    // Drawing continues in the state of the last restored command.
    const YOXDrawCommand& last = record->commands.back();
    m_pBatch->SetState(last);
    m_nBlendMode = last.blend;
    if (last.kind == YOX_PRIM_LINES) m_nLineWidth = last.param;
}
