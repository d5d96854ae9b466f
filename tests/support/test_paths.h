#pragma once
// Where tests put the files a person may want to look at (screenshots).
#include <cstdlib>
#include <filesystem>
#include <string>

namespace test_support {

// <build dir>/screenshots, created on first use.
inline std::string ScreenshotDir() {
    const char* env = std::getenv("MULTAVI_BUILD_DIR");
#ifdef MULTAVI_BUILD_DIR
    const std::string base = env != nullptr ? env : MULTAVI_BUILD_DIR;
#else
    const std::string base = env != nullptr ? env : ".";
#endif
    const std::filesystem::path dir = std::filesystem::path(base) / "screenshots";
    std::filesystem::create_directories(dir);
    return dir.string();
}

}  // namespace test_support
