#pragma once
// Searching and cutting code page 936 texts. A two-byte character's second byte may be
// an ASCII letter (the Fahrenheit sign is A8 48, "H"), so every search here walks the text
// character by character: a match never starts inside a two-byte character.
#include <string>
#include <string_view>

namespace acquire {

// Byte position of the first occurrence of what, or std::string::npos.
std::size_t LocalFind(std::string_view text, std::string_view what);
inline bool LocalContains(std::string_view text, std::string_view what) {
    return LocalFind(text, what) != std::string::npos;
}

// Cuts text before the first occurrence of what; false (text unchanged) when absent.
bool CutBefore(std::string& text, std::string_view what);

// Every occurrence of what replaced by with.
std::string LocalReplaceAll(std::string_view text, std::string_view what, std::string_view with);

// Leading and trailing blanks, tabs and line ends removed.
std::string TrimSpace(std::string_view text);

}  // namespace acquire
