#include "exclusive_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "record_sync.h"

namespace {

bool OwnedByAnother(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return true;
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return false;
    return st.st_uid != ::geteuid();
}

int CloseKeepingErrno(int fd, int err) {
    ::close(fd);
    errno = err;
    return -1;
}

}  // namespace

int OpenExclusiveAppend(const std::string& path, AppendOpen how) {
    if (path.empty()) {
        errno = ENOENT;
        return -1;
    }
    const int flags = (how.readWrite ? O_RDWR : O_WRONLY) | O_APPEND | O_NOFOLLOW | O_CLOEXEC;
    // Created only when missing; a file that appears between the two opens is opened as an
    // existing one, so its owner is checked like any other.
    int fd = ::open(path.c_str(), flags);
    bool created = false;
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0666);
        created = fd >= 0;
        if (fd < 0 && errno == EEXIST) fd = ::open(path.c_str(), flags);
    }
    if (fd < 0) return -1;
    // Checked on the open file, not the name, so nothing can be swapped in between.
    if (how.ownFileOnly && !created && OwnedByAnother(fd)) return CloseKeepingErrno(fd, EPERM);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return CloseKeepingErrno(fd, errno);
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
