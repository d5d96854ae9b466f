#pragma once
// Text in the program is kept as code page 936 (GBK) bytes, as the meter and its unit
// tables use them; it becomes Unicode only at the Qt boundary.
#include <QString>
#include <string>

namespace platform {

// UTF-8 to code page 936, as the system converts: an invalid sequence, a character cut at
// the end and a character code page 936 cannot hold each become "?", the rest converts.
// Returns the input unchanged only when a step gives no output (an empty text).
std::string Utf8ToLocal(const std::string& text);
std::string Utf8ToLocal(const char* text);

// Code page 936 to UTF-8; bytes that do not convert are dropped.
std::string LocalToUtf8(const std::string& text);

// The display helpers: code page 936 bytes <-> QString.
QString LocalToQString(const std::string& text);
std::string QStringToLocal(const QString& text);

}  // namespace platform
