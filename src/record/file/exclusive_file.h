#pragma once
// Files the recording code owns while it writes them: opened for appending (created when
// missing, never truncated) and locked exclusively, so a second opener, this program or
// another that locks, is refused rather than interleaving its writes.
#include <string>

// Returns the descriptor, or -1 with errno set (EWOULDBLOCK when another opener holds the
// lock). readWrite opens for reading as well as writing.
int OpenExclusiveAppend(const std::string& path, bool readWrite = false);

// Writes all of data at the end of fd straight to the operating system (no user-space
// buffer). Returns 0, or the system error number; on an error the file is cut back to
// its length before the call, so no part of data is left in it.
int AppendAll(int fd, const std::string& data);

// Length of the open file, -1 when it cannot be read.
long long FileLength(int fd);

// Text as a text-mode file stores it: every "\n" as CR LF.
std::string ToFileText(const std::string& text);
