/*
 * Maps 32-bit handles to object pointers, with the slot index in the low 24 bits and the slot's
 * generation in the top 8. AllocRaw fills a freed slot from a ring of freed indices or appends a
 * new one. FreeRaw checks the generation, bumps it and queues the slot, so an old handle to a
 * reused slot no longer matches. Misuse of AllocRaw ends the process through YOXHandleFatal.
 */
#include "common/YOXHandle.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "common/YOXDebug.h"

namespace yox {

void YOXHandleFatal(const char* expr) {
    std::string text = "YOXHandle: assertion failed: ";
    text += expr;
    text += '\n';
    DebugOutput(text);
    std::abort();
}

void YOXHandleTableBase::AllocRaw(void* object, uint32_t& handle) {
    // The output handle must be 0 beforehand; passing a live handle aborts.
    if (handle != 0) YOXHandleFatal("IsNull()");

    uint32_t index;
    // Reuse starts only when at least two indices are free, so the most recently freed slot always
    // waits in the queue.
    if (m_nFreeSize >= 2) {
        // Reuse the oldest freed index; its generation was bumped when it was freed.
        index = PopFree();
    } else {
        index = m_nCount;
        if (index > m_nMaxIndex) YOXHandleFatal("index <= MAX_INDEX");
        if (index >= m_aObjects.size()) {
            m_aObjects.resize(m_aObjects.size() + kGrowStep, nullptr);
            m_aGenerations.resize(m_aGenerations.size() + kGrowStep, 0);
        }
        m_aGenerations[index] = 1;
        ++m_nCount;
    }
    m_aObjects[index] = object;
    // Example: index 5 with generation 3 gives 0x03000005.
    handle = index | (static_cast<uint32_t>(m_aGenerations[index]) << 24);
}

bool YOXHandleTableBase::FreeRaw(uint32_t& handle) {
    const uint32_t index = IndexOf(handle);
    if (handle == 0 || index >= m_nCount ||
        static_cast<uint32_t>(m_aGenerations[index]) != GenerationOf(handle))
        return false;
    // Generations cycle through 1 to 255 and skip 0. Example: 255 becomes 1.
    int32_t generation = (m_aGenerations[index] + 1) % 256;
    if (generation == 0) generation = 1;
    m_aGenerations[index] = generation;
    m_aObjects[index] = nullptr;
    PushFree(index);
    handle = 0;
    return true;
}

void YOXHandleTableBase::PushFree(uint32_t index) {
    if (m_nFreeSize == m_freeRing.size()) {
        // Full: unroll into a twice as long ring, oldest first.
        std::vector<uint32_t> grown(std::max<size_t>(16, 2 * m_freeRing.size()));
        for (size_t i = 0; i < m_nFreeSize; ++i)
            grown[i] = m_freeRing[(m_nFreeHead + i) % m_freeRing.size()];
        m_freeRing.swap(grown);
        m_nFreeHead = 0;
    }
    m_freeRing[(m_nFreeHead + m_nFreeSize) % m_freeRing.size()] = index;
    ++m_nFreeSize;
}

uint32_t YOXHandleTableBase::PopFree() {
    const uint32_t index = m_freeRing[m_nFreeHead];
    m_nFreeHead = (m_nFreeHead + 1) % m_freeRing.size();
    --m_nFreeSize;
    return index;
}

}  // namespace yox
