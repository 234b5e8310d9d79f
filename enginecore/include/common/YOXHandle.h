#pragma once
// YOXHandle: a table that hands out generation-checked handles for objects that may go
// away (windows, textures). A handle is index | (generation << 24): the index in the low
// 24 bits, the generation 1..255 in the high byte; 0 is never a valid handle. Freeing an
// index bumps its generation, so every handle given out before resolves to nothing.
//
// Freed indices wait in a FIFO list and are reused only while at least two of them wait,
// so a handle freed a moment ago is not handed out again at once. The list is a ring that
// only grows: once it is long enough, freeing and reusing indices allocates nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace yox {

// Untyped core of the table; YOXHandle<T> adds the object type.
class YOXHandleTableBase {
public:
    static constexpr uint32_t kMaxIndex = 0xFFFFFF;
    static constexpr int kGrowStep = 100;  // entries added when the arrays are full

    // maxIndex is the largest index the table may use (kMaxIndex unless a test wants a
    // smaller table).
    explicit YOXHandleTableBase(uint32_t maxIndex = kMaxIndex) : m_nMaxIndex(maxIndex) {}
    YOXHandleTableBase(const YOXHandleTableBase&) = delete;
    YOXHandleTableBase& operator=(const YOXHandleTableBase&) = delete;

    static uint32_t IndexOf(uint32_t handle) { return handle & 0xFFFFFF; }
    static uint32_t GenerationOf(uint32_t handle) { return handle >> 24; }

    // Stores object and writes its new handle into handle, which must be 0 ("IsNull()").
    void AllocRaw(void* object, uint32_t& handle);
    // Frees the entry of a valid handle and sets handle to 0; false for a stale handle.
    bool FreeRaw(uint32_t& handle);
    void* FromHandleRaw(uint32_t handle) const {
        const uint32_t index = handle & 0xFFFFFF;
        if (handle == 0 || index >= m_nCount) return nullptr;
        if (static_cast<uint32_t>(m_aGenerations[index]) != (handle >> 24)) return nullptr;
        return m_aObjects[index];
    }

    // Number of indices in use or freed (the high-water mark).
    uint32_t GetCount() const { return m_nCount; }
    // Length of the arrays (a multiple of kGrowStep).
    size_t GetCapacity() const { return m_aObjects.size(); }
    size_t GetFreeCount() const { return m_nFreeSize; }
    // Generation currently stored for an index (0 for an index never used).
    int32_t GetGeneration(uint32_t index) const {
        return index < m_nCount ? m_aGenerations[index] : 0;
    }
    // Object stored at an index, whatever its generation (null for free entries).
    void* GetAtRaw(uint32_t index) const { return index < m_nCount ? m_aObjects[index] : nullptr; }

private:
    void PushFree(uint32_t index);
    uint32_t PopFree();

    std::vector<void*> m_aObjects;
    std::vector<int32_t> m_aGenerations;
    // FIFO ring of freed indices: m_nFreeSize of them from m_nFreeHead on, oldest first.
    std::vector<uint32_t> m_freeRing;
    size_t m_nFreeHead = 0;
    size_t m_nFreeSize = 0;
    uint32_t m_nCount = 0;
    uint32_t m_nMaxIndex;
};

// Fatal assertion of the handle table: reports expr through the debug sink and aborts.
[[noreturn]] void YOXHandleFatal(const char* expr);

}  // namespace yox

template <class T>
class YOXHandle : public yox::YOXHandleTableBase {
public:
    using YOXHandleTableBase::YOXHandleTableBase;

    void Alloc(T* object, uint32_t& handle) { AllocRaw(object, handle); }
    bool Free(uint32_t& handle) { return FreeRaw(handle); }
    T* FromHandle(uint32_t handle) const { return static_cast<T*>(FromHandleRaw(handle)); }
    T* GetAt(uint32_t index) const { return static_cast<T*>(GetAtRaw(index)); }
};
