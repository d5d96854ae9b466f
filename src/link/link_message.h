#pragma once
// The link's messages to the user. The link shows no windows itself: it hands the text to
// a hook that the application sets at start (a message box with OK and the application's
// name as caption); without a hook the text goes to standard error.
#include <functional>
#include <string>

using LinkMessageHook = std::function<void(const std::string& text)>;
// An empty hook restores standard error.
void SetLinkMessageHook(LinkMessageHook hook);
// Hands text to the hook and returns when it has returned (when the box was dismissed).
void ShowLinkMessage(const std::string& text);
