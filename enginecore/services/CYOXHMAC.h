#pragma once
// CYOXHMAC: HMAC of one message with a key and a SHA-2 digest (OpenSSL EVP_MAC).
// Update computes the HMAC of its data and keeps the digest; a later Update replaces it.

#include <string>
#include <string_view>

// Digest kinds, as scripts name them.
enum YOXHMACDigest {
    eSHA224 = 0,
    eSHA384 = 1,
    eSHA256 = 2,
    eSHA512 = 3,
};

class CYOXHMAC {
public:
    CYOXHMAC(std::string_view key, int digest);

    // HMAC of data; false (and no digest) for an unknown digest kind or an OpenSSL failure.
    bool Update(std::string_view data);
    // The last digest as lowercase hex; "" before a successful Update.
    std::string HexDigest() const;
    // The raw bytes of the last digest.
    const std::string& Digest() const { return m_digest; }

    // OpenSSL's name of a digest kind, or null.
    static const char* DigestName(int digest);

private:
    std::string m_key;
    int m_nDigest;
    std::string m_digest;
};
