#pragma once
// Digest and cipher functions of scripts (script/bind/YOXSvcCrypto.pkg).
//
// YOXAPI_Encrypt / YOXAPI_Decrypt(bytes, key) use CYOXCipher with the initialisation
// vector held in the global store under kCipherIVKey (default "60718293"); they return
// nil when the cipher is unavailable (no OpenSSL legacy provider) or the bytes do not
// decrypt.

struct lua_State;

constexpr const char* kCipherIVKey = "CipherIV";

// YOXAPI_MD5(bytes): 32 lowercase hex digits.
int YOXBind_MD5(lua_State* L, int bytes);
int YOXBind_Encrypt(lua_State* L, int bytes, int key);
int YOXBind_Decrypt(lua_State* L, int bytes, int key);
