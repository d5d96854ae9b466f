#pragma once
// A device that refuses every byte, as a full disk does. A record file is locked while
// open, and /dev/full is one inode for every test running at once: where the test may
// make device nodes it gets its own node of the same device in dir (the same one each
// call), else /dev/full.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <string>

inline std::string FullDevice(const std::filesystem::path& dir) {
    const std::filesystem::path node = dir / "full";
    struct stat full {};
    if (::stat("/dev/full", &full) == 0 &&
        (::mknod(node.c_str(), S_IFCHR | 0600, full.st_rdev) == 0 || errno == EEXIST)) {
        // A folder on a nodev mount takes the node but refuses to open it.
        const int fd = ::open(node.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            return node.string();
        }
        ::unlink(node.c_str());
    }
    return "/dev/full";
}
