#pragma once
// Files the recording code owns while it writes them: opened for appending (created when
// missing, never truncated) and locked exclusively, so a second opener, this program or
// another that locks, is refused rather than interleaving its writes.
//
// A symbolic link under the name is refused, never followed: in a shared folder another
// user could plant one to have the lines appended to a file of their choosing.
#include <string>

struct AppendOpen {
    bool readWrite = false;  // for reading as well as writing
    // Refuse an existing file of another user (one created in advance under the name, to
    // receive what is written). A device node is taken whoever owns it: only root makes one.
    bool ownFileOnly = false;
};

// Returns the descriptor, or -1 with errno set: EWOULDBLOCK when another opener holds the
// lock, ELOOP for a link, EPERM for a file of another user (ownFileOnly).
int OpenExclusiveAppend(const std::string& path, AppendOpen how = {});

// Writes all of data at the end of fd straight to the operating system (no user-space
// buffer). Returns 0, or the system error number; on an error the file is cut back to
// its length before the call, so no part of data is left in it.
int AppendAll(int fd, const std::string& data);

// Length of the open file, -1 when it cannot be read.
long long FileLength(int fd);

// Text as a text-mode file stores it: every "\n" as CR LF.
std::string ToFileText(const std::string& text);
