#pragma once
// The record a worker posts to a window: one reply text, owned by whoever holds the pointer.
#include <memory>
#include <string>

namespace platform {

struct ReplyRecord {
    std::string text;
};

using ReplyRecordPtr = std::unique_ptr<ReplyRecord>;

}  // namespace platform
