#include "local_text.h"

namespace acquire {
namespace {

// Lead bytes of code page 936 two-byte characters.
bool IsLeadByte(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x81 && b <= 0xFE;
}

// Second bytes of code page 936 two-byte characters.
bool IsTrailByte(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x40 && b <= 0xFE && b != 0x7F;
}

// Length of the character at text[i]: a lead byte not followed by a trail byte (a line
// feed after a UTF-8 byte, say) is a character on its own.
std::size_t CharLength(std::string_view text, std::size_t i) {
    return IsLeadByte(text[i]) && i + 1 < text.size() && IsTrailByte(text[i + 1]) ? 2 : 1;
}

}  // namespace

std::size_t LocalFind(std::string_view text, std::string_view what) {
    if (what.empty()) return 0;
    for (std::size_t i = 0; i + what.size() <= text.size();) {
        if (text.compare(i, what.size(), what) == 0) return i;
        i += CharLength(text, i);
    }
    return std::string::npos;
}

bool CutBefore(std::string& text, std::string_view what) {
    const std::size_t pos = LocalFind(text, what);
    if (pos == std::string::npos) return false;
    text.resize(pos);
    return true;
}

std::string LocalReplaceAll(std::string_view text, std::string_view what, std::string_view with) {
    std::string out;
    while (!what.empty()) {
        const std::size_t pos = LocalFind(text, what);
        if (pos == std::string::npos) break;
        out.append(text.substr(0, pos)).append(with);
        text.remove_prefix(pos + what.size());
    }
    out.append(text);
    return out;
}

std::string TrimSpace(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(kSpace);
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace acquire
