#pragma once
// Arguments and result of CYOXScriptHost::CallFunction.
//
// An argument with a registry reference (ref != -1) is pushed from the registry;
// otherwise by kind: numbers as Lua numbers, strings as Lua strings (bytes, not copied
// until the push), booleans as Lua booleans, objects as tolua++ user data of typeName.
// A transient object lives only for the call: afterwards its userdata is emptied, so
// a script that kept it gets a Lua error instead of touching a freed object.

#include <cstddef>
#include <string>
#include <string_view>

struct CYOXCallArg {
    enum Kind : int { kInt = 0, kFloat = 1, kString = 2, kObject = 3, kBool = 4 };

    int kind = kInt;
    int ref = -1;
    double number = 0;  // kInt, kFloat, kBool
    const char* text = nullptr;
    size_t length = 0;  // kString
    void* object = nullptr;
    const char* typeName = nullptr;  // kObject
    bool transient = false;

    static CYOXCallArg Int(int value) { return Number(kInt, value); }
    static CYOXCallArg Float(double value) { return Number(kFloat, value); }
    static CYOXCallArg Bool(bool value) { return Number(kBool, value ? 1 : 0); }
    static CYOXCallArg String(std::string_view value) {
        CYOXCallArg a;
        a.kind = kString;
        a.text = value.data();
        a.length = value.size();
        return a;
    }
    static CYOXCallArg Object(void* object, const char* typeName, int ref = -1) {
        CYOXCallArg a;
        a.kind = kObject;
        a.object = object;
        a.typeName = typeName;
        a.ref = ref;
        return a;
    }
    static CYOXCallArg Transient(void* object, const char* typeName) {
        CYOXCallArg a = Object(object, typeName);
        a.transient = true;
        return a;
    }
    // Any value the registry holds (RefObject, RefString).
    static CYOXCallArg Ref(int ref) {
        CYOXCallArg a;
        a.kind = kObject;
        a.ref = ref;
        return a;
    }

private:
    static CYOXCallArg Number(int kind, double value) {
        CYOXCallArg a;
        a.kind = kind;
        a.number = value;
        return a;
    }
};

// The first value a called function returns. A boolean gives kInt 0 or 1, a number
// kInt truncated toward zero (fValue keeps it whole), a string kString (copied), user
// data kObject (the object of tolua++ user data, else the block or light pointer).
// Other values give kNone.
struct CYOXCallResult {
    enum Kind : int { kNone = -1, kInt = 0, kString = 2, kObject = 3 };

    int kind = kNone;
    int nValue = 0;
    double fValue = 0;
    std::string strValue;
    void* pValue = nullptr;
    std::string typeName;  // kObject from tolua++ user data: its class
};
