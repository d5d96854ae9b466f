#pragma once
// A parameterised case named by the text it feeds in, so `ctest -N` and `ctest -R` read
// and select it: letters and digits as they are, a few signs by name (a minus before a digit), other bytes as xHH,
// white space at either end as "Space", everything else one "_".
#include <cstdio>
#include <string>
#include <string_view>

namespace test_support {

// The word for the sign at text[i], or nullptr when it has none.
inline const char* SignWord(std::string_view text, std::size_t i) {
    switch (text[i]) {
    case ' ': return i == 0 || i + 1 == text.size() ? "Space" : nullptr;
    case '-':  // a sign; a hyphen inside a word is a separator
        return i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9' ? "minus" : nullptr;
    case '+': return "plus";
    case '$': return "Dollar";
    case '#': return "Hash";
    case '&': return "Amp";
    case '\n': return "LF";
    case '\r': return "CR";
    default: return nullptr;
    }
}

inline std::string CaseName(std::string_view text) {
    std::string name;
    auto separate = [&name] {
        if (!name.empty() && name.back() != '_') name += '_';
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (const char* word = SignWord(text, i)) {
            separate();
            name += word;
            separate();
        } else if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            name += static_cast<char>(c);
        } else if (c >= 0x80) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "x%02X", c);
            name += hex;
        } else {
            separate();
        }
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name.empty() ? "Empty" : name;
}

}  // namespace test_support
