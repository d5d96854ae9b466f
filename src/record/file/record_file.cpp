#include "record_file.h"

#include <unistd.h>
#include <cerrno>

#include "exclusive_file.h"

int RecordFileOpen = 0;
std::string RecordFileOpenPath;
int RecordFileLines = 0;

namespace {

int g_recordFile = -1;

// A program killed in the middle of a write can leave the file's last line cut short. The
// next recording into the same file starts on a line of its own, so the cut line does not
// swallow the first new one.
int EndCutLastLine(int fd) {
    const long long length = FileLength(fd);
    if (length <= 0) return 0;
    char last = 0;
    if (::pread(fd, &last, 1, static_cast<off_t>(length - 1)) != 1) return errno;
    return last == '\n' ? 0 : AppendAll(fd, "\r\n");
}

}  // namespace

int OpenRecordFile(const std::string& path) {
    if (path.empty()) return 0;
    if (RecordFileOpen == 1 && RecordFileOpenPath == path) return 1;
    CloseRecordFile();
    // Read access too, to look at the last byte written before. Only one's own working
    // file is appended to: one another user made in advance would receive the readings.
    const int fd = OpenExclusiveAppend(path, {.readWrite = true, .ownFileOnly = true});
    if (fd < 0) return 0;
    if (EndCutLastLine(fd) != 0) {
        ::close(fd);
        return 0;
    }
    g_recordFile = fd;
    RecordFileOpen = 1;
    RecordFileOpenPath = path;
    return 1;
}

int WriteRecordLine(const std::string& text) {
    if (RecordFileOpen != 1) return EBADF;
    const int err = AppendAll(g_recordFile, ToFileText(text));
    ++RecordFileLines;
    if (err != 0) return err;
    if (RecordFileLines % kRecordSyncEvery == 0 && ::fsync(g_recordFile) != 0) return errno;
    return 0;
}

void CloseRecordFile() {
    if (RecordFileOpen == 1) {
        ::fsync(g_recordFile);
        ::close(g_recordFile);  // also releases the lock
    }
    g_recordFile = -1;
    RecordFileOpen = 0;
    RecordFileOpenPath.clear();
    RecordFileLines = 0;
}

long long RecordFileLength() { return RecordFileOpen == 1 ? FileLength(g_recordFile) : -1; }
