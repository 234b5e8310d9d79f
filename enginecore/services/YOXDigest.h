#pragma once
// Message digests for scripts (OpenSSL EVP).

#include <string>
#include <string_view>

// MD5 of bytes as 32 lowercase hex digits; "" when OpenSSL cannot compute it.
std::string YOXMD5Hex(std::string_view bytes);

// Lowercase hex of bytes.
std::string YOXHexLower(std::string_view bytes);
