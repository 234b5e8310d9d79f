#include "property/CIEditHookBase.h"

void CIEditHookBase::Value(int type, void* address, const char* name, int kind, const char* options,
                           PropertyChangeCallback callback, void* userData, int fixed) {
    YOXPropertyArgs a;
    a.type = type;
    a.address = address;
    a.name = name ? name : "";
    a.kind = kind;
    a.options = options ? options : "";
    a.callback = callback;
    a.userData = userData;
    a.fixed = fixed != 0;
    Declare(a);
}

void CIEditHookBase::EditFunction(const YOXPropertyAccessor* accessor, const char* name, int kind,
                                  const char* options, PropertyChangeCallback callback,
                                  void* userData, int fixed) {
    YOXPropertyArgs a;
    a.type = PT_FUNCTION;
    a.address = const_cast<YOXPropertyAccessor*>(accessor);
    a.accessor = accessor;
    a.name = name ? name : "";
    a.kind = kind;
    a.options = options ? options : "";
    a.callback = callback;
    a.userData = userData;
    a.fixed = fixed != 0;
    Declare(a);
}

void CIEditHookBase::EditFloatArray(float* values, const char* format, int count, const char* name,
                                    int kind, const char* options, PropertyChangeCallback callback,
                                    void* userData, int fixed) {
    YOXPropertyArgs a;
    a.type = PT_FLOAT_ARRAY;
    a.address = values;
    a.format = format ? format : "%f";
    a.count = count > 0 ? count : 0;
    a.name = name ? name : "";
    a.kind = kind;
    a.options = options ? options : "";
    a.callback = callback;
    a.userData = userData;
    a.fixed = fixed != 0;
    Declare(a);
}

void CIEditHookBase::EditIntArray(int32_t* values, int count, const char* name, int kind,
                                  const char* options, PropertyChangeCallback callback,
                                  void* userData, int fixed) {
    YOXPropertyArgs a;
    a.type = PT_INT_ARRAY;
    a.address = values;
    a.count = count > 0 ? count : 0;
    a.name = name ? name : "";
    a.kind = kind;
    a.options = options ? options : "";
    a.callback = callback;
    a.userData = userData;
    a.fixed = fixed != 0;
    Declare(a);
}

void CIEditHookBase::EditBit(uint32_t* flags, int bit, const char* name, int kind,
                             const char* options, PropertyChangeCallback callback, void* userData,
                             int fixed) {
    YOXPropertyArgs a;
    a.type = PT_BIT;
    a.address = flags;
    a.count = bit & 31;
    a.name = name ? name : "";
    a.kind = kind;
    a.options = options ? options : "";
    a.callback = callback;
    a.userData = userData;
    a.fixed = fixed != 0;
    Declare(a);
}

void CIEditHookBase::EditCharBuffer(char** buffer, int /*unused*/, int capacity, const char* name,
                                    int kind, const char* options, PropertyChangeCallback callback,
                                    void* userData, int fixed) {
    YOXPropertyArgs a;
    a.type = PT_TEXT;
    a.address = buffer;
    a.count = capacity > 0 ? capacity : 0;
    a.name = name ? name : "";
    a.kind = kind;
    a.options = options ? options : "";
    a.callback = callback;
    a.userData = userData;
    a.fixed = fixed != 0;
    Declare(a);
}

void CIEditHookBase::EditLabel(const char* text, const char* name, int kind, const char* options,
                               PropertyChangeCallback callback, void* userData, int fixed) {
    YOXPropertyArgs a;
    a.type = PT_TEXT;
    a.label = text ? text : "";
    a.name = name ? name : "";
    a.kind = kind;
    a.options = options ? options : "";
    a.callback = callback;
    a.userData = userData;
    a.fixed = fixed != 0;
    Declare(a);
}

void CIEditHookBase::EditString(CYOXString* value, const char* name, int kind, const char* options,
                                PropertyChangeCallback callback, void* userData, int fixed) {
    Value(PT_STRING, value, name, kind, options, callback, userData, fixed);
}

void CIEditHookBase::EditSByte(int8_t* value, const char* name, int kind, const char* options,
                               PropertyChangeCallback callback, void* userData, int fixed) {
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
    YOXPropertyArgs a;
    a.type = PT_FLOAT;
    a.address = value;
    a.format = format ? format : "%f";
    a.name = name ? name : "";
    a.kind = kind;
    a.options = options ? options : "";
    a.callback = callback;
    a.userData = userData;
    a.fixed = fixed != 0;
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
    Value(PT_DWORD, value, name, kind, options, callback, userData, fixed);
}

void CIEditHookBase::EditBool(bool* value, const char* name, int kind, const char* options,
                              PropertyChangeCallback callback, void* userData, int fixed) {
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
    YOXPropertyArgs a;
    a.type = PT_GROUP;
    a.address = object;
    a.name = name ? name : "";
    a.kind = kind;
    a.options = options ? options : "";
    a.callback = callback;
    a.userData = userData;
    a.fixed = fixed != 0;
    a.detached = detached != 0;
    Declare(a);
}
