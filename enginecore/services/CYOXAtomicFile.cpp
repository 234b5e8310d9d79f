#include "services/CYOXAtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool CYOXAtomicFile::Write(const void* data, size_t count) {
    if (m_fd < 0) return false;
    const auto* p = static_cast<const uint8_t*>(data);
    while (count > 0) {
        ssize_t done = ::write(m_fd, p, count);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) {
            Fail("cannot write");
            return false;
        }
        p += done;
        count -= static_cast<size_t>(done);
    }
    return true;
}

bool CYOXAtomicFile::WriteAt(size_t offset, const void* data, size_t count) {
    if (m_fd < 0) return false;
    const auto* p = static_cast<const uint8_t*>(data);
    while (count > 0) {
        ssize_t done = ::pwrite(m_fd, p, count, static_cast<off_t>(offset));
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) {
            Fail("cannot write");
            return false;
        }
        p += done;
        offset += static_cast<size_t>(done);
        count -= static_cast<size_t>(done);
    }
    return true;
}

bool CYOXAtomicFile::Commit() {
    if (m_fd < 0) return false;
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
