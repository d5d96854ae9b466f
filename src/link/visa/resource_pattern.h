#pragma once
// VISA resource expressions: "?" any one character, "*" zero or more of the item before it,
// "+" one or more, "[...]" / "[^...]" sets; everything else literal; case-insensitive; the
// whole name must match.
#include <string>

namespace visa {

// False as well when the expression is malformed.
bool MatchesResourcePattern(const std::string& expr, const std::string& name, bool* valid = nullptr);

}  // namespace visa
