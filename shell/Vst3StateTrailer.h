#pragma once

#include <cstddef>
#include <optional>

// The component state JUCE's VST3 client hands a host is the processor's chunk followed by a trailer of the
// client's own: eight zero bytes, a private section (a serialised value tree whose property "Bypass" holds
// the client's bypass flag), the section's size as a little-endian int64, and the text "JUCEPrivateData"
// without a terminator. Hosts store it in their projects, so every byte of it may be damaged.
//
// This reads the trailer without trusting it: every count and size in the private section is bounded by the
// bytes left in it, so any bytes are read or refused in one pass over them, and a refused section refuses the
// whole state.

// Why a private section was refused.
enum class PrivateSectionFault
{
    none,
    cutShort, // a name without its terminator, or a number or value running past the section's end
    countBeyondSection, // more properties, children or array items than the bytes left could hold
    negativeCount, // a count or size below zero
    malformedNumber, // a packed number of more than four bytes
    unnamed, // a tree type or property name that is empty
    valueSizeMismatch, // a value whose size disagrees with its kind
    tooDeep, // trees or arrays nested deeper than the client ever writes
};

struct PrivateSectionReading
{
    PrivateSectionFault fault = PrivateSectionFault::none;
    bool bypass = false; // the "Bypass" property as the client reads it; false when it is absent
};

// Reads a private section (the bytes between the eight zero bytes and the size).
PrivateSectionReading readPrivateSection (const void* data, std::size_t size);

struct Vst3StateParts
{
    const char* chunk = nullptr; // the processor's part of the state
    std::size_t chunkSize = 0;
    std::optional<bool> bypass; // nothing when the state carries no private section
    PrivateSectionFault fault = PrivateSectionFault::none; // why the state is refused, when it is
    bool isRefused() const noexcept { return fault != PrivateSectionFault::none; }
};

// Splits a component state into the processor's chunk and the client's bypass flag. A state that does not end
// in the trailer's text, or whose section size does not fit in it, is all chunk, as the client always took it.
Vst3StateParts splitVst3State (const void* data, std::size_t size);

// The text that ends a state with a trailer.
inline constexpr char kVst3PrivateDataMagic[] = "JUCEPrivateData";
