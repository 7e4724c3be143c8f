#pragma once

#include <cstddef>
#include <cstdint>

namespace Halden::T4M
{
// Every text operation of a parameter type writes at most this many characters, terminator included, so a
// caller's buffer of this size always suffices.
inline constexpr std::size_t parameterTextCapacity = 128;

// The twelve note names and the octave number that note 60 displays with.
extern const char* const noteNames[12];
extern int32_t middleCOctave;

// Removes a leading "+" or "-" from a text that shows zero: "-0.0" -> "0.0", "+0" -> "0"; "-0.05" stays.
void stripZeroSign (char* text);

// Writes printf-style into out, bounded to parameterTextCapacity; a null format writes an empty text.
void formatParameterText (char* out, const char* format, ...);

// A shared, constant object that maps a normalised 0..1 value to the plain value a node uses, to display text
// with its unit, and back from typed text; it also tells the kind of control, the integer range and steps.
class qdParameterType
{
public:
    qdParameterType (const char* format, const char* unit, int32_t intMin, int32_t intRange, uint8_t flag = 1)
        : format (format), unit (unit), intMin (intMin), intRange (intRange), flag (flag)
    {
    }
    virtual ~qdParameterType() = default;

    qdParameterType (const qdParameterType&) = delete;
    qdParameterType& operator= (const qdParameterType&) = delete;

    virtual void getDisplayText (char* out, float n) const = 0;
    virtual void getUnitText (char* out, float n) const;
    virtual void getDisplayTextWithUnit (char* out, float n) const;
    virtual int toInteger (float n) const;
    virtual float fromInteger (int v) const;
    virtual float parseText (const char* text, float current) const = 0;
    virtual float toPlain (float n) const = 0;
    virtual float step (float n, int steps, int mode) const = 0;
    virtual int getIntRange() const { return intRange; }
    virtual int getIntMin() const { return intMin; }
    virtual const char* const* getStringList (int* count) const;
    virtual int getFlag() const { return flag; }
    virtual void setFlag (int value) { flag = (uint8_t) value; }
    virtual float getNormalisedMinimum() const { return 0.0f; }
    virtual float getNormalisedMaximum() const { return 1.0f; }
    virtual const char* getFormat() const { return format; }
    virtual const char* getUnit() const { return unit; }
    virtual int getKind() const = 0;

protected:
    const char* format;
    const char* unit;
    int32_t intMin;
    int32_t intRange;
    uint8_t flag;
};

// Linear mapping between min and max (plain units). The base of every float-valued type.
class qdParameterTypeFloat : public qdParameterType
{
public:
    qdParameterTypeFloat (const char* format, const char* unit, float min, float max, uint8_t flag = 1)
        : qdParameterType (format, unit, 0, 0, flag), min (min), max (max)
    {
    }

    void getDisplayText (char* out, float n) const override;
    float parseText (const char* text, float current) const override;
    float toPlain (float n) const override;
    float step (float n, int steps, int mode) const override;
    int getKind() const override { return 1; }

    float getMin() const { return min; }
    float getMax() const { return max; }

protected:
    // Reads a "%f" number from text; false when none can be read (a NaN reads as none).
    static bool readFloat (const char* text, float& value);
    // The typed number, or toPlain (current) when none can be read.
    float readPlainOrCurrent (const char* text, float current) const;
    // Limits v to the range, whichever way round min and max are stored.
    float clampToRange (float v) const;

    float min;
    float max;
};

// Integer values intMin..intMin + intRange; bigStep is the coarse step.
class qdParameterTypeInt : public qdParameterType
{
public:
    qdParameterTypeInt (const char* format, const char* unit, int32_t intMin, int32_t intRange, int32_t bigStep = 1)
        : qdParameterType (format, unit, intMin, intRange), bigStep (bigStep)
    {
    }

    void getDisplayText (char* out, float n) const override;
    float parseText (const char* text, float current) const override;
    float toPlain (float n) const override;
    float step (float n, int steps, int mode) const override;
    int getKind() const override { return 10; }

protected:
    int clampToIntRange (long v) const;

    int32_t bigStep;
};
} // namespace Halden::T4M
