#pragma once
// YOXCoreCfg: the engine's typed configuration store. One global store per engine
// context (CreateGlobal: defaults and the reference table), private stores for
// windows, render objects and scripts (plain construction).
//
// Type rules:
// - A getter on an entry of another type returns its default and leaves the entry
//   as it is.
// - A setter keeps the entry's type. Between int, uint, float and bool the value is
//   converted (float to int truncates and saturates, NaN gives 0; anything non-zero
//   is true). A number never goes into a string or object entry nor the reverse: such
//   a setter changes nothing and returns 0 / false / null / "".
// - A cached `ref` is used only when it is in range and names the same entry, so a
//   stale index (after Clear, or from another store) falls back to the lookup.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/IYOXCoreCfg.h"
#include "services/YOXCfgRef.h"

class IFileSystem;

struct YOXCfgEntry {
    std::string name;  // as written at its first use
    std::string text;  // eCfgString only
    union {
        int32_t i;
        uint32_t u;
        float f;
        bool b;
        void* p;  // eCfgObject: opaque, full-width pointer
    } value{};
    YOXCfgType type = eCfgInt;
    bool saveFlag = false;
};

class YOXCoreCfg final : public IYOXCoreCfg {
public:
    // fs is used by load(); without one, load() reads the path from disk directly.
    explicit YOXCoreCfg(IFileSystem* fs = nullptr);
    ~YOXCoreCfg() override;
    YOXCoreCfg(const YOXCoreCfg&) = delete;
    YOXCoreCfg& operator=(const YOXCoreCfg&) = delete;

    // A context's global store: nLongClickTime, nClickDownTime (uint 1000),
    // fScreenScale, fAutoScaleX, fAutoScaleY (float 1.0) and 39 reference slots at -1.
    static std::unique_ptr<YOXCoreCfg> CreateGlobal(IFileSystem* fs = nullptr);

    bool GetSaveFlag(int index) override;
    void SetSaveFlag(int index, bool flag) override;
    int Ref(const char* name, const char* altName = nullptr) override;
    void* GetObj(const char* name, int* ref = nullptr, const char* altName = nullptr,
                 void* def = nullptr) override;
    void* SetObj(const char* name, int* ref, void* value) override;
    float GetFloat(const char* name, int* ref = nullptr, const char* altName = nullptr,
                   float def = 0.0f) override;
    int GetInt(const char* name, int* ref = nullptr, const char* altName = nullptr,
               int def = 0) override;
    unsigned int GetUint(const char* name, int* ref = nullptr, const char* altName = nullptr,
                         unsigned int def = 0) override;
    unsigned int SetUint(const char* name, int* ref, unsigned int value) override;
    bool GetBool(const char* name, int* ref = nullptr, const char* altName = nullptr,
                 bool def = false) override;
    const char* GetCString(const char* name, int* ref = nullptr, const char* altName = nullptr,
                           const char* def = "") override;
    float SetFloat(const char* name, int* ref, float value) override;
    int SetInt(const char* name, int* ref, int value) override;
    bool SetBool(const char* name, int* ref, bool value) override;
    const char* SetCString(const char* name, int* ref, const char* value) override;
    void Clear() override;
    bool save(const char* path) override;
    bool load(const char* path) override;

    // Merges configuration text held in memory (see YOXCfgText.h).
    void LoadText(std::string_view text);
    // The configuration text that save() writes.
    std::string SaveText() const;

    void SetFileSystem(IFileSystem* fs) { m_fs = fs; }
    int Count() const { return static_cast<int>(m_entries.size()); }
    // The entry at index, or null.
    const YOXCfgEntry* EntryAt(int index) const;
    // A slot of the reference table; null for stores other than the global one.
    int* RefSlot(YOXCfgRef slot);
    // GetBool(name, RefSlot(slot)) for the slot's own key name, for flags read on every
    // attribute change: once the slot is resolved, the read skips the name comparison.
    bool GetSlotBool(YOXCfgRef slot, const char* name);
    bool IsGlobal() const { return m_refTable != nullptr; }

private:
    template <class T>
    T GetNumber(const char* name, int* ref, const char* altName, T def);
    template <class T>
    T SetNumber(const char* name, int* ref, T value);

    int Resolve(const char* name, int* ref, const char* altName);
    YOXCfgEntry& Append(const char* name, YOXCfgType type, int* ref);

    std::vector<std::unique_ptr<YOXCfgEntry>> m_entries;
    std::string m_scratch;  // previous text returned by SetCString
    std::unique_ptr<std::array<int, eRefCount>> m_refTable;
    // The entry each slot was last resolved to by GetSlotBool (entries stay put until Clear).
    std::unique_ptr<std::array<const YOXCfgEntry*, eRefCount>> m_slotEntries;
    IFileSystem* m_fs = nullptr;
};
