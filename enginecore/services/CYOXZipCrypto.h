#pragma once
// CYOXZipCrypto: the ZIP format's traditional password encryption (PKWARE): three keys
// driven by CRC-32 and the password, a 12-byte encryption header before each entry's
// data. Used for both directions because the system's minizip cannot read encrypted
// entries and writes them with a wrong CRC table on 64-bit builds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CYOXZipCrypto {
public:
    static constexpr size_t kHeaderSize = 12;

    explicit CYOXZipCrypto(std::string_view password);

    void Encrypt(uint8_t* data, size_t n);
    void Decrypt(uint8_t* data, size_t n);

    // The encryption header of an entry whose data has CRC-32 crc: 10 random bytes and
    // the two high bytes of crc, encrypted (advances the keys).
    std::string MakeHeader(uint32_t crc);
    // Decrypts a header and tells whether its check byte matches (the high byte of crc,
    // or of the entry's DOS time when the entry has a data descriptor).
    bool CheckHeader(uint8_t header[kHeaderSize], uint8_t checkByte);

private:
    uint8_t StreamByte() const;
    void Update(uint8_t plain);

    uint32_t m_key0 = 0x12345678;
    uint32_t m_key1 = 0x23456789;
    uint32_t m_key2 = 0x34567890;
};
