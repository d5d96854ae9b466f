#include "device_nodes.h"

#include <glob.h>

#include "visa_paths.h"

namespace visa {
namespace {

void AppendGlob(const std::string& pattern, std::vector<std::string>& out) {
    glob_t g{};
    if (glob(pattern.c_str(), 0, nullptr, &g) == 0) {
        for (std::size_t i = 0; i < g.gl_pathc; ++i) out.emplace_back(g.gl_pathv[i]);
    }
    globfree(&g);
}

}  // namespace

std::vector<std::string> DeviceNodes(int kind) {
    const Paths paths = CurrentPaths();
    std::vector<std::string> nodes;
    if (kind == 1) {
        AppendGlob(paths.usbDevDir + "/usbtmc*", nodes);
    } else if (kind == 3) {
        nodes = paths.serialExtra;
        for (const char* adaptor : {"ttyUSB", "ttyACM", "ttyAMA"})
            AppendGlob(paths.serialDevDir + "/" + adaptor + "*", nodes);
    }
    return nodes;
}

}  // namespace visa
