#pragma once
// CYOXCipher: the symmetric cipher behind the scripts' YOXAPI_Encrypt/YOXAPI_Decrypt:
// Blowfish in CBC mode with PKCS#7 padding, a 10-byte key taken from the first bytes of
// the key text, and an 8-byte initialisation vector. Blowfish lives in OpenSSL's legacy
// provider, which is loaded into a library context of this object's own (the process's
// default context is left alone); without it the cipher is unavailable and every call
// fails cleanly.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class CYOXCipher {
public:
    static constexpr int kKeyLength = 10;    // key-length parameter of the cipher
    static constexpr int kKeyMaterial = 24;  // bytes of key material handed over
    static constexpr int kIVLength = 8;      // Blowfish block size
    static constexpr size_t kPieceSize = 1024;
    static constexpr const char* kDefaultIV = "60718293";

    // modulesDir: where OpenSSL finds its provider modules (empty: OpenSSL's default).
    explicit CYOXCipher(const std::string& modulesDir = {});
    ~CYOXCipher();
    CYOXCipher(const CYOXCipher&) = delete;
    CYOXCipher& operator=(const CYOXCipher&) = delete;

    // The process-wide cipher, set up on first use.
    static CYOXCipher& Shared();

    bool IsAvailable() const;
    // Why the cipher is unavailable.
    const std::string& GetError() const { return m_strError; }

    // Encrypts or decrypts bytes in pieces of at most 1024 bytes. key: its first 24 bytes
    // are the key material (a shorter key is padded with zero bytes); iv: its first 8
    // bytes (padded likewise). Null when the cipher is unavailable or the input does not
    // decrypt (wrong key, damaged or truncated data).
    std::optional<std::string> Run(std::string_view bytes, std::string_view key,
                                   std::string_view iv, bool encrypt) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
    std::string m_strError;
};
