#include "record_names.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <thread>

#include "platform/files.h"
#include "record_clock.h"
#include "record_sync.h"

namespace {

constexpr char kXls[] = ".xls";
constexpr char kTemp[] = ".temp";

// path cut before the first mark in its file name: a folder named "oven.temperature"
// or "a.xls" is the folder the user chose, not part of the name.
std::string BeforeInName(const std::string& path, const char* mark) {
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t at = path.find(mark, nameStart);
    return at == std::string::npos ? path : path.substr(0, at);
}

}  // namespace

std::string WorkingRecordPath(const std::string& chosenPath) { return BeforeInName(chosenPath, kXls) + kTemp; }

std::string FinalRecordName(const std::string& workingPath, const platform::LocalTime& t) {
    return BeforeInName(workingPath, kTemp) + platform::FormatLocalTime(t, "%Y%m%d%H") + kXls;
}

std::string NumberedRecordName(const std::string& finalName, int n) {
    if (n <= 1) return finalName;
    const std::string_view ext = std::string_view(finalName).ends_with(kXls) ? kXls : "";
    return finalName.substr(0, finalName.size() - ext.size()) + "-" + std::to_string(n) + std::string(ext);
}

std::string FormatRecordTimestamp(const platform::LocalTime& t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d->%02d:%02d:%02d.%03d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second, t.millisecond);
    return buf;
}

std::string RecordTimestamp() { return FormatRecordTimestamp(RecordNow().local); }

int MoveFileRetry(const std::string& from, const std::string& to, int retries, unsigned pauseMs, int* lastError) {
    // Only a record file is ever renamed: a working path that names a device, a folder or
    // a link (a user who typed /dev/... in the save dialog) stays where it is, and so does
    // another user's file under the working name, which the recording never wrote.
    struct stat st {};
    if (::lstat(from.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid())) {
        if (lastError != nullptr) *lastError = EPERM;
        return 0;
    }
    int err = platform::MoveFileNoReplace(from, to);
    for (int i = 0; err != 0 && err != EEXIST && i < retries; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        err = platform::MoveFileNoReplace(from, to);
    }
    if (lastError != nullptr) *lastError = err;
    if (err != 0) return 0;
    // The new name is to outlive a power cut as the lines do.
    SyncDirectoryOf(to);
    return 1;
}
