/*
 * Turns each CIEditHook slot into one YOXPropertyArgs record and hands it to Declare. Args fills
 * the fields that every slot shares. Each slot then sets its own extras (format, count, label,
 * accessor, detached) before the single Declare call. The plain scalar slots differ only in their
 * type code, so they all go through Value. Declare is called exactly once per slot call, in the
 * order the describing object makes the calls.
 */
#include "property/CIEditHookBase.h"

namespace {

// The fields every declaration fills the same way.
YOXPropertyArgs Args(int type, void* address, const char* name, int kind, const char* options,
                     PropertyChangeCallback callback, void* userData, int fixed) {
    // Starts from the struct's defaults, so the extra fields (count, format, label, accessor,
    // detached) stay at their defaults unless the calling slot sets them.
    YOXPropertyArgs a;
    a.type = type;
    a.address = address;
    // A null name or options becomes "", so a listener never receives a null string for either
    // field.
    a.name = name ? name : "";
    a.kind = kind;
    a.options = options ? options : "";
    a.callback = callback;
    a.userData = userData;
    // Any non-zero fixed becomes true; for example, both 1 and -1 give true.
    a.fixed = fixed != 0;
    return a;
}

}  // namespace

// The scalar slots need nothing beyond the shared fields, so they differ only in the type code
// they pass here.
void CIEditHookBase::Value(int type, void* address, const char* name, int kind, const char* options,
                           PropertyChangeCallback callback, void* userData, int fixed) {
    Declare(Args(type, address, name, kind, options, callback, userData, fixed));
}

void CIEditHookBase::EditFunction(const YOXPropertyAccessor* accessor, const char* name, int kind,
                                  const char* options, PropertyChangeCallback callback,
                                  void* userData, int fixed) {
    // The accessor itself is the value's address; const is cast away only to fit the void* field.
    // It is also kept typed in a.accessor for listeners that want it without a cast.
    YOXPropertyArgs a = Args(PT_FUNCTION, const_cast<YOXPropertyAccessor*>(accessor), name, kind,
                             options, callback, userData, fixed);
    a.accessor = accessor;
    Declare(a);
}

void CIEditHookBase::EditFloatArray(float* values, const char* format, int count, const char* name,
                                    int kind, const char* options, PropertyChangeCallback callback,
                                    void* userData, int fixed) {
    YOXPropertyArgs a =
        Args(PT_FLOAT_ARRAY, values, name, kind, options, callback, userData, fixed);
    // A null format falls back to "%f", which is also the struct's default.
    a.format = format ? format : "%f";
    // A negative count is stored as 0, so a listener never sees a negative element count.
    a.count = count > 0 ? count : 0;
    Declare(a);
}

void CIEditHookBase::EditIntArray(int32_t* values, int count, const char* name, int kind,
                                  const char* options, PropertyChangeCallback callback,
                                  void* userData, int fixed) {
    YOXPropertyArgs a = Args(PT_INT_ARRAY, values, name, kind, options, callback, userData, fixed);
    a.count = count > 0 ? count : 0;
    Declare(a);
}

void CIEditHookBase::EditBit(uint32_t* flags, int bit, const char* name, int kind,
                             const char* options, PropertyChangeCallback callback, void* userData,
                             int fixed) {
    YOXPropertyArgs a = Args(PT_BIT, flags, name, kind, options, callback, userData, fixed);
    // The bit index travels in count, taken modulo 32 by the mask, so 33 is stored as bit 1 and
    // the index always fits a uint32_t shift.
    a.count = bit & 31;
    Declare(a);
}

void CIEditHookBase::EditCharBuffer(char** buffer, int /*unused*/, int capacity, const char* name,
                                    int kind, const char* options, PropertyChangeCallback callback,
                                    void* userData, int fixed) {
    // The address is that of the char* (a char**), not of the characters; the capacity goes in
    // count, and the unused argument is dropped.
    YOXPropertyArgs a = Args(PT_TEXT, buffer, name, kind, options, callback, userData, fixed);
    a.count = capacity > 0 ? capacity : 0;
    Declare(a);
}

void CIEditHookBase::EditLabel(const char* text, const char* name, int kind, const char* options,
                               PropertyChangeCallback callback, void* userData, int fixed) {
    // A label shares PT_TEXT with a char buffer. It is told apart by its null address and its
    // non-null label.
    YOXPropertyArgs a = Args(PT_TEXT, nullptr, name, kind, options, callback, userData, fixed);
    // A null text becomes "", so label is non-null for every EditLabel declaration; that is the
    // test listeners use.
    a.label = text ? text : "";
    Declare(a);
}

void CIEditHookBase::EditString(CYOXString* value, const char* name, int kind, const char* options,
                                PropertyChangeCallback callback, void* userData, int fixed) {
    // The CYOXString object itself is the address; its contents are not read here.
    Value(PT_STRING, value, name, kind, options, callback, userData, fixed);
}

void CIEditHookBase::EditSByte(int8_t* value, const char* name, int kind, const char* options,
                               PropertyChangeCallback callback, void* userData, int fixed) {
    // EditSByte and EditChar both take int8_t but declare different type codes (PT_SBYTE and
    // PT_CHAR), so a listener can treat them differently.
    Value(PT_SBYTE, value, name, kind, options, callback, userData, fixed);
}

void CIEditHookBase::EditUInt(uint32_t* value, const char* name, int kind, const char* options,
                              PropertyChangeCallback callback, void* userData, int fixed) {
    Value(PT_UINT, value, name, kind, options, callback, userData, fixed);
}

void CIEditHookBase::EditUShort(uint16_t* value, const char* name, int kind, const char* options,
                                PropertyChangeCallback callback, void* userData, int fixed) {
    Value(PT_USHORT, value, name, kind, options, callback, userData, fixed);
}

void CIEditHookBase::EditShort(int16_t* value, const char* name, int kind, const char* options,
                               PropertyChangeCallback callback, void* userData, int fixed) {
    Value(PT_SHORT, value, name, kind, options, callback, userData, fixed);
}

void CIEditHookBase::EditFloat(float* value, const char* format, const char* name, int kind,
                               const char* options, PropertyChangeCallback callback, void* userData,
                               int fixed) {
    YOXPropertyArgs a = Args(PT_FLOAT, value, name, kind, options, callback, userData, fixed);
    a.format = format ? format : "%f";
    Declare(a);
}

void CIEditHookBase::EditUChar(uint8_t* value, const char* name, int kind, const char* options,
                               PropertyChangeCallback callback, void* userData, int fixed) {
    Value(PT_UCHAR, value, name, kind, options, callback, userData, fixed);
}

void CIEditHookBase::EditChar(int8_t* value, const char* name, int kind, const char* options,
                              PropertyChangeCallback callback, void* userData, int fixed) {
    Value(PT_CHAR, value, name, kind, options, callback, userData, fixed);
}

void CIEditHookBase::EditDWord(uint32_t* value, const char* name, int kind, const char* options,
                               PropertyChangeCallback callback, void* userData, int fixed) {
    // Declares the same uint32_t storage as EditUInt, but under its own code PT_DWORD.
    Value(PT_DWORD, value, name, kind, options, callback, userData, fixed);
}

void CIEditHookBase::EditBool(bool* value, const char* name, int kind, const char* options,
                              PropertyChangeCallback callback, void* userData, int fixed) {
    // A one-byte bool goes out as PT_BOOL, while EditBOOL's 32-bit integer flag goes out as
    // PT_BOOL32.
    Value(PT_BOOL, value, name, kind, options, callback, userData, fixed);
}

void CIEditHookBase::EditBOOL(int32_t* value, const char* name, int kind, const char* options,
                              PropertyChangeCallback callback, void* userData, int fixed) {
    Value(PT_BOOL32, value, name, kind, options, callback, userData, fixed);
}

void CIEditHookBase::EditInt(int32_t* value, const char* name, int kind, const char* options,
                             PropertyChangeCallback callback, void* userData, int fixed) {
    Value(PT_INT, value, name, kind, options, callback, userData, fixed);
}

void CIEditHookBase::BeginGroup(void* object, const char* name, int kind, const char* options,
                                PropertyChangeCallback callback, void* userData, int fixed,
                                int detached) {
    // The group's object is its address, so listeners can measure the children's addresses from
    // it.
    YOXPropertyArgs a = Args(PT_GROUP, object, name, kind, options, callback, userData, fixed);
    // Any non-zero detached becomes true, as fixed does in Args.
    a.detached = detached != 0;
    Declare(a);
}
