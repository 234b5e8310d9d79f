#pragma once
// CISerial: the byte stream under an archive.

#include <cstdint>

// Stream error codes (GetError).
enum {
    SERIAL_OK = 0,
    SERIAL_READ_PAST_END = 2,  // a read wanted more bytes than the stream holds
    SERIAL_NO_FILE = 3,        // a write without an open file
};

class CISerial {
public:
    virtual ~CISerial() = default;
    // Copies the next n bytes into buffer; returns n, or -1 on failure.
    virtual int Read(void* buffer, int n) = 0;
    // Stores n bytes at the cursor; returns n, or -1 on failure.
    virtual int Write(const void* buffer, int n) = 0;
    virtual int GetError() = 0;
    // Records a failure (used when a loader refuses a stored length).
    virtual void SetError(int error) = 0;
    // Sets the cursor to an absolute byte position.
    virtual void Seek(int position) = 0;
    virtual int Tell() = 0;
    virtual int GetSize() = 0;
};
