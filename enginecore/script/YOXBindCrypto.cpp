/*
 * Binds MD5 and the cipher for scripts. Both cipher directions share RunCipher, which first checks
 * the two byte arguments. If the cipher is available, RunCipher runs it with the IV read from the
 * context's store and pushes the output bytes, or nil on failure.
 */
#include "script/YOXBindCrypto.h"

#include <atomic>

#include "common/CYOXContext.h"
#include "script/YOXBindSupport.h"
#include "services/CYOXCipher.h"
#include "services/DebugTrace.h"
#include "services/YOXCoreCfg.h"
#include "services/YOXDigest.h"

namespace {

std::string CipherIV(lua_State* L) {
    CYOXContext* context = yox::BindContext(L);
    // The default IV is used when there is no context, and also when the store has no value for
    // the key.
    if (!context) return CYOXCipher::kDefaultIV;
    const char* iv =
        context->GetCfg().GetCString(kCipherIVKey, nullptr, nullptr, CYOXCipher::kDefaultIV);
    return iv ? iv : CYOXCipher::kDefaultIV;
}

int RunCipher(lua_State* L, int bytes, int key, bool encrypt) {
    const char* function = encrypt ? "YOXAPI_Encrypt" : "YOXAPI_Decrypt";
    // Arguments are checked before the cipher's availability, so a bad argument is an error even
    // when the cipher is unavailable.
    const std::string_view data = yox::CheckBytes(L, bytes, function);
    const std::string_view keyBytes = yox::CheckBytes(L, key, function);
    CYOXCipher& cipher = CYOXCipher::Shared();
    if (!cipher.IsAvailable()) {
        // Unavailability is traced once per process; later calls only return nil.
        static std::atomic<bool> reported{false};
        if (!reported.exchange(true)) DebugTrace("%s: %s", function, cipher.GetError().c_str());
        return yox::PushNil(L);
    }
    const std::optional<std::string> out = cipher.Run(data, keyBytes, CipherIV(L), encrypt);
    return out ? yox::PushBytes(L, *out) : yox::PushNil(L);
}

}  // namespace

int YOXBind_MD5(lua_State* L, int bytes) {
    return yox::PushBytes(L, YOXMD5Hex(yox::CheckBytes(L, bytes, "YOXAPI_MD5")));
}

int YOXBind_Encrypt(lua_State* L, int bytes, int key) {
    return RunCipher(L, bytes, key, true);
}

int YOXBind_Decrypt(lua_State* L, int bytes, int key) {
    return RunCipher(L, bytes, key, false);
}
