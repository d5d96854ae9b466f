#include "text_codec.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// Converts in one go; false when iconv cannot open, meets an invalid or unconvertible
// sequence, or produces nothing.
bool Convert(const char* to, const char* from, const std::string& in, std::string& out) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::vector<char> buf(in.size() * 4 + 16);
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    char* outPtr = buf.data();
    size_t outLeft = buf.size();
    const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1)) return false;
    out.assign(buf.data(), buf.size() - outLeft);
    return !out.empty();
}

// What the system puts for a character it cannot convert.
constexpr char kReplacement = '?';

// Length of the well-formed UTF-8 character at text[i], or 0 with bad set to the length of
// its maximal ill-formed part (at least 1), which is replaced as one character.
size_t Utf8CharLength(const std::string& text, size_t i, size_t& bad) {
    const auto b = static_cast<unsigned char>(text[i]);
    bad = 1;
    if (b < 0x80) return 1;
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) length = 2;
    else if (b >= 0xE0 && b <= 0xEF) length = 3;
    else if (b >= 0xF0 && b <= 0xF4) length = 4;
    else return 0;
    // The second byte's range excludes overlong forms, surrogates and code points past U+10FFFF.
    if (b == 0xE0) low = 0xA0;
    else if (b == 0xED) high = 0x9F;
    else if (b == 0xF0) low = 0x90;
    else if (b == 0xF4) high = 0x8F;
    for (size_t k = 1; k < length; ++k) {
        if (i + k >= text.size()) return 0;
        const auto c = static_cast<unsigned char>(text[i + k]);
        if (c < low || c > high) return 0;
        bad = k + 1;
        low = 0x80;
        high = 0xBF;
    }
    return length;
}

// Step one: every ill-formed part of the UTF-8 text (a stray byte, a character cut short)
// becomes the replacement character; the rest is kept.
std::string WellFormedUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t bad = 0;
        const size_t length = Utf8CharLength(text, i, bad);
        if (length == 0) {
            out += kReplacement;
            i += bad;
            continue;
        }
        out.append(text, i, length);
        i += length;
    }
    return out;
}

// Step two: well-formed UTF-8 to code page 936, a character the code page has no place for
// becoming the replacement character. Empty when the converter cannot be opened.
std::string Utf8ToCodePage936(const std::string& utf8) {
    iconv_t cd = iconv_open("CP936", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    std::vector<char> buf(utf8.size() * 2 + 16);  // a code page 936 character never outgrows its UTF-8
    char* inPtr = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* outPtr = buf.data();
    size_t outLeft = buf.size();
    while (inLeft > 0 && iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
        if (errno != EILSEQ || outLeft == 0) break;
        size_t bad = 0;
        size_t skip = Utf8CharLength(utf8, utf8.size() - inLeft, bad);
        if (skip == 0) skip = bad;
        *outPtr++ = kReplacement;
        --outLeft;
        inPtr += skip;
        inLeft -= skip;
    }
    iconv_close(cd);
    return std::string(buf.data(), buf.size() - outLeft);
}

// Texts are zero-terminated where they come from: convert up to the first zero byte.
std::string UpToNul(const std::string& text) {
    const auto nul = text.find('\0');
    return nul == std::string::npos ? text : text.substr(0, nul);
}

}  // namespace

std::string Utf8ToLocal(const std::string& text) {
    const std::string wellFormed = WellFormedUtf8(UpToNul(text));
    if (wellFormed.empty()) return text;
    std::string out = Utf8ToCodePage936(wellFormed);
    return out.empty() ? text : out;
}

std::string Utf8ToLocal(const char* text) { return text == nullptr ? std::string() : Utf8ToLocal(std::string(text)); }

std::string LocalToUtf8(const std::string& text) {
    std::string out;
    if (Convert("UTF-8", "CP936", UpToNul(text), out)) return out;
    // Keep what converts: a byte that starts no valid character is dropped on its own.
    const std::string src = UpToNul(text);
    out.clear();
    for (size_t i = 0; i < src.size();) {
        std::string piece;
        const bool lead = static_cast<unsigned char>(src[i]) >= 0x81 && i + 1 < src.size();
        if (lead && Convert("UTF-8", "CP936", src.substr(i, 2), piece)) {
            out += piece;
            i += 2;
            continue;
        }
        if (Convert("UTF-8", "CP936", src.substr(i, 1), piece)) out += piece;
        ++i;
    }
    return out;
}

QString LocalToQString(const std::string& text) { return QString::fromUtf8(LocalToUtf8(text)); }

std::string QStringToLocal(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return Utf8ToLocal(std::string(utf8.constData(), static_cast<size_t>(utf8.size())));
}

}  // namespace platform
