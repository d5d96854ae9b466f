/*
 * Lists the usbtmc device paths by globbing the configured USB directory; no match gives an empty
 * list.
 */
#include "device_nodes.h"

#include <glob.h>

#include "visa_paths.h"

namespace visa {

std::vector<std::string> UsbDeviceNodes() {
    std::vector<std::string> nodes;
    glob_t g{};
    if (glob((CurrentPaths().usbDevDir + "/usbtmc*").c_str(), 0, nullptr, &g) == 0) {
        for (std::size_t i = 0; i < g.gl_pathc; ++i) nodes.emplace_back(g.gl_pathv[i]);
    }
    // Runs after a failed glob too, which may leave partial results.
    globfree(&g);
    return nodes;
}

}  // namespace visa
