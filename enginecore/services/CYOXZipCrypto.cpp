/*
 * Implements the ZIP traditional stream cipher. Each byte is XORed with a stream byte taken from
 * the third key, and the keys then advance with the plain byte. Encrypting and decrypting
 * therefore stay in step only when both pass the same bytes, header first, through one object in
 * the same order.
 */
#include "services/CYOXZipCrypto.h"

#include <zlib.h>

#include <random>

namespace {

// One CRC-32 step for a single byte, using zlib's table, which is fetched once.
uint32_t Crc32Byte(uint32_t crc, uint8_t b) {
    static const z_crc_t* table = get_crc_table();
    return static_cast<uint32_t>(table[(crc ^ b) & 0xFF]) ^ (crc >> 8);
}

}  // namespace

CYOXZipCrypto::CYOXZipCrypto(std::string_view password) {
    for (char c : password)
        Update(static_cast<uint8_t>(c));
}

uint8_t CYOXZipCrypto::StreamByte() const {
    const uint32_t t = (m_key2 | 2) & 0xFFFF;
    return static_cast<uint8_t>((t * (t ^ 1)) >> 8);
}

void CYOXZipCrypto::Update(uint8_t plain) {
    m_key0 = Crc32Byte(m_key0, plain);
    m_key1 = (m_key1 + (m_key0 & 0xFF)) * 134775813u + 1;
    m_key2 = Crc32Byte(m_key2, static_cast<uint8_t>(m_key1 >> 24));
}

// The plain byte is read before it is overwritten, because the keys must advance on it.
void CYOXZipCrypto::Encrypt(uint8_t* data, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const uint8_t plain = data[i];
        data[i] = plain ^ StreamByte();
        Update(plain);
    }
}

// Here the plain byte is the decrypted one, so the keys follow the encrypting side.
void CYOXZipCrypto::Decrypt(uint8_t* data, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        data[i] ^= StreamByte();
        Update(data[i]);
    }
}

std::string CYOXZipCrypto::MakeHeader(uint32_t crc) {
    std::random_device random;
    std::string header(kHeaderSize, '\0');
    for (size_t i = 0; i < kHeaderSize - 2; ++i)
        header[i] = static_cast<char>(random() & 0xFF);
    header[kHeaderSize - 2] = static_cast<char>((crc >> 16) & 0xFF);
    header[kHeaderSize - 1] = static_cast<char>((crc >> 24) & 0xFF);
    Encrypt(reinterpret_cast<uint8_t*>(header.data()), header.size());
    return header;
}

// Decrypts the header in place and leaves the keys where the entry's data begins.
bool CYOXZipCrypto::CheckHeader(uint8_t header[kHeaderSize], uint8_t checkByte) {
    Decrypt(header, kHeaderSize);
    return header[kHeaderSize - 1] == checkByte;
}
