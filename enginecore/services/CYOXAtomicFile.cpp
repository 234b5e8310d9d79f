#include "services/CYOXAtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

CYOXAtomicFile::CYOXAtomicFile(std::string target) : m_target(std::move(target)) {
    m_temp = m_target + ".tmpXXXXXX";
    std::vector<char> name(m_temp.begin(), m_temp.end());
    name.push_back('\0');
    m_fd = ::mkstemp(name.data());
    if (m_fd < 0) {
        m_error = "cannot create " + m_temp + ": " + std::strerror(errno);
        m_temp.clear();
        return;
    }
    m_temp = name.data();
    // Keep the target's permissions; a new file gets the usual 0644.
    struct stat st;
    mode_t mode = ::stat(m_target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    ::fchmod(m_fd, mode);
}

CYOXAtomicFile::~CYOXAtomicFile() {
    Discard();
}

void CYOXAtomicFile::Fail(const char* what) {
    m_error = std::string(what) + " " + m_temp + ": " + std::strerror(errno);
    Discard();
}

void CYOXAtomicFile::Discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
    }
}

namespace {

constexpr size_t kBlock = 1 << 20;

}  // namespace

bool CYOXAtomicFile::Write(const void* data, size_t count) {
    if (m_fd < 0) return false;
    const auto* p = static_cast<const uint8_t*>(data);
    while (count > 0) {
        if (m_buffer.capacity() < kBlock) m_buffer.reserve(kBlock);
        size_t take = std::min(count, kBlock - m_buffer.size());
        m_buffer.insert(m_buffer.end(), p, p + take);
        p += take;
        count -= take;
        if (m_buffer.size() == kBlock && !Flush()) return false;
    }
    return true;
}

bool CYOXAtomicFile::Flush() {
    const uint8_t* p = m_buffer.data();
    size_t left = m_buffer.size();
    while (left > 0) {
        ssize_t done = ::write(m_fd, p, left);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) {
            Fail("cannot write");
            return false;
        }
        p += done;
        left -= static_cast<size_t>(done);
    }
    m_buffer.clear();
    return true;
}

bool CYOXAtomicFile::Commit() {
    if (m_fd < 0 || !Flush()) return false;
    if (::fsync(m_fd) != 0) {
        Fail("cannot flush");
        return false;
    }
    if (::close(m_fd) != 0) {
        m_fd = -1;
        Fail("cannot close");
        return false;
    }
    m_fd = -1;
    if (::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        m_error = "cannot rename " + m_temp + " to " + m_target + ": " + std::strerror(errno);
        Discard();
        return false;
    }
    m_temp.clear();
    return true;
}
