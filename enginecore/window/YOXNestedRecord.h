#pragma once
// Nested records: every stored window and render object sits in its own nested message
// (int32 n, then int32 n and the n bytes), so a reader always knows how many bytes belong
// to one object and can skip what it cannot create.

#include <cstdint>

#include "common/CIArchive.h"
#include "common/CISerial.h"
#include "common/CYOXMessage.h"
#include "window/YOXRecordView.h"

// Writes what body(ar) stores as one nested record of ar. The record's bytes are written in
// place and the length filled in afterwards, so nothing is copied. body must store at least
// one byte (every record does). The archive version body sets holds for the record only.
template <class Body>
bool YOXWriteNested(CIArchive& ar, Body&& body) {
    CISerial* s = ar.GetStream();
    if (!s || !ar.IsStoring()) return false;
    const int start = s->Tell();
    int32_t n = 0;
    if (!ar.SerialInt(n) || !ar.SerialInt(n)) return false;
    const uint8_t version = ar.GetArchiveVersion();
    body(ar);
    ar.SetArchiveVersion(version);
    const int end = s->Tell();
    n = end - start - 8;
    s->Seek(start);
    const bool ok = ar.SerialInt(n) && ar.SerialInt(n);
    s->Seek(end);
    return ok && s->GetError() == SERIAL_OK;
}

// Reads one nested record of ar and hands its bytes to body(CIArchive&) in load mode, with
// the archive version of ar. Returns false when the record could not be read, when body
// returns false, or when body read past the record's end. A record that cannot be read
// leaves ar's stream in error. Records in memory are read in place (no copy).
template <class Body>
bool YOXReadNested(CIArchive& ar, Body&& body) {
    const uint8_t* base = ar.GetBuffer();
    CISerial* s = ar.GetStream();
    if (!base || !s || !ar.IsLoading()) {
        CYOXMessage msg;
        if (!ar.SerialMessage(msg)) return false;
        const bool ok = body(static_cast<CIArchive&>(msg));
        return ok && msg.GetError() == SERIAL_OK;
    }
    // The same rules as CIArchive::SerialMessage.
    int32_t n = 0;
    ar.SerialInt(n);
    int32_t length = 0;
    if (n != 0) {
        if (static_cast<uint32_t>(n) > kMaxNestedMessageSize) return false;
        if (!ar.SerialInt(length) || length < 0 || length > n) return false;
        if (int64_t{s->GetSize()} - s->Tell() < length) {
            s->SetError(SERIAL_READ_PAST_END);
            return false;
        }
    }
    const int start = s->Tell();
    CYOXViewArchive view(base + start, length, ar.GetArchiveVersion());
    s->Seek(start + length);
    const bool ok = body(static_cast<CIArchive&>(view));
    return ok && view.GetError() == SERIAL_OK;
}
