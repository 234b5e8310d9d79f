/*
 * Defines the single record that every CIEditHook value declaration becomes, and the base class
 * that produces it. CIEditHookBase implements each value slot and BeginGroup by filling a
 * YOXPropertyArgs and passing it to the protected Declare. A listener derives from it, implements
 * Declare, and also implements the structural slots (SetObject, PushGroup, PopGroup, Clear,
 * GetItemType), which stay pure here. Fields that a slot does not use keep the defaults below.
 */
#pragma once
// CIEditHookBase: turns every value declaration of CIEditHook into one uniform record, so
// a listener implements a single Declare instead of nineteen near-identical slots.

#include "property/CIEditHook.h"

// One declaration, whatever its slot.
struct YOXPropertyArgs {
    // The PT_ code chosen by the slot. EditCharBuffer and EditLabel share PT_TEXT and differ by
    // address and label.
    int type = PT_GROUP;
    void* address = nullptr;  // the value, the group's object, or the char buffer's address
    // Never null once filled by the base class: a null name is replaced by "".
    const char* name = "";
    int kind = 0;
    // Hint text for the editor; null is replaced by "", as for name.
    const char* options = "";
    PropertyChangeCallback callback = nullptr;
    void* userData = nullptr;
    // True for any non-zero fixed argument. A listener may then treat address as absolute rather
    // than as part of the described object.
    bool fixed = false;
    int count = 0;                // element count (arrays), capacity (buffer) or bit index
    // Set only by EditFloat and EditFloatArray; those turn a null format into "%f".
    const char* format = "%f";    // floats
    // Non-null only for EditLabel, which always sets it (null text becomes ""). Listeners test it
    // to tell a label from a char buffer.
    const char* label = nullptr;  // EditLabel's text
    // Set only by EditFunction; it holds the same pointer as address, kept const and typed.
    const YOXPropertyAccessor* accessor = nullptr;
    bool detached = false;  // groups
};

// Abstract: Declare and the structural slots inherited from CIEditHook remain to be written by
// each listener.
class CIEditHookBase : public CIEditHook {
public:
    void EditFunction(const YOXPropertyAccessor* accessor, const char* name, int kind,
                      const char* options, PropertyChangeCallback callback, void* userData,
                      int fixed) override;
    void EditFloatArray(float* values, const char* format, int count, const char* name, int kind,
                        const char* options, PropertyChangeCallback callback, void* userData,
                        int fixed) override;
    void EditIntArray(int32_t* values, int count, const char* name, int kind, const char* options,
                      PropertyChangeCallback callback, void* userData, int fixed) override;
    void EditBit(uint32_t* flags, int bit, const char* name, int kind, const char* options,
                 PropertyChangeCallback callback, void* userData, int fixed) override;
    void EditCharBuffer(char** buffer, int unused, int capacity, const char* name, int kind,
                        const char* options, PropertyChangeCallback callback, void* userData,
                        int fixed) override;
    void EditLabel(const char* text, const char* name, int kind, const char* options,
                   PropertyChangeCallback callback, void* userData, int fixed) override;
    void EditString(CYOXString* value, const char* name, int kind, const char* options,
                    PropertyChangeCallback callback, void* userData, int fixed) override;
    void EditSByte(int8_t* value, const char* name, int kind, const char* options,
                   PropertyChangeCallback callback, void* userData, int fixed) override;
    void EditUInt(uint32_t* value, const char* name, int kind, const char* options,
                  PropertyChangeCallback callback, void* userData, int fixed) override;
    void EditUShort(uint16_t* value, const char* name, int kind, const char* options,
                    PropertyChangeCallback callback, void* userData, int fixed) override;
    void EditShort(int16_t* value, const char* name, int kind, const char* options,
                   PropertyChangeCallback callback, void* userData, int fixed) override;
    void EditFloat(float* value, const char* format, const char* name, int kind,
                   const char* options, PropertyChangeCallback callback, void* userData,
                   int fixed) override;
    void EditUChar(uint8_t* value, const char* name, int kind, const char* options,
                   PropertyChangeCallback callback, void* userData, int fixed) override;
    void EditChar(int8_t* value, const char* name, int kind, const char* options,
                  PropertyChangeCallback callback, void* userData, int fixed) override;
    void EditDWord(uint32_t* value, const char* name, int kind, const char* options,
                   PropertyChangeCallback callback, void* userData, int fixed) override;
    void EditBool(bool* value, const char* name, int kind, const char* options,
                  PropertyChangeCallback callback, void* userData, int fixed) override;
    void EditBOOL(int32_t* value, const char* name, int kind, const char* options,
                  PropertyChangeCallback callback, void* userData, int fixed) override;
    void EditInt(int32_t* value, const char* name, int kind, const char* options,
                 PropertyChangeCallback callback, void* userData, int fixed) override;
    void BeginGroup(void* object, const char* name, int kind, const char* options,
                    PropertyChangeCallback callback, void* userData, int fixed,
                    int detached) override;

protected:
    // Every declaration above arrives here.
    virtual void Declare(const YOXPropertyArgs& args) = 0;

private:
    // Shared route for the scalar slots that need nothing beyond the common fields.
    void Value(int type, void* address, const char* name, int kind, const char* options,
               PropertyChangeCallback callback, void* userData, int fixed);
};
