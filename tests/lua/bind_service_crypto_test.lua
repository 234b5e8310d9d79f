-- MD5, HMAC and the cipher from a script.

local function eq(got, want, what)
    if got ~= want then
        error(string.format("%s: expected %s, got %s", what, tostring(want), tostring(got)), 2)
    end
end

local function hex(s)
    return (string.gsub(s, ".", function(c) return string.format("%02x", string.byte(c)) end))
end

-- MD5.
eq(YOXAPI_MD5("abc"), "900150983cd24fb0d6963f7d28e17f72", "MD5 of abc")
eq(YOXAPI_MD5("a\0b"), "70350f6027bce3713f6b76473084309b", "MD5 with a NUL byte")

-- HMAC (RFC 4231, test cases 1 and 2).
local key = string.rep("\11", 20)
local h = CYOXHMAC:new(key, #key, eSHA256)
eq(h:Update("Hi There", 8), true, "HMAC Update")
eq(h:HexDigest(), "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7", "HMAC-SHA256 1")
h:delete()
local h2 = CYOXHMAC:new_local("Jefe", 4, eSHA512)
h2:Update("what do ya want for nothing?", 28)
eq(h2:HexDigest(), "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea2505549758bf75"
   .. "c05a994a6d034f65f8f0e6fdcaeab1a34d4a6b4b636e070a38bce737", "HMAC-SHA512 2")
eq(pcall(function() h2:Update("abc", 4) end), false, "HMAC length past the data")

-- Cipher: known ciphertext (openssl enc -bf-cbc, see the C++ test) and round trips.
local k = "abababababababababababab"
eq(hex(YOXAPI_Encrypt("Hello, YOXEngine!", k)), "3ecb7c16e1a517a47f5322116669fad6faddc3932356e58a",
   "ciphertext")
for _, n in ipairs({0, 1, 8, 1024, 1500}) do
    local plain = string.rep("x", n) .. "\0end"
    local sealed = YOXAPI_Encrypt(plain, "another key")
    eq(#sealed % 8, 0, "ciphertext length")
    eq(YOXAPI_Decrypt(sealed, "another key"), plain, "round trip of " .. n)
end
eq(YOXAPI_Decrypt("short", k), nil, "damaged ciphertext")

print("ok bind_service_crypto_test")
