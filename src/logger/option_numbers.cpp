/*
 * Checks command-line texts with strtoll and inet_pton, accepting only a complete match.
 */
#include "option_numbers.h"

#include <arpa/inet.h>

#include <cerrno>
#include <cstdlib>

bool ParseInteger(const std::string& text, long long* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    *value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0';
}

bool ParsePort(const std::string& text, std::uint16_t* port) {
    long long value = 0;
    // The digit test refuses "+80" and " 80", which strtoll would accept; an empty text passes it
    // and fails in ParseInteger.
    if (text.find_first_not_of("0123456789") != std::string::npos || !ParseInteger(text, &value) || value < 1 ||
        value > 65535)
        return false;
    *port = static_cast<std::uint16_t>(value);
    return true;
}

bool IsIpv4Address(const std::string& text) {
    in_addr parsed{};
    return inet_pton(AF_INET, text.c_str(), &parsed) == 1;
}
