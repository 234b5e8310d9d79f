#pragma once
// CYOXMessage: an archive over its own memory buffer, carrying an event's arguments
// (and used for every stored object and the clipboard). A new message is empty, in
// store mode at position 0.

#include "common/CIArchive.h"
#include "common/CIMemFile.h"

class CYOXMessage : public CIArchive {
public:
    CYOXMessage();
    // Copy: takes the data word, the whole byte content and the mode (rewound to 0).
    CYOXMessage(const CYOXMessage& other);
    CYOXMessage& operator=(const CYOXMessage& other);
    ~CYOXMessage() override;

    void setMode(int mode) override;
    const uint8_t* GetBuffer() const override { return m_buffer.GetBuffer(); }
    int GetSize() const override { return m_buffer.Size(); }

    int getData() const { return m_nData; }
    void setData(int data) { m_nData = data; }
    int getSystemData() const { return m_nSystemData; }
    void setSystemData(int data) { m_nSystemData = data; }

    const uint8_t* getMsgPtr() const { return m_buffer.GetBuffer(); }
    int getMsgSize() const { return m_buffer.Size(); }
    int getMsgPos() const { return m_buffer.Position(); }
    void setMsgPos(int position) { m_buffer.Seek(position); }

    // CRC-16/MODBUS of length bytes starting at offset (clipped to the buffer).
    uint16_t CRC16(int offset, int length) const;

    int GetScriptRef() const { return m_nScriptRef; }
    void SetScriptRef(int ref) { m_nScriptRef = ref; }

    CIMemFile& GetMemFile() { return m_buffer; }
    const CIMemFile& GetMemFile() const { return m_buffer; }

    // Replaces the content by size bytes and leaves the message in load mode at 0.
    void LoadBytes(const void* data, int size);

private:
    int m_nData = 0;
    int m_nSystemData = 0;
    CIMemFile m_buffer;
    int m_nScriptRef = -1;
};

// CRC-16/MODBUS (reflected polynomial 0xA001, initial 0xFFFF, no final XOR).
uint16_t YOXCrc16(const uint8_t* data, int length);
