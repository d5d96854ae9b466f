#include "link_message.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex g_hookMutex;
LinkMessageHook g_hook;
}  // namespace

void SetLinkMessageHook(LinkMessageHook hook) {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_hook = std::move(hook);
}

void ShowLinkMessage(const std::string& text) {
    LinkMessageHook hook;
    {
        std::lock_guard<std::mutex> lock(g_hookMutex);
        hook = g_hook;
    }
    // Called without the lock held: the box is modal and may run for a long time.
    if (hook) {
        hook(text);
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}
