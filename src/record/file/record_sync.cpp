/*
 * Cuts a path to its folder and fsyncs that folder's descriptor.
 */
#include "record_sync.h"

#include <fcntl.h>
#include <unistd.h>

void SyncDirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // For "/a" the cut alone would give an empty name.
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
