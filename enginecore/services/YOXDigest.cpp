/*
 * Hex-encodes bytes through a digit table and computes MD5 in one EVP_Digest call, passing the
 * digest on to that encoding.
 */
#include "services/YOXDigest.h"

#include <openssl/evp.h>

std::string YOXHexLower(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        // The high nibble comes first, so the byte 0x3c gives "3c".
        hex.push_back(kDigits[c >> 4]);
        hex.push_back(kDigits[c & 15]);
    }
    return hex;
}

std::string YOXMD5Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr)) return {};
    return YOXHexLower(std::string_view(reinterpret_cast<const char*>(digest), length));
}
