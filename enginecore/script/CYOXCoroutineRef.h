#pragma once
// CYOXCoroutineRef: a Lua coroutine that waits for asynchronous work, kept alive by a
// registry reference in its host's state until it is resumed or dropped. The reference
// names its host by serial number, so a coroutine whose host has gone away is never
// touched. Engine thread only (creation, resumption and release).

#include <cstdint>
#include <functional>
#include <string>

struct lua_State;

class CYOXCoroutineRef {
public:
    CYOXCoroutineRef() = default;
    // The coroutine at index of L (a host's main state or one of its coroutines); an
    // empty reference when the value is not a coroutine or L belongs to no host.
    static CYOXCoroutineRef FromStack(lua_State* L, int index);
    ~CYOXCoroutineRef() { Release(); }
    CYOXCoroutineRef(CYOXCoroutineRef&& other) noexcept;
    CYOXCoroutineRef& operator=(CYOXCoroutineRef&& other) noexcept;
    CYOXCoroutineRef(const CYOXCoroutineRef&) = delete;
    CYOXCoroutineRef& operator=(const CYOXCoroutineRef&) = delete;

    bool IsEmpty() const { return m_nRef < 0; }
    // The coroutine's state while its host lives, else null.
    lua_State* GetThread() const;
    // Whether it can be resumed now: yielded, or created and not yet started.
    bool IsSuspended() const;

    // Resumes a suspended coroutine with the values pushArgs pushes on its stack (it
    // returns their count). Values it returns or yields are dropped. On an error the
    // message is shown as "ERROR: %s" in a message box titled "LuaResume", recorded as
    // the host's last error (without stopping it), and the coroutine's stack emptied.
    // Returns false when it was not resumed or ended in an error.
    bool Resume(const std::function<int(lua_State* co)>& pushArgs);

    // Drops the registry reference (nothing when the host is gone).
    void Release();

private:
    uint64_t m_nHost = 0;
    lua_State* m_pThread = nullptr;
    int m_nRef = -1;
};
