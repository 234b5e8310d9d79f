#include "common/CYOXMessage.h"

#include <algorithm>

CYOXMessage::CYOXMessage() : CIArchive(nullptr, SM_WRITE) {
    AttachStream(&m_buffer);
}

CYOXMessage::CYOXMessage(const CYOXMessage& other) : CYOXMessage() {
    *this = other;
}

// Takes the other's data word, its whole byte content and its mode (rewound to 0).
// The copy's size is exactly the other's: nothing of an earlier content remains.
CYOXMessage& CYOXMessage::operator=(const CYOXMessage& other) {
    if (this == &other) return *this;
    m_nData = other.m_nData;
    setMode(SM_WRITE);
    m_buffer.Clear();
    if (other.GetSize() > 0) m_buffer.Write(other.GetBuffer(), other.GetSize());
    setMode(other.getMode());
    return *this;
}

CYOXMessage::~CYOXMessage() = default;

// Rewinds the message's own buffer (always its stream) and sets the mode. A rewind
// starts a new reading or writing pass, so an earlier stream error is forgotten.
void CYOXMessage::setMode(int mode) {
    m_buffer.Seek(0);
    m_buffer.ClearError();
    ChooseTransfer(mode);
}

void CYOXMessage::LoadBytes(const void* data, int size) {
    setMode(SM_WRITE);
    m_buffer.Clear();
    if (size > 0) m_buffer.Write(data, size);
    setMode(SM_READ);
}

uint16_t CYOXMessage::CRC16(int offset, int length) const {
    const int size = m_buffer.Size();
    if (offset < 0 || offset >= size || length <= 0) return YOXCrc16(nullptr, 0);
    length = std::min(length, size - offset);
    return YOXCrc16(m_buffer.GetBuffer() + offset, length);
}

uint16_t YOXCrc16(const uint8_t* data, int length) {
    uint16_t crc = 0xFFFF;
    for (int i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}
