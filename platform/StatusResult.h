#pragma once

#include <cstdint>
#include <string>

// The result of a file operation: 0 for success, otherwise an error code and a message.
struct StatusResult
{
    static constexpr int32_t kFail = (int32_t) 0x80004005; // the generic failure code

    int32_t code = 0;
    std::string message;

    bool ok() const noexcept { return code == 0; }

    static StatusResult success() { return {}; }
    static StatusResult failure (std::string text, int32_t failureCode = kFail) { return { failureCode, std::move (text) }; }
};
