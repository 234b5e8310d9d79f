#pragma once
// CIArchive: the symmetric binary reader/writer over a CISerial. One call sequence
// both stores and loads an object; the mode decides which. Values are little-endian,
// untagged and unpadded.

#include <cstdint>
#include <memory>
#include <string>

#include "common/CIMemFile.h"
#include "common/CISerial.h"

class CYOXString;
class CYOXMessage;

// Archive modes (also script constants).
enum { SM_WRITE = 0, SM_READ = 1 };

// Largest nested message a loader accepts (bytes).
inline constexpr uint32_t kMaxNestedMessageSize = 104857599;  // 0x63FFFFF
// Archive version written by this engine.
inline constexpr uint8_t kArchiveVersion = 15;
// Number of position marks an archive can save.
inline constexpr int kArchiveMarks = 10;
// Size of the type-name block of a typed pointer.
inline constexpr int kPtrTypeNameSize = 32;

class CIArchive {
public:
    CIArchive(CISerial* stream, int mode);
    CIArchive(const CIArchive&) = delete;
    CIArchive& operator=(const CIArchive&) = delete;
    virtual ~CIArchive();

    // Rewinds the stream to 0 and sets the mode (1 means load, anything else store).
    virtual void setMode(int mode);
    virtual const uint8_t* GetBuffer() const { return nullptr; }
    virtual int GetSize() const { return 0; }

    int getMode() const { return m_nMode; }
    bool IsLoading() const { return m_nMode == SM_READ; }
    bool IsStoring() const { return m_nMode != SM_READ; }
    CISerial* GetStream() const { return m_pStream; }
    // The stream's error code (0 when there is no stream).
    int GetError() const;

    uint8_t GetArchiveVersion() const { return m_nArchiveVersion; }
    void SetArchiveVersion(uint8_t version) { m_nArchiveVersion = version; }

    // Execute count: incremented by each recipient that consumes an event.
    uint8_t getExecuteCount() const { return m_nExecuteCount; }
    void IncExecuteCount() { ++m_nExecuteCount; }
    void SetExecuteCount(uint8_t count) { m_nExecuteCount = count; }

    // Attached result message, owned by the archive.
    CIArchive* getResult() const { return m_pResult.get(); }
    void setResult(std::unique_ptr<CIArchive> result) { m_pResult = std::move(result); }

    // Position marks ("PushAddress" and friends).
    void PushAddress();
    void setIndexPos(int index);
    int getIndex() const { return m_nMarkCount; }
    void ResetAddress() { m_nMarkCount = 0; }
    int GetMark(int index) const {
        return index >= 0 && index < m_nMarkCount ? m_aMarks[index] : -1;
    }

    // ---- Scalar values. Each returns true when the whole value was transferred;
    // a failed load leaves the variable unchanged.
    bool SerialInt(int32_t& value) { return TransferScalar(value); }  // "int" and "long"
    bool SerialUInt32(uint32_t& value) { return TransferScalar(value); }
    bool SerialSInt16(int16_t& value) { return TransferScalar(value); }
    bool SerialUInt16(uint16_t& value) { return TransferScalar(value); }
    bool SerialSInt8(int8_t& value) { return TransferScalar(value); }
    bool SerialUInt8(uint8_t& value) { return TransferScalar(value); }
    bool SerialFloat(float& value) { return TransferScalar(value); }
    bool SerialInt64(int64_t& value) { return TransferScalar(value); }
    // "bool": 4 bytes, 1 or 0; loads true only from exactly 1.
    bool SerialBool(bool& value);
    // "uiboolean": an int32 used as a boolean; loads 1 from exactly 1, else 0.
    bool SerialUIBoolean(int32_t& value);

    // Overloads for the common case, so objects can write `ar.Serial(field)`.
    bool Serial(int32_t& v) { return SerialInt(v); }
    bool Serial(uint32_t& v) { return SerialUInt32(v); }
    bool Serial(int16_t& v) { return SerialSInt16(v); }
    bool Serial(uint16_t& v) { return SerialUInt16(v); }
    bool Serial(int8_t& v) { return SerialSInt8(v); }
    bool Serial(uint8_t& v) { return SerialUInt8(v); }
    bool Serial(float& v) { return SerialFloat(v); }
    bool Serial(int64_t& v) { return SerialInt64(v); }
    bool Serial(bool& v) { return SerialBool(v); }
    bool Serial(CYOXString& v) { return SerialString(v); }

    // ---- Composite wire forms.
    // Byte block: int32 length, then the bytes. A load zeroes the whole capacity
    // and reads the bytes only when length <= capacity.
    bool SerialBlock(void* buffer, int32_t& length, int capacity);
    // Zero-terminated string in a buffer of bufferSize bytes: int32 strlen, then the
    // characters ("cstring"). A load reads the characters only when they fit.
    bool SerialCString(char* buffer, int bufferSize);
    // Engine string: int32 n = length + 1, then a byte block of n bytes ending in 0.
    // maxLength (-1 for none) bounds n on load.
    bool SerialString(CYOXString& value, int maxLength = -1);
    // Script "string": int32 n, then a byte block of n bytes (no terminator).
    bool SerialScriptString(std::string& value);
    // Script "lstring": width 1 or 2 prefixes a uint8 or uint16 length; any other
    // width k transfers exactly k bytes with no length.
    bool SerialLString(std::string& value, int width = 1);
    // Raw bytes, stored only in store mode ("Write").
    bool WriteRaw(const void* data, int size);
    // Typed pointer: a 32-byte type-name block, then the pointer as int64. A load
    // yields the pointer only when the stored name equals typeName, else null.
    bool SerialPtr(void*& pointer, const char* typeName);
    // Nested message: int32 n, then (when n > 0) a byte block of its n bytes.
    bool SerialMessage(CYOXMessage& message);

    // Plain transfer of n bytes in the current mode (no length prefix).
    bool Transfer(void* buffer, int n) {
        if (m_pMemFile)
            return IsLoading() ? m_pMemFile->ReadFast(buffer, n) : m_pMemFile->WriteFast(buffer, n);
        return TransferStream(buffer, n);
    }

protected:
    // Used by CYOXMessage, which attaches its own buffer.
    void AttachStream(CISerial* stream);
    // The same for a memory stream, which needs no type check.
    void AttachStream(CIMemFile* stream) {
        m_pStream = stream;
        m_pMemFile = stream;
    }
    void ChooseTransfer(int mode);

private:
    // A failed load leaves the variable unchanged.
    template <typename T>
    bool TransferScalar(T& value) {
        if (IsStoring()) return Transfer(&value, sizeof(T));
        T loaded;
        if (!Transfer(&loaded, sizeof(T))) return false;
        value = loaded;
        return true;
    }
    bool TransferStream(void* buffer, int n);

    // Whether the stream still holds n bytes after the cursor (load guard).
    bool StreamHolds(int64_t n) const;

    CISerial* m_pStream;
    CIMemFile* m_pMemFile = nullptr;  // m_pStream when it is a memory stream (fast path)
    int m_nMode = SM_WRITE;
    int m_aMarks[kArchiveMarks] = {};
    int m_nMarkCount = 0;
    uint8_t m_nArchiveVersion = kArchiveVersion;
    uint8_t m_nExecuteCount = 0;
    std::unique_ptr<CIArchive> m_pResult;
};
