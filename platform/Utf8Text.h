#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// Text from bytes that come from outside (a host, a file, the network) and should be UTF-8.
//
// juce::String keeps the bytes it is given and steps over a character by the length its first byte claims, so
// a sequence cut short at the end of the text takes every walk over the string (its length, a trim, a number
// read from it) past the string's own memory. These read the bytes up to the first zero byte or `size`: as
// UTF-8 when they are, and otherwise each byte as the Latin-1 character of that code, so the text keeps every
// byte and is always whole.
juce::String textFromUtf8 (const char* bytes, std::size_t size);
juce::String textFromUtf8 (const char* zeroTerminated);

// Whether the bytes, up to the first zero byte or `size`, are whole UTF-8 characters.
bool isUtf8 (const char* bytes, std::size_t size);
