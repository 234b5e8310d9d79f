// Loads arbitrary bytes through every archive read operation. The first bytes
// choose the operations; the rest is the stream they read from.
#include <cstdint>
#include <cstring>
#include <string>

#include "common/CIFileSystemSerial.h"
#include "common/CYOXMessage.h"
#include "common/CYOXString.h"

namespace {

// Performs one archive read chosen by the low four bits of op; higher bits steer only cases 12 and
// 14, and results are discarded.
void ReadOne(CIArchive& ar, uint8_t op) {
    switch (op % 16) {
        case 0: {
            int32_t v = 0;
            ar.SerialInt(v);
            break;
        }
        case 1: {
            uint32_t v = 0;
            ar.SerialUInt32(v);
            break;
        }
        case 2: {
            int16_t v = 0;
            ar.SerialSInt16(v);
            break;
        }
        case 3: {
            uint16_t v = 0;
            ar.SerialUInt16(v);
            break;
        }
        case 4: {
            int8_t v = 0;
            ar.SerialSInt8(v);
            uint8_t u = 0;
            ar.SerialUInt8(u);
            break;
        }
        case 5: {
            float v = 0;
            ar.SerialFloat(v);
            int64_t w = 0;
            ar.SerialInt64(w);
            break;
        }
        case 6: {
            bool b = false;
            ar.SerialBool(b);
            int32_t u = 0;
            ar.SerialUIBoolean(u);
            break;
        }
        case 7: {
            char buf[256];
            ar.SerialCString(buf, sizeof buf);
            break;
        }
        case 8: {
            uint8_t buf[64];
            int32_t n = 0;
            ar.SerialBlock(buf, n, sizeof buf);
            break;
        }
        case 9: {
            CYOXString s;
            ar.SerialString(s);
            break;
        }
        case 10: {
            CYOXString s;
            ar.SerialString(s, 64);
            break;
        }
        case 11: {
            std::string s;
            ar.SerialScriptString(s);
            break;
        }
        case 12: {
            std::string s;
            // Width 1 to 4 comes from bits 4 and 5 of op: op 60 gives 60/16=3, then 3%4=3, so the
            // width is 4.
            ar.SerialLString(s, 1 + op / 16 % 4);
            break;
        }
        case 13: {
            void* p = nullptr;
            ar.SerialPtr(p, "CYOXWindow");
            break;
        }
        case 14: {
            CYOXMessage inner;
            // Nested reads take op's high nibble as their op, so recursion stops within two
            // levels: op 0xEE nests op 14, whose own nested op is 0. At most four reads are made,
            // and only while bytes remain.
            if (ar.SerialMessage(inner)) {
                // Read the nested message's own content as well.
                for (int i = 0; i < 4 && inner.getMsgPos() < inner.getMsgSize(); ++i)
                    ReadOne(inner, op >> 4);
            }
            break;
        }
        case 15: {
            int32_t pos = op;
            // Every op reaching here is 15 mod 16, hence 7 mod 8: op 31 gives 31%8=7, so the
            // stream always moves to byte 7.
            ar.GetStream()->Seek(pos % 8);
            break;
        }
    }
}

// IFile over the fuzz input, for the file-backed stream.
class InputFile : public IFile {
public:
    // A byte-range file over the input for the file-backed stream; reads at or past the end return
    // 0 rather than failing.
    InputFile(const uint8_t* data, size_t size) : m_data(data), m_size(int64_t(size)) {}
    int Read(void* buffer, int count) override {
        const int64_t n = std::min<int64_t>(count, m_size - m_pos);
        if (n <= 0) return 0;
        std::memcpy(buffer, m_data + m_pos, size_t(n));
        m_pos += n;
        return int(n);
    }
    int Write(const void*, int) override { return 0; }
    int64_t GetSize() override { return m_size; }
    int64_t Tell() override { return m_pos; }
    int Seek(int64_t offset, int origin) override {
        // Origins 0, 1 and 2 count from the start, the current position and the end; other origins
        // and negative targets return 0 and leave the position.
        const int64_t base = origin == 0 ? 0 : origin == 1 ? m_pos : m_size;
        if (origin < 0 || origin > 2 || base + offset < 0) return 0;
        m_pos = base + offset;
        return 1;
    }
    void SetPos(int64_t offset) override { m_pos = offset; }

private:
    const uint8_t* m_data;
    int64_t m_size;
    int64_t m_pos = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // Byte 0 picks 1 to 32 ops, capped by what follows: data[0]=40 with size 5 gives min(9,4)=4
    // ops and an empty body.
    const size_t opCount = std::min<size_t>(data[0] % 32 + 1, size - 1);
    const uint8_t* ops = data + 1;
    const uint8_t* body = data + 1 + opCount;
    const size_t bodySize = size - 1 - opCount;

    CYOXMessage msg;
    // The op list first runs over the body loaded into an in-memory message.
    msg.LoadBytes(body, int(bodySize));
    for (size_t i = 0; i < opCount; ++i)
        ReadOne(msg, ops[i]);

    // A second pass reads the same body through CIFileSystemSerial, so both stream kinds see
    // identical ops and bytes.
    InputFile file(body, bodySize);
    CIFileSystemSerial serial(&file);
    CIArchive ar(&serial, SM_READ);
    for (size_t i = 0; i < opCount; ++i)
        ReadOne(ar, ops[i]);
    return 0;
}
