/*
 * Turns outside bytes into strings, cutting them at the first zero byte and then choosing between
 * a direct UTF-8 copy and a conversion byte by byte.
 */
#include "platform/Utf8Text.h"

#include <cstring>
#include <limits>

namespace
{
std::size_t lengthBeforeZero (const char* bytes, std::size_t size)
{
    const auto* zero = static_cast<const char*> (std::memchr (bytes, 0, size));
    return zero != nullptr ? (std::size_t) (zero - bytes) : size;
}
} // namespace

bool isUtf8 (const char* bytes, std::size_t size)
{
    if (bytes == nullptr)
        return true;
    const auto length = lengthBeforeZero (bytes, size);
    // The length is tested before the cast to int; longer input counts as not UTF-8.
    return length <= (std::size_t) std::numeric_limits<int>::max()
           && juce::CharPointer_UTF8::isValidString (bytes, (int) length);
}

juce::String textFromUtf8 (const char* bytes, std::size_t size)
{
    if (bytes == nullptr)
        return {};
    const auto length = lengthBeforeZero (bytes, size);
    if (isUtf8 (bytes, length))
        return juce::String (juce::CharPointer_UTF8 (bytes), juce::CharPointer_UTF8 (bytes + length));

    juce::String text;
    // A Latin-1 character takes at most two bytes in UTF-8: 0xE9 becomes 0xC3 0xA9.
    text.preallocateBytes (2 * length);
    for (std::size_t i = 0; i < length; ++i)
        text += (juce::juce_wchar) static_cast<unsigned char> (bytes[i]);
    return text;
}

juce::String textFromUtf8 (const char* zeroTerminated)
{
    return zeroTerminated != nullptr ? textFromUtf8 (zeroTerminated, std::strlen (zeroTerminated)) : juce::String();
}
