#pragma once

#include <cstdint>

namespace Halden::T4M
{
class qdParameterType;
class qdDSP;

// A four-character group tag stored with its first character in the most significant byte ('text', 'butn').
constexpr int32_t fourCharGroup (const char (&tag)[5])
{
    return (int32_t) (((uint32_t) (uint8_t) tag[0] << 24) | ((uint32_t) (uint8_t) tag[1] << 16)
                      | ((uint32_t) (uint8_t) tag[2] << 8) | (uint32_t) (uint8_t) tag[3]);
}

inline constexpr int32_t textGroup = fourCharGroup ("text"); // rows that describe a text value
inline constexpr int32_t buttonGroup = fourCharGroup ("butn"); // rows of momentary buttons

// One row of a node's constant parameter table; row i describes parameter i.
struct T4ParameterInfo
{
    int32_t index; // the row's position
    const char* name; // short identifier that findParameter compares ("InHP")
    int32_t group; // section number, or textGroup / buttonGroup
    float defaultValue; // normalised 0..1
    const char* label; // display name ("Input HP")
    const qdParameterType* type; // maps and displays the value; null in rows without a type
    const char* description; // help text or null
    int32_t flags;
    const void* reserved;
};

// Observer of a node's parameters; the node owns it and deletes it with itself.
class T4ParameterListener
{
public:
    enum EventKind
    {
        nodeReleased = 0, // index -1, value 0
        parameterSet = 1 // index and new value
    };

    virtual void parameterEvent (qdDSP* node, int kind, int index, float value, int, int) = 0;
    virtual void nodeNotify() = 0;
    virtual void reservedOperation() {}
    virtual ~T4ParameterListener() = default;
};
} // namespace Halden::T4M
