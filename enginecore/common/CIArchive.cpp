/*
 * Serialises values in both directions through an attached CISerial stream, with the mode deciding
 * whether each Serial call writes the variable or fills it from the stream. Scalars travel as
 * their little-endian bytes unchanged. Strings and nested messages are stored as a count followed
 * by a block length and the bytes. Before allocating on load, lengths are checked against the
 * caller's limit and, through StreamHolds, against the bytes still in the stream, and overruns are
 * marked SERIAL_READ_PAST_END on the stream. PushAddress records write positions that setIndexPos
 * can later seek back to.
 */
#include "common/CIArchive.h"

#include <bit>
#include <cstring>
#include <vector>

#include "common/CYOXMessage.h"
#include "common/CYOXString.h"
#include "common/YOXDebug.h"

namespace {

// Stored data are little-endian; on a little-endian host the value converters
// leave values unchanged, so scalars are copied as they are.
static_assert(std::endian::native == std::endian::little, "big-endian hosts need byte swapping");

void AnnounceByteOrder() {
    // Once per process; every message constructs an archive, so this stays a plain guard.
    static const bool announced = (yox::DebugOutput("\nLitteEndian=0\n"), true);
    (void)announced;
}

}  // namespace

CIArchive::CIArchive(CISerial* stream, int mode) : m_pStream(nullptr) {
    AnnounceByteOrder();
    AttachStream(stream);
    ChooseTransfer(mode);
}

CIArchive::~CIArchive() = default;

void CIArchive::ChooseTransfer(int mode) {
    // Any mode other than SM_READ selects writing.
    m_nMode = mode == SM_READ ? SM_READ : SM_WRITE;
}

void CIArchive::setMode(int mode) {
    // Changing the mode rewinds the stream, so data just stored can be read back from the first
    // byte.
    if (m_pStream) m_pStream->Seek(0);
    ChooseTransfer(mode);
}

int CIArchive::GetError() const {
    return m_pStream ? m_pStream->GetError() : SERIAL_OK;
}

void CIArchive::PushAddress() {
    // Marks are taken only while storing. Pushes beyond kArchiveMarks are silently ignored.
    if (!IsStoring() || m_nMarkCount >= kArchiveMarks || !m_pStream) return;
    m_aMarks[m_nMarkCount++] = m_pStream->Tell();
}

void CIArchive::setIndexPos(int index) {
    if (index < 0 || index >= kArchiveMarks || !m_pStream) return;
    m_pStream->Seek(m_aMarks[index]);
}

void CIArchive::AttachStream(CISerial* stream) {
    m_pStream = stream;
    // m_pMemFile is null whenever the stream is not a CIMemFile.
    m_pMemFile = dynamic_cast<CIMemFile*>(stream);
}

bool CIArchive::TransferStream(void* buffer, int n) {
    if (!m_pStream) return false;
    // The transfer succeeds only when all n bytes move.
    if (IsLoading()) return m_pStream->Read(buffer, n) == n;
    return m_pStream->Write(buffer, n) == n;
}

bool CIArchive::StreamHolds(int64_t n) const {
    if (!m_pStream || n < 0) return false;
    const int64_t remaining = int64_t{m_pStream->GetSize()} - m_pStream->Tell();
    return n <= remaining;
}

bool CIArchive::SerialBool(bool& value) {
    // A bool is stored as a 4-byte integer, and on load only exactly 1 reads as true, so a stored
    // 2 loads as false.
    int32_t stored = value ? 1 : 0;
    if (!TransferScalar(stored)) return false;
    if (IsLoading()) value = stored == 1;
    return true;
}

bool CIArchive::SerialUIBoolean(int32_t& value) {
    int32_t stored = value;
    if (!TransferScalar(stored)) return false;
    if (IsLoading()) value = stored == 1 ? 1 : 0;
    return true;
}

bool CIArchive::SerialBlock(void* buffer, int32_t& length, int capacity) {
    if (IsStoring()) {
        if (!SerialInt(length)) return false;
        // When storing, the capacity is not used; the length is written, followed by that many
        // bytes.
        return length <= 0 || Transfer(buffer, length);
    }
    // The buffer is zeroed first, so any refusal below leaves it all zeros.
    if (capacity > 0) std::memset(buffer, 0, static_cast<size_t>(capacity));
    if (!SerialInt(length)) return false;
    if (length < 0 || length > capacity) return false;  // too long: the bytes stay unread
    if (length == 0) return true;
    if (Transfer(buffer, length)) return true;
    std::memset(buffer, 0, static_cast<size_t>(capacity));
    return false;
}

bool CIArchive::SerialCString(char* buffer, int bufferSize) {
    if (IsStoring()) {
        // strnlen is bounded by the buffer size, so an unterminated buffer is safe to measure. The
        // terminator itself is not stored.
        int32_t length = static_cast<int32_t>(strnlen(buffer, bufferSize > 0 ? bufferSize : 0));
        if (!SerialInt(length)) return false;
        return length == 0 || Transfer(buffer, length);
    }
    int32_t length = 0;
    if (!SerialInt(length)) return false;
    // The length must leave room for the terminator: a buffer of 8 accepts at most 7 characters.
    if (length < 0 || length >= bufferSize) {
        // Does not fit: the characters stay unread and the buffer holds "".
        if (bufferSize > 0) buffer[0] = 0;
        return false;
    }
    if (!Transfer(buffer, length)) {
        buffer[0] = 0;
        return false;
    }
    buffer[length] = 0;
    return true;
}

bool CIArchive::SerialString(CYOXString& value, int maxLength) {
    if (IsStoring()) {
        // The count includes the terminator and is written twice, once as the string length and
        // once as the block length. "ab" is stored as 3, 3, 'a', 'b', 0.
        int32_t n = static_cast<int32_t>(value.size()) + 1;
        if (!SerialInt(n) || !SerialInt(n)) return false;
        return Transfer(const_cast<char*>(value.c_str()), n);
    }
    // A stream that has already failed is not read further.
    if (!m_pStream || m_pStream->GetError() != SERIAL_OK) return false;
    value.clear();
    int32_t n = 0;
    if (!SerialInt(n)) return false;
    if (n == 0) return true;
    // A negative maxLength means there is no upper limit.
    if (n < 0 || (maxLength >= 0 && n > maxLength)) {
        m_pStream->SetError(SERIAL_READ_PAST_END);
        return false;
    }
    // The byte block: its own length, then the bytes. Never reserve more than the
    // stream still holds.
    int32_t blockLength = 0;
    if (!SerialInt(blockLength)) return false;
    if (blockLength < 0 || blockLength > n) return false;  // too long: the bytes stay unread
    if (!StreamHolds(blockLength)) {
        m_pStream->SetError(SERIAL_READ_PAST_END);
        return false;
    }
    std::string bytes(static_cast<size_t>(blockLength), '\0');
    if (blockLength > 0 && !Transfer(bytes.data(), blockLength)) return false;
    // The string is the block's first n - 1 bytes, read as zero-terminated text.
    const size_t limit = std::min<size_t>(bytes.size(), static_cast<size_t>(n - 1));
    value.assign(bytes.data(), strnlen(bytes.data(), limit));
    return true;
}

bool CIArchive::SerialScriptString(std::string& value) {
    if (IsStoring()) {
        int32_t n = static_cast<int32_t>(value.size());
        // Script strings count no terminator and keep embedded zero bytes on load.
        if (!SerialInt(n) || !SerialInt(n)) return false;
        return n == 0 || Transfer(value.data(), n);
    }
    int32_t n = 0;
    if (!SerialInt(n)) return false;
    int32_t blockLength = 0;
    if (!SerialInt(blockLength)) return false;
    if (n < 0 || blockLength < 0 || blockLength > n) return false;
    if (!StreamHolds(blockLength)) {
        m_pStream->SetError(SERIAL_READ_PAST_END);
        return false;
    }
    std::string bytes(static_cast<size_t>(blockLength), '\0');
    if (blockLength > 0 && !Transfer(bytes.data(), blockLength)) return false;
    value = std::move(bytes);
    return true;
}

bool CIArchive::SerialLString(std::string& value, int width) {
    if (width == 1 || width == 2) {
        // Widths 1 and 2 give a one- or two-byte length prefix. A 300-character value stored with
        // width 1 keeps only its first 255 bytes.
        const size_t maxLength = width == 1 ? 0xFF : 0xFFFF;
        if (IsStoring()) {
            // A longer value is cut to what its length field can count.
            const size_t length = std::min(value.size(), maxLength);
            bool ok;
            if (width == 1) {
                uint8_t n = static_cast<uint8_t>(length);
                ok = SerialUInt8(n);
            } else {
                uint16_t n = static_cast<uint16_t>(length);
                ok = SerialUInt16(n);
            }
            return ok && (length == 0 || Transfer(value.data(), static_cast<int>(length)));
        }
        int length = 0;
        if (width == 1) {
            uint8_t n = 0;
            if (!SerialUInt8(n)) return false;
            length = n;
        } else {
            uint16_t n = 0;
            if (!SerialUInt16(n)) return false;
            length = n;
        }
        std::string bytes(static_cast<size_t>(length), '\0');
        if (length > 0 && !Transfer(bytes.data(), length)) return false;
        value = std::move(bytes);
        return true;
    }
    // Any other non-negative width is a fixed byte count. Width 4 stores "ab" as 'a', 'b', 0, 0
    // and loads all four bytes, zeros included.
    if (width < 0) return false;
    // Fixed width: exactly width bytes, no length. A shorter value is padded with
    // zero bytes rather than read past its end.
    if (IsStoring()) {
        std::string bytes = value;
        bytes.resize(static_cast<size_t>(width), '\0');
        return width == 0 || Transfer(bytes.data(), width);
    }
    if (!StreamHolds(width)) {
        if (m_pStream) m_pStream->SetError(SERIAL_READ_PAST_END);
        return false;
    }
    std::string bytes(static_cast<size_t>(width), '\0');
    if (width > 0 && !Transfer(bytes.data(), width)) return false;
    value = std::move(bytes);
    return true;
}

bool CIArchive::WriteRaw(const void* data, int size) {
    // WriteRaw writes the bytes with no length in front, and only while storing.
    if (!IsStoring() || size < 0 || !m_pStream) return false;
    return size == 0 || m_pStream->Write(data, size) == size;
}

bool CIArchive::SerialPtr(void*& pointer, const char* typeName) {
    char name[kPtrTypeNameSize] = {};
    if (IsStoring()) {
        std::strncpy(name, typeName ? typeName : "", kPtrTypeNameSize - 1);
        // The whole kPtrTypeNameSize block is stored, including its zero padding, so the load
        // below reads the same fixed length.
        int32_t length = kPtrTypeNameSize;
        int64_t value = static_cast<int64_t>(reinterpret_cast<intptr_t>(pointer));
        return SerialBlock(name, length, kPtrTypeNameSize) && SerialInt64(value);
    }
    int32_t length = 0;
    int64_t value = 0;
    const bool ok = SerialBlock(name, length, kPtrTypeNameSize) && SerialInt64(value);
    const std::string_view stored(name, strnlen(name, kPtrTypeNameSize));
    // The pointer is restored only when the stored type name equals typeName. Otherwise it is set
    // to null and false is returned.
    if (ok && typeName && stored == typeName) {
        pointer = reinterpret_cast<void*>(static_cast<intptr_t>(value));
        return true;
    }
    pointer = nullptr;
    return false;
}

bool CIArchive::SerialMessage(CYOXMessage& message) {
    if (IsStoring()) {
        int32_t n = message.GetSize();
        if (!SerialInt(n)) return false;
        if (n <= 0) return true;
        // A non-empty message is stored as its size, then a block length equal to that size, then
        // the bytes. An empty message stores only the size 0.
        int32_t blockLength = n;
        return SerialInt(blockLength) && Transfer(const_cast<uint8_t*>(message.GetBuffer()), n);
    }
    message.SetArchiveVersion(m_nArchiveVersion);
    int32_t n = 0;
    SerialInt(n);
    // As unsigned, a negative count becomes 2^31 or more and is compared with
    // kMaxNestedMessageSize as a huge size.
    const uint32_t size = static_cast<uint32_t>(n);
    if (size == 0) {
        message.setMode(SM_READ);
        return true;
    }
    if (size > kMaxNestedMessageSize) {
        // Refused: the block stays unread and the message reports the failure.
        message.setMode(SM_READ);
        message.GetMemFile().SetError(SERIAL_READ_PAST_END);
        return false;
    }
    int32_t blockLength = 0;
    // The block may be shorter than the count but never longer.
    bool ok = SerialInt(blockLength) && blockLength >= 0 && blockLength <= n;
    if (ok && !StreamHolds(blockLength)) {
        m_pStream->SetError(SERIAL_READ_PAST_END);
        ok = false;
    }
    std::vector<uint8_t> bytes;
    if (ok) {
        bytes.resize(static_cast<size_t>(blockLength));
        ok = blockLength == 0 || Transfer(bytes.data(), blockLength);
    }
    if (!ok) {
        message.setMode(SM_READ);
        message.GetMemFile().SetError(SERIAL_READ_PAST_END);
        return false;
    }
    // LoadBytes replaces the message's content and leaves it rewound for reading.
    message.LoadBytes(bytes.data(), static_cast<int>(bytes.size()));
    message.SetArchiveVersion(m_nArchiveVersion);
    return true;
}
