#pragma once
// `cmake --install` of this build tree into a staging prefix, as a packager runs it.
#include <cstdlib>
#include <string>

namespace test_support {

// Installs into prefix; true when cmake succeeded. The build directory and cmake come
// from the test's compile definitions MULTAVI_BUILD_DIR and MULTAVI_CMAKE.
inline bool StageInstall(const std::string& prefix) {
    const std::string command = std::string("'") + MULTAVI_CMAKE + "' --install '" + MULTAVI_BUILD_DIR +
                                "' --prefix '" + prefix + "' >/dev/null";
    return std::system(command.c_str()) == 0;
}

}  // namespace test_support
