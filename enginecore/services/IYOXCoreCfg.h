#pragma once
// IYOXCoreCfg: a typed name-to-value store (int, float, string, object, bool, uint).
// Names compare without regard to ASCII case. Getters take (name, ref, altName,
// default), setters (name, ref, value). `ref` optionally caches the entry's index:
// pass a pointer to an int holding -1 and every later call skips the lookup.

#include <cstdint>

enum YOXCfgType : uint8_t {
    eCfgInt = 0,
    eCfgFloat = 1,
    eCfgString = 2,
    eCfgObject = 3,
    eCfgBool = 4,
    eCfgUint = 5,
};

class IYOXCoreCfg {
public:
    // Per-entry mark for the store's users; false for an index out of range.
    virtual bool GetSaveFlag(int index) = 0;
    virtual void SetSaveFlag(int index, bool flag) = 0;
    // Index of the entry called `name` (or `altName`), or -1.
    virtual int Ref(const char* name, const char* altName = nullptr) = 0;

    // Getters never fail: a missing entry is created with the default, which is
    // returned; an entry of another type is left untouched and the default returned.
    // Setters return the previous value, or `value` when the entry is new. A setter
    // never changes an entry's type (see YOXCoreCfg.h for conversions).
    virtual void* GetObj(const char* name, int* ref = nullptr, const char* altName = nullptr,
                         void* def = nullptr) = 0;
    virtual void* SetObj(const char* name, int* ref, void* value) = 0;
    virtual float GetFloat(const char* name, int* ref = nullptr, const char* altName = nullptr,
                           float def = 0.0f) = 0;
    virtual int GetInt(const char* name, int* ref = nullptr, const char* altName = nullptr,
                       int def = 0) = 0;
    virtual unsigned int GetUint(const char* name, int* ref = nullptr,
                                 const char* altName = nullptr, unsigned int def = 0) = 0;
    virtual unsigned int SetUint(const char* name, int* ref, unsigned int value) = 0;
    virtual bool GetBool(const char* name, int* ref = nullptr, const char* altName = nullptr,
                         bool def = false) = 0;
    // The stored text, owned by the store (valid until the entry changes or Clear).
    virtual const char* GetCString(const char* name, int* ref = nullptr,
                                   const char* altName = nullptr, const char* def = "") = 0;
    virtual float SetFloat(const char* name, int* ref, float value) = 0;
    virtual int SetInt(const char* name, int* ref, int value) = 0;
    virtual bool SetBool(const char* name, int* ref, bool value) = 0;
    // Returns the previous text (a copy valid until the next SetCString), "" when the
    // entry held no text, or `value` itself when the entry is new.
    virtual const char* SetCString(const char* name, int* ref, const char* value) = 0;

    virtual ~IYOXCoreCfg() = default;

    // Removes every entry.
    virtual void Clear() = 0;
    // Writes the store as configuration text (temporary file, then rename).
    // Returns false when the file could not be written.
    virtual bool save(const char* path) = 0;
    // Merges a configuration text file into the store; false when it cannot be opened.
    virtual bool load(const char* path) = 0;
};
