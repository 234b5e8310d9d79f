// YOXAPI_MD5, CYOXHMAC and the cipher YOXAPI_Encrypt / YOXAPI_Decrypt from scripts.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "script/bind_service_helpers.h"
#include "services/CYOXCipher.h"
#include "services/YOXCoreCfg.h"

namespace {

using svctest::ServiceFixture;

// Each byte becomes two lowercase hex digits, high half first: byte 0x3e gives "3e". The loop
// variable is unsigned char so bytes above 127 shift as 0..255 rather than as negative values.
std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

class ScriptCrypto : public ServiceFixture {
protected:
    // The bytes of a Lua expression's string value.
    std::string Bytes(const std::string& expression) {
        // Unlike Value, this reads the result with lua_tolstring and its length, so NUL and high
        // bytes in cipher text reach the std::string whole.
        lua_State* L = host->GetState();
        // The "return " prefix makes the expression the chunk's single result, which lua_pcall
        // keeps with nresults 1.
        const std::string code = "return " + expression;
        EXPECT_EQ(luaL_loadbuffer(L, code.data(), code.size(), "=bytes"), 0);
        // On a Lua error the message is popped so the stack is back at its depth before the call,
        // and "<error>" makes the comparison fail visibly.
        if (lua_pcall(L, 0, 1, 0) != 0) {
            ADD_FAILURE() << lua_tostring(L, -1);
            lua_pop(L, 1);
            return "<error>";
        }
        size_t n = 0;
        const char* s = lua_tolstring(L, -1, &n);
        // lua_tolstring also turns a number into its string form, so only values such as nil,
        // booleans or tables give "<not a string>".
        std::string out = s ? std::string(s, n) : "<not a string>";
        lua_pop(L, 1);
        return out;
    }
};

TEST_F(ScriptCrypto, MD5KnownAnswers) {
    EXPECT_EQ(Value("YOXAPI_MD5('abc')"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Value("YOXAPI_MD5('')"), "d41d8cd98f00b204e9800998ecf8427e");
    // Bytes after a NUL count.
    EXPECT_EQ(Value("YOXAPI_MD5('a\\0b')"), "70350f6027bce3713f6b76473084309b");
    // Try reports a missing or non-string argument as a failed run rather than a test failure, so
    // these two lines expect Lua errors.
    EXPECT_FALSE(Try("return YOXAPI_MD5()").ok);
    EXPECT_FALSE(Try("return YOXAPI_MD5({})").ok);
}

// RFC 4231 test cases 1, 2, 3 and 6.
TEST_F(ScriptCrypto, HMACKnownAnswers) {
    // Key and data are Lua expressions so binary keys can be built with string.rep and decimal
    // escapes; digest names one of the global digest constants.
    struct Case {
        const char* key;   // Lua expression
        const char* data;  // Lua expression
        const char* digest;
        const char* expected;
    };
    const Case cases[] = {
        {"string.rep('\\11', 20)", "'Hi There'", "eSHA224",
         "896fb1128abbdf196832107cd49df33f47b4b1169912ba4f53684b22"},
        {"string.rep('\\11', 20)", "'Hi There'", "eSHA256",
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"string.rep('\\11', 20)", "'Hi There'", "eSHA384",
         "afd03944d84895626b0825f4ab46907f15f9dadbe4101ec682aa034c7cebc59cfaea9ea9076ede7f4af1"
         "52e8b2fa9cb6"},
        {"string.rep('\\11', 20)", "'Hi There'", "eSHA512",
         "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cdedaa833b7d6b8a702038b"
         "274eaea3f4e4be9d914eeb61f1702e696c203a126854"},
        {"'Jefe'", "'what do ya want for nothing?'", "eSHA256",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {"'Jefe'", "'what do ya want for nothing?'", "eSHA512",
         "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea2505549758bf75c05a994a6d03"
         "4f65f8f0e6fdcaeab1a34d4a6b4b636e070a38bce737"},
        {"string.rep('\\170', 20)", "string.rep('\\221', 50)", "eSHA256",
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {"string.rep('\\170', 131)", "'Test Using Larger Than Block-Size Key - Hash Key First'",
         "eSHA256", "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    };
    for (const Case& c : cases) {
        // Several cases share a key, so the trace adds the digest to tell failures apart.
        SCOPED_TRACE(std::string(c.key) + " / " + c.digest);
        // The chunk passes #key and #data as explicit lengths, asserts that Update returns true,
        // and reads HexDigest before delete, because using the object after delete is an error.
        const std::string code = std::string("local key, data = ") + c.key + ", " + c.data +
                                 "\nlocal h = CYOXHMAC:new(key, #key, " + c.digest + ")" +
                                 "\nassert(h:Update(data, #data))" +
                                 "\nlocal a = h:HexDigest(); h:delete(); return a";
        const auto run = Try(code);
        ASSERT_TRUE(run.ok) << run.error;
        EXPECT_EQ(run.value, c.expected);
    }
}

TEST_F(ScriptCrypto, HMACConstantsLengthsAndErrors) {
    // Concatenating the constants in this order gives "0123", so eSHA224 is 0, eSHA384 is 1,
    // eSHA256 is 2 and eSHA512 is 3; the 9 used below is none of them.
    EXPECT_EQ(Value("eSHA224 .. eSHA384 .. eSHA256 .. eSHA512"), "0123");
    // A key length shorter than the string keys with the prefix only; new_local objects
    // are collected.
    EXPECT_EQ(Value("(function() local h = CYOXHMAC:new_local('JefeXYZ', 4, eSHA256); "
                    "h:Update('what do ya want for nothing?xx', 28); return h:HexDigest() end)()"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // Update keeps only the last message's digest; before it there is none.
    EXPECT_EQ(Value("(function() local h = CYOXHMAC:new_local('Jefe', 4, eSHA256); "
                    "local before = h:HexDigest(); h:Update('zzz'); "
                    "h:Update('what do ya want for nothing?'); return before .. '|' .. "
                    "h:HexDigest() end)()"),
              "|5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // Lengths beyond the string are Lua errors, not reads past its end.
    for (const char* code :
         {"CYOXHMAC:new_local('Jefe', 5, eSHA256)", "CYOXHMAC:new_local('Jefe', -2, eSHA256)",
          "CYOXHMAC:new_local('Jefe', 4, eSHA256):Update('abc', 4)",
          "CYOXHMAC:new_local(nil, 0, eSHA256)"}) {
        // Each snippet must end in a Lua error: a length past the string, a negative length or a
        // nil key.
        const auto run = Try(code);
        EXPECT_FALSE(run.ok) << code;
    }
    // An unknown digest kind fails cleanly.
    EXPECT_EQ(Value("(function() local h = CYOXHMAC:new_local('k', 1, 9); "
                    "return tostring(h:Update('x')) .. '|' .. h:HexDigest() end)()"),
              "false|");
    // Use after delete is an error.
    EXPECT_FALSE(Try("local h = CYOXHMAC:new('k', 1, eSHA256); h:delete(); h:Update('x')").ok);
}

// Blowfish-CBC, key length 10, vector "60718293". The reference ciphertext came from
//   printf 'Hello, YOXEngine!' | openssl enc -bf-cbc -provider legacy -provider default
//       -K 61626162616261626162616261626162 -iv 3630373138323933
// ("abab..." repeats every 2 bytes, so its 10- and 16-byte Blowfish key schedules agree).
TEST_F(ScriptCrypto, CipherKnownCiphertext) {
    // The cipher can be unavailable (see the last test), so the test stops here and prints the
    // reason rather than failing every comparison.
    ASSERT_TRUE(CYOXCipher::Shared().IsAvailable()) << CYOXCipher::Shared().GetError();
    // The key is kept as a Lua literal with its quotes so it can be spliced straight into the
    // expressions below.
    const std::string key = "'abababababababababababab'";
    // The 17-byte plain text comes out as 24 bytes (48 hex digits), padded up to the next multiple
    // of the 8-byte block.
    EXPECT_EQ(Hex(Bytes("YOXAPI_Encrypt('Hello, YOXEngine!', " + key + ")")),
              "3ecb7c16e1a517a47f5322116669fad6faddc3932356e58a");
    // Empty input still yields one full 8-byte block, since padding always adds at least one byte.
    EXPECT_EQ(Hex(Bytes("YOXAPI_Encrypt('', " + key + ")")), "592bfb93ecfe015e");
    EXPECT_EQ(
        Bytes("YOXAPI_Decrypt(YOXAPI_Encrypt('Hello, YOXEngine!', " + key + "), " + key + ")"),
        "Hello, YOXEngine!");
}

TEST_F(ScriptCrypto, CipherRoundTripsAcrossPieceSizes) {
    ASSERT_TRUE(CYOXCipher::Shared().IsAvailable()) << CYOXCipher::Shared().GetError();
    // The sizes sit on both sides of the 8-byte block and of 1024-byte multiples, so every way
    // input can be split into pieces is crossed.
    for (int n : {0, 1, 7, 8, 9, 1023, 1024, 1025, 2048, 5000}) {
        SCOPED_TRACE(n);
        // Byte i is (i * 7) % 256, which includes NUL and high bytes. The expected length is (n /
        // 8 + 1) * 8: n = 7 gives 8, n = 8 gives 16 and n = 0 gives 8, so block-aligned input
        // gains a whole block.
        const std::string code = "local s = {} for i = 1, " + std::to_string(n) +
                                 " do s[i] = string.char((i * 7) % 256) end s = table.concat(s)\n"
                                 "local e = YOXAPI_Encrypt(s, 'a key of twenty-four by')\n"
                                 "assert(#e == " +
                                 std::to_string((n / 8 + 1) * 8) +
                                 ", #e)\n"
                                 "return YOXAPI_Decrypt(e, 'a key of twenty-four by') == s";
        const auto run = Try(code);
        ASSERT_TRUE(run.ok) << run.error;
        EXPECT_EQ(run.value, "true");
    }
}

TEST_F(ScriptCrypto, CipherKeyMaterialAndVector) {
    ASSERT_TRUE(CYOXCipher::Shared().IsAvailable()) << CYOXCipher::Shared().GetError();
    // Only the first 10 key bytes take part.
    EXPECT_EQ(Value("YOXAPI_Encrypt('payload', '0123456789AAAA') == "
                    "YOXAPI_Encrypt('payload', '0123456789BBBBBBBBBBBBBBBBBBBBB')"),
              "true");
    // Changing only the tenth byte changes the output, so that byte is used while the bytes after
    // it, as the check above shows, are not.
    EXPECT_EQ(Value("YOXAPI_Encrypt('payload', '0123456789') == "
                    "YOXAPI_Encrypt('payload', '0123456780')"),
              "false");
    // A short key is padded with zero bytes.
    EXPECT_EQ(Value("YOXAPI_Encrypt('payload', 'k') == YOXAPI_Encrypt('payload', 'k\\0\\0\\0')"),
              "true");
    // A wrong key does not give the plain text back.
    EXPECT_NE(Value("YOXAPI_Decrypt(YOXAPI_Encrypt('payload!', 'right key'), 'wrong key')"),
              "payload!");
    // Damaged lengths do not decrypt.
    EXPECT_EQ(Value("YOXAPI_Decrypt('abc', 'k')"), "nil");
    // The vector comes from the configuration setting "CipherIV".
    const std::string before = Bytes("YOXAPI_Encrypt('payload', 'k')");
    // Every call reads the vector from this setting, so the next encryption differs from the one
    // before.
    context->GetCfg().SetCString("CipherIV", nullptr, "12345678");
    const std::string after = Bytes("YOXAPI_Encrypt('payload', 'k')");
    EXPECT_NE(before, after);
    // Decryption reads the same setting, so a round trip still works under the changed vector.
    EXPECT_EQ(Value("YOXAPI_Decrypt(YOXAPI_Encrypt('payload', 'k'), 'k')"), "payload");
    // Restoring the default gives exactly the earlier cipher text, which shows the setting is read
    // on each call and not held from the first one.
    context->GetCfg().SetCString("CipherIV", nullptr, CYOXCipher::kDefaultIV);
    EXPECT_EQ(Bytes("YOXAPI_Encrypt('payload', 'k')"), before);
    // A missing key argument is a Lua error.
    EXPECT_FALSE(Try("return YOXAPI_Encrypt('x')").ok);
}

// Without the legacy provider the cipher reports itself unavailable and fails cleanly.
TEST(ScriptCipher, MissingLegacyProviderFailsCleanly) {
    // Pointing the constructor at an empty module folder means the legacy provider cannot load.
    const std::filesystem::path empty =
        std::filesystem::temp_directory_path() / "yox_no_ossl_modules";
    std::filesystem::create_directories(empty);
    CYOXCipher cipher(empty.string());
    EXPECT_FALSE(cipher.IsAvailable());
    // The error text has to name the missing legacy provider.
    EXPECT_NE(cipher.GetError().find("legacy"), std::string::npos) << cipher.GetError();
    // When unavailable, Run returns an empty optional instead of output.
    EXPECT_FALSE(cipher.Run("abc", "key", CYOXCipher::kDefaultIV, true).has_value());
    std::filesystem::remove_all(empty);
}

}  // namespace
