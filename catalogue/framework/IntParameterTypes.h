#pragma once

#include "catalogue/framework/ParameterType.h"

#include <memory>

// The integer-valued parameter types: switches, notes, counts with an "off" text and choice lists.
namespace Halden::T4M
{
// "On" above the centre, else "Off".
class qdParameterTypeOnOff : public qdParameterTypeInt
{
public:
    qdParameterTypeOnOff (const char* format = nullptr, const char* unit = nullptr, int32_t intMin = 0,
                          int32_t intRange = 1)
        : qdParameterTypeInt (format, unit, intMin, intRange)
    {
    }
    void getDisplayText (char* out, float n) const override;
    float parseText (const char* text, float current) const override;
    int getKind() const override { return 14; }
};

// MIDI note numbers shown as names ("%s%d": note 60 is "C3" with middleCOctave 3).
class qdParameterTypeNote : public qdParameterTypeInt
{
public:
    using qdParameterTypeInt::qdParameterTypeInt;
    void getDisplayText (char* out, float n) const override;
    float parseText (const char* text, float current) const override;
    int getKind() const override { return 16; }
};

// A count whose lowest value shows the format text instead ("Off", "Any", "OMNI", "Patch").
class qdParameterTypeOff123 : public qdParameterTypeInt
{
public:
    using qdParameterTypeInt::qdParameterTypeInt;
    void getDisplayText (char* out, float n) const override;
    float parseText (const char* text, float current) const override;
    int getKind() const override { return 15; }
};

// A choice from a "|"-separated list of names.
class qdParameterTypeString : public qdParameterTypeInt
{
public:
    // steps is the highest index, or (when negative) the number of entries minus 1.
    qdParameterTypeString (const char* list, int steps);

    // Replaces the list (see the constructor for steps); a null text or steps 0 leaves no entries.
    void setStringList (const char* list, int steps);

    void getDisplayText (char* out, float n) const override;
    float parseText (const char* text, float current) const override;
    const char* const* getStringList (int* count) const override;
    int getKind() const override { return 17; }

protected:
    std::unique_ptr<char[]> listText; // the copy, split at every "|"
    std::unique_ptr<const char*[]> entries; // pointers into listText
    int32_t count = 0;
};
} // namespace Halden::T4M
