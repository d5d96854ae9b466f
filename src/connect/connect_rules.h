#pragma once
// The text rules of the connect sequence and the connection dialog. They work on the
// meter's raw replies and the VISA resource strings, and touch no window or link, so
// each can be checked case by case.
#include <cstddef>
#include <string>

namespace connect_rules {

// The last n characters of text, or all of it when it is not longer.
std::string LastChars(const std::string& text, std::size_t n);

// True when the "*ODN?" reply names one of the two small models (class 4).
bool IsSmallModel(const std::string& odnReply);

// The class digit in the last three characters of an "*IDN?" reply, tested in the order
// 1, 2, 3 and only up to highestClass (Class3 on the VISA link, Class2 over LAN); 0 when
// none matches, which leaves the model class as it was.
int IdentityClass(const std::string& idnReply, int highestClass);

// The dual check on a "MEAS?" reply: 1 when its first line has its first comma at
// position 5 or later and at least three characters between that comma and the line
// feed; 0 otherwise (also for a reply without a line feed).
int DualCheck(const std::string& measReply);

// The secondary function code named in a "FUNC2?" reply (Dcv VOLT, Acv VOLT AC, Dci CURR,
// Aci CURR AC, Freq FREQ; the AC names first, since they contain the plain ones); previous
// when none.
int SecondaryFunctionFrom(const std::string& func2Reply, int previous);

// Connection dialog list entries. USB: the resource string past its first 22 characters,
// cut before the next "::" (empty without one), marked "(DMM)" when the last three
// characters of the identity hold ",1", ",2" or ",3".
std::string UsbEntryText(const std::string& resource, const std::string& identity);
// COM: the resource string before its first "::" with "ASRL" turned into "COM", marked
// "(DMM)" when the last four characters of the identity hold ",3".
std::string ComEntryText(const std::string& resource, const std::string& identity);

}  // namespace connect_rules
