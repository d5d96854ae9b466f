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

// Texts are zero-terminated where they come from: convert up to the first zero byte.
std::string UpToNul(const std::string& text) {
    const auto nul = text.find('\0');
    return nul == std::string::npos ? text : text.substr(0, nul);
}

}  // namespace

std::string Utf8ToLocal(const std::string& text) {
    std::string out;
    if (!Convert("CP936", "UTF-8", UpToNul(text), out)) return text;
    return out;
}

std::string Utf8ToLocal(const char* text) {
    return text == nullptr ? std::string() : Utf8ToLocal(std::string(text));
}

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

QString LocalToQString(const std::string& text) {
    return QString::fromUtf8(LocalToUtf8(text));
}

std::string QStringToLocal(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return Utf8ToLocal(std::string(utf8.constData(), static_cast<size_t>(utf8.size())));
}

}  // namespace platform
