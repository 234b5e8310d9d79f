#pragma once
// CIEditHook: the interface through which windows and render objects describe their
// editable properties. The describing object calls it once per property, in a fixed order,
// nesting properties in groups (BeginGroup, PushGroup, ..., PopGroup); it never knows who
// listens. The editor builds its property tree from the calls (CEditHook), the engine a
// per-class attribute table (CYOXEditHook).
//
// Every value declaration ends with the same tail: name (unique among its siblings), kind
// (editor hint, YOXPropKind), options (hint text), change callback, its user data, and
// fixed (non-zero: the value lives at this address for every instance).

#include <cstdint>

#include "property/YOXPropertyTypes.h"

class CYOXString;

class CIEditHook {
public:
    // Slots in this order.
    virtual void EditFunction(const YOXPropertyAccessor* accessor, const char* name, int kind = 1,
                              const char* options = "", PropertyChangeCallback callback = nullptr,
                              void* userData = nullptr, int fixed = 0) = 0;
    virtual void EditFloatArray(float* values, const char* format, int count, const char* name,
                                int kind = 1, const char* options = "",
                                PropertyChangeCallback callback = nullptr, void* userData = nullptr,
                                int fixed = 0) = 0;
    virtual void EditIntArray(int32_t* values, int count, const char* name, int kind = 1,
                              const char* options = "", PropertyChangeCallback callback = nullptr,
                              void* userData = nullptr, int fixed = 0) = 0;
    virtual void EditBit(uint32_t* flags, int bit, const char* name, int kind = 1,
                         const char* options = "", PropertyChangeCallback callback = nullptr,
                         void* userData = nullptr, int fixed = 0) = 0;
    // buffer is the address of the buffer's address; unused is ignored.
    virtual void EditCharBuffer(char** buffer, int unused, int capacity, const char* name,
                                int kind = 1, const char* options = "",
                                PropertyChangeCallback callback = nullptr, void* userData = nullptr,
                                int fixed = 0) = 0;
    virtual void EditLabel(const char* text, const char* name, int kind = 0,
                           const char* options = "", PropertyChangeCallback callback = nullptr,
                           void* userData = nullptr, int fixed = 0) = 0;
    virtual void EditString(CYOXString* value, const char* name, int kind = 1,
                            const char* options = "", PropertyChangeCallback callback = nullptr,
                            void* userData = nullptr, int fixed = 0) = 0;
    virtual void EditSByte(int8_t* value, const char* name, int kind = 1, const char* options = "",
                           PropertyChangeCallback callback = nullptr, void* userData = nullptr,
                           int fixed = 0) = 0;
    virtual void EditUInt(uint32_t* value, const char* name, int kind = 1, const char* options = "",
                          PropertyChangeCallback callback = nullptr, void* userData = nullptr,
                          int fixed = 0) = 0;
    virtual void EditUShort(uint16_t* value, const char* name, int kind = 1,
                            const char* options = "", PropertyChangeCallback callback = nullptr,
                            void* userData = nullptr, int fixed = 0) = 0;
    virtual void EditShort(int16_t* value, const char* name, int kind = 1, const char* options = "",
                           PropertyChangeCallback callback = nullptr, void* userData = nullptr,
                           int fixed = 0) = 0;
    virtual void EditFloat(float* value, const char* format, const char* name, int kind = 1,
                           const char* options = "", PropertyChangeCallback callback = nullptr,
                           void* userData = nullptr, int fixed = 0) = 0;
    virtual void EditUChar(uint8_t* value, const char* name, int kind = 1, const char* options = "",
                           PropertyChangeCallback callback = nullptr, void* userData = nullptr,
                           int fixed = 0) = 0;
    virtual void EditChar(int8_t* value, const char* name, int kind = 1, const char* options = "",
                          PropertyChangeCallback callback = nullptr, void* userData = nullptr,
                          int fixed = 0) = 0;
    virtual void EditDWord(uint32_t* value, const char* name, int kind = 1,
                           const char* options = "", PropertyChangeCallback callback = nullptr,
                           void* userData = nullptr, int fixed = 0) = 0;
    virtual void EditBool(bool* value, const char* name, int kind = 1, const char* options = "",
                          PropertyChangeCallback callback = nullptr, void* userData = nullptr,
                          int fixed = 0) = 0;
    virtual void EditBOOL(int32_t* value, const char* name, int kind = 1, const char* options = "",
                          PropertyChangeCallback callback = nullptr, void* userData = nullptr,
                          int fixed = 0) = 0;
    virtual void EditInt(int32_t* value, const char* name, int kind = 1, const char* options = "",
                         PropertyChangeCallback callback = nullptr, void* userData = nullptr,
                         int fixed = 0) = 0;
    // A group; detached: its children are separate objects (they describe themselves).
    virtual void BeginGroup(void* object, const char* name, int kind = 0, const char* options = "",
                            PropertyChangeCallback callback = nullptr, void* userData = nullptr,
                            int fixed = 0, int detached = 0) = 0;
    // The object whose values the attribute table addresses.
    virtual void SetObject(void* object) = 0;
    // Later declarations become children of the last declared node.
    virtual void PushGroup() = 0;
    // Back to the parent saved by the matching PushGroup.
    virtual void PopGroup() = 0;
    virtual void Clear() = 0;
    // Type code of item index, PT_NONE when there is no such item.
    virtual int GetItemType(int index) = 0;

    virtual ~CIEditHook() = default;
};
