#pragma once

#include <cstdint>
#include <string>

// Result of a file operation: code 0 on success, -1 at end of file, otherwise an error code; and a
// message for the caller.
struct StatusResult
{
    // Error codes as the host platform's file layer reports them.
    static constexpr std::int32_t E_FAIL = static_cast<std::int32_t> (0x80004005u);
    static constexpr std::int32_t E_ACCESSDENIED = static_cast<std::int32_t> (0x80070005u);
    static constexpr std::int32_t endOfFile = -1;

    std::int32_t code = 0;
    std::string message;

    bool ok() const noexcept { return code == 0; }

    static StatusResult success() { return {}; }
    static StatusResult failure (std::string text, std::int32_t failureCode = E_FAIL)
    {
        return { failureCode, std::move (text) };
    }
};
