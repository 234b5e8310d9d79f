/*
 * Closes the open vertex run into a command, merging it into the last command when the state
 * matches and merging is allowed.
 */
#include "graphics/CYOXGLBatch.h"

void CYOXGLBatch::Close() {
    const int open = m_nCount - m_nClosed;
    if (open <= 0) return;
    YOXDrawCommand command = m_state;
    command.count = open;
    PushCommand(command);
}

void CYOXGLBatch::PushCommand(const YOXDrawCommand& command) {
    // The last command is extended only when its index is at or above the merge floor.
    if (static_cast<int>(m_commands.size()) > m_nMergeFloor && m_commands.back().SameState(command))
        m_commands.back().count += command.count;
    else
        m_commands.push_back(command);
    m_nClosed += command.count;
}

void CYOXGLBatch::Reset() {
    m_nCount = 0;
    m_nClosed = 0;
    m_nMergeFloor = 0;
    m_commands.clear();
}
