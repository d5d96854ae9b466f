#include "exclusive_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "record_sync.h"

int OpenExclusiveAppend(const std::string& path, bool readWrite) {
    if (path.empty()) {
        errno = ENOENT;
        return -1;
    }
    const int access = readWrite ? O_RDWR : O_WRONLY;
    int fd = ::open(path.c_str(), access | O_APPEND | O_CLOEXEC);
    const bool created = fd < 0 && errno == ENOENT;
    if (created) fd = ::open(path.c_str(), access | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    // A new file's name is to survive a power cut like the lines written to it.
    if (created) SyncDirectoryOf(path);
    return fd;
}

int AppendAll(int fd, const std::string& data) {
    const long long before = FileLength(fd);
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        const int err = n < 0 ? errno : EIO;
        if (before >= 0 && done > 0 && ::ftruncate(fd, before) != 0) {
            // Nothing more can be done: the error below is what the caller reports.
        }
        return err;
    }
    return 0;
}

long long FileLength(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return -1;
    return static_cast<long long>(st.st_size);
}

std::string ToFileText(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16 + 2);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}
