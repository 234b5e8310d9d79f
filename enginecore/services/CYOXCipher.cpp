/*
 * Wraps OpenSSL's Blowfish-CBC in a private library context. The constructor creates the context,
 * optionally points it at a module folder, loads the legacy provider and fetches the cipher. It
 * stops at the first failure and keeps the reason in m_strError. IsAvailable only checks the
 * fetched cipher, so a partly built object reports unavailable and Run returns null. Run builds a
 * fresh cipher context on each call, feeds the input in fixed-size pieces and appends the final
 * padded block.
 */
#include "services/CYOXCipher.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <algorithm>
#include <cstring>

// Owns the three OpenSSL handles. The destructor frees them in reverse order of creation, because
// the provider and the cipher were obtained from the context.
struct CYOXCipher::Impl {
    OSSL_LIB_CTX* libctx = nullptr;
    OSSL_PROVIDER* legacy = nullptr;
    EVP_CIPHER* cipher = nullptr;

    ~Impl() {
        EVP_CIPHER_free(cipher);
        if (legacy) OSSL_PROVIDER_unload(legacy);
        OSSL_LIB_CTX_free(libctx);
    }
};

namespace {

struct CipherCtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// Appends the oldest queued OpenSSL error to the caller's text, if there is one. It then clears
// the queue so that a later failure does not report a stale error.
std::string LastOpenSSLError(const char* what) {
    std::string text = what;
    if (unsigned long code = ERR_get_error()) {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof buffer);
        text += ": ";
        text += buffer;
    }
    ERR_clear_error();
    return text;
}

// The first n bytes of text, padded with zero bytes.
std::string Padded(std::string_view text, size_t n) {
    // Padded("abc", 8) gives "abc" followed by five zero bytes; a 30-byte text with n = 24 keeps
    // only its first 24 bytes.
    std::string out(n, '\0');
    std::memcpy(out.data(), text.data(), std::min(n, text.size()));
    return out;
}

}  // namespace

// Each failed step returns early and leaves the later handles null, so IsAvailable is false and
// GetError says which step failed.
CYOXCipher::CYOXCipher(const std::string& modulesDir) : m_pImpl(std::make_unique<Impl>()) {
    m_pImpl->libctx = OSSL_LIB_CTX_new();
    if (!m_pImpl->libctx) {
        m_strError = LastOpenSSLError("cannot create an OpenSSL library context");
        return;
    }
    // An empty modulesDir keeps OpenSSL's own search path for provider modules.
    if (!modulesDir.empty() &&
        !OSSL_PROVIDER_set_default_search_path(m_pImpl->libctx, modulesDir.c_str())) {
        m_strError = LastOpenSSLError("cannot set the OpenSSL module folder");
        return;
    }
    m_pImpl->legacy = OSSL_PROVIDER_load(m_pImpl->libctx, "legacy");
    if (!m_pImpl->legacy) {
        m_strError = LastOpenSSLError("the OpenSSL legacy provider is not available");
        return;
    }
    m_pImpl->cipher = EVP_CIPHER_fetch(m_pImpl->libctx, "BF-CBC", nullptr);
    if (!m_pImpl->cipher) {
        m_strError = LastOpenSSLError("Blowfish is not available");
        return;
    }
}

CYOXCipher::~CYOXCipher() = default;

bool CYOXCipher::IsAvailable() const {
    return m_pImpl->cipher != nullptr;
}

// A function-local static, so it is built once, on the first call, with the default (empty)
// modules folder.
CYOXCipher& CYOXCipher::Shared() {
    static CYOXCipher cipher;
    return cipher;
}

std::optional<std::string> CYOXCipher::Run(std::string_view bytes, std::string_view key,
                                           std::string_view iv, bool encrypt) const {
    if (!IsAvailable()) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    // Fixed-size copies mean the init call always has kKeyMaterial key bytes and kIVLength vector
    // bytes to read, even when key or iv is empty.
    const std::string keyBytes = Padded(key, kKeyMaterial);
    const std::string ivBytes = Padded(iv, kIVLength);
    const int enc = encrypt ? 1 : 0;
    // The cipher alone, then its key length, then key and vector.
    if (!EVP_CipherInit_ex2(ctx.get(), m_pImpl->cipher, nullptr, nullptr, enc, nullptr) ||
        !EVP_CIPHER_CTX_set_key_length(ctx.get(), kKeyLength) ||
        !EVP_CipherInit_ex2(ctx.get(), nullptr,
                            reinterpret_cast<const unsigned char*>(keyBytes.data()),
                            reinterpret_cast<const unsigned char*>(ivBytes.data()), enc, nullptr)) {
        ERR_clear_error();
        return std::nullopt;
    }
    std::string out;
    out.reserve(bytes.size() + kIVLength);
    // Leaves room for one whole piece plus one block, which is the most a single update or the
    // final call can emit.
    unsigned char piece[kPieceSize + kIVLength];
    // Encrypting 1030 bytes: the first piece emits 1024 bytes, the 6-byte piece is held back as an
    // incomplete block, and the final call emits one padded 8-byte block, 1032 bytes in all. Empty
    // input skips the loop.
    for (size_t at = 0; at < bytes.size(); at += kPieceSize) {
        const size_t n = std::min(kPieceSize, bytes.size() - at);
        int written = 0;
        if (!EVP_CipherUpdate(ctx.get(), piece, &written,
                              reinterpret_cast<const unsigned char*>(bytes.data() + at),
                              static_cast<int>(n))) {
            ERR_clear_error();
            return std::nullopt;
        }
        out.append(reinterpret_cast<const char*>(piece), written);
    }
    int written = 0;
    // When encrypting, this writes the padded last block. When decrypting, it checks and strips
    // the padding, and fails on a wrong key or damaged or truncated data.
    if (!EVP_CipherFinal_ex(ctx.get(), piece, &written)) {
        ERR_clear_error();
        return std::nullopt;
    }
    out.append(reinterpret_cast<const char*>(piece), written);
    return out;
}
