#pragma once
// File operations with the guarantees the record files rely on.
#include <string>

namespace platform {

// Renames from to to, never replacing an existing file. Returns 0 on success, otherwise
// the system error number (EEXIST when to exists); on failure from keeps its name.
int MoveFileNoReplace(const std::string& from, const std::string& to);

}  // namespace platform
