/*
 * Computes an HMAC in one pass with OpenSSL's EVP_MAC. Each Update fetches the HMAC algorithm,
 * selects the digest by name, keys it with the key stored at construction and keeps the raw
 * result, which HexDigest turns into hex.
 */
#include "services/CYOXHMAC.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <memory>

#include "services/YOXDigest.h"

namespace {

// One deleter type serves both OpenSSL object types through overloads.
struct MacDeleter {
    void operator()(EVP_MAC* mac) const { EVP_MAC_free(mac); }
    void operator()(EVP_MAC_CTX* ctx) const { EVP_MAC_CTX_free(ctx); }
};

}  // namespace

CYOXHMAC::CYOXHMAC(std::string_view key, int digest) : m_key(key), m_nDigest(digest) {}

const char* CYOXHMAC::DigestName(int digest) {
    switch (digest) {
        case eSHA224:
            return "SHA224";
        case eSHA384:
            return "SHA384";
        case eSHA256:
            return "SHA256";
        case eSHA512:
            return "SHA512";
        default:
            return nullptr;
    }
}

bool CYOXHMAC::Update(std::string_view data) {
    // The digest is cleared first, so any step that fails below leaves no digest from an earlier
    // call.
    m_digest.clear();
    const char* name = DigestName(m_nDigest);
    if (!name) return false;
    std::unique_ptr<EVP_MAC, MacDeleter> mac(EVP_MAC_fetch(nullptr, "HMAC", nullptr));
    if (!mac) return false;
    std::unique_ptr<EVP_MAC_CTX, MacDeleter> ctx(EVP_MAC_CTX_new(mac.get()));
    if (!ctx) return false;
    // The digest name is passed by pointer; a size of 0 lets OpenSSL take the string's own length.
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, const_cast<char*>(name), 0),
        OSSL_PARAM_construct_end()};
    // An empty key is a valid HMAC key; OpenSSL wants a non-null pointer for it.
    static const unsigned char kEmpty = 0;
    const auto* key =
        m_key.empty() ? &kEmpty : reinterpret_cast<const unsigned char*>(m_key.data());
    if (!EVP_MAC_init(ctx.get(), key, m_key.size(), params)) return false;
    if (!EVP_MAC_update(ctx.get(), reinterpret_cast<const unsigned char*>(data.data()),
                        data.size()))
        return false;
    // EVP_MAX_MD_SIZE fits each of these digests: SHA256 writes 32 bytes and SHA512 writes 64.
    unsigned char out[EVP_MAX_MD_SIZE];
    size_t length = 0;
    if (!EVP_MAC_final(ctx.get(), out, &length, sizeof out)) return false;
    m_digest.assign(reinterpret_cast<const char*>(out), length);
    return true;
}

std::string CYOXHMAC::HexDigest() const {
    return YOXHexLower(m_digest);
}
