#pragma once

#include "catalogue/framework/ParameterType.h"

// The float-valued parameter types: each changes the mapping, display or parsing of qdParameterTypeFloat.
namespace Halden::T4M
{
// (max - min) x n² + min.
class qdParameterTypeSquared : public qdParameterTypeFloat
{
public:
    using qdParameterTypeFloat::qdParameterTypeFloat;
    float parseText (const char* text, float current) const override;
    float toPlain (float n) const override;
    int getKind() const override { return 2; }
};

// Bipolar square law around the centre: (2n - 1)² x max, negative below the centre.
class qdParameterTypeBiSquared : public qdParameterTypeFloat
{
public:
    using qdParameterTypeFloat::qdParameterTypeFloat;
    float parseText (const char* text, float current) const override;
    float toPlain (float n) const override;
    int getKind() const override { return 3; }
};

// n^exponent x (max - min) + min.
class qdParameterTypePower : public qdParameterTypeFloat
{
public:
    qdParameterTypePower (const char* format, const char* unit, float min, float max, float exponent)
        : qdParameterTypeFloat (format, unit, min, max), exponent (exponent)
    {
    }
    float parseText (const char* text, float current) const override;
    float toPlain (float n) const override;
    int getKind() const override { return 4; }

protected:
    float exponent;
};

// Decibels of n² below max; values under min display belowMinText ("-Inf").
class qdParameterTypedB : public qdParameterTypeFloat
{
public:
    qdParameterTypedB (const char* format, const char* unit, float min, float max, const char* belowMinText)
        : qdParameterTypeFloat (format, unit, min, max, 0), belowMinText (belowMinText)
    {
    }
    void getDisplayText (char* out, float n) const override;
    float parseText (const char* text, float current) const override;
    float toPlain (float n) const override;
    int getKind() const override { return 6; }
    virtual float fromPlain (float plain) const;

protected:
    const char* belowMinText;
};

// Decibels of n (not n²) below max.
class qdParameterTypeLin_dB : public qdParameterTypedB
{
public:
    using qdParameterTypedB::qdParameterTypedB;
    float parseText (const char* text, float current) const override;
    float toPlain (float n) const override;
};

class qdParameterTypePercent : public qdParameterTypeFloat
{
public:
    using qdParameterTypeFloat::qdParameterTypeFloat;
    int getKind() const override { return 11; }
};

class qdParameterTypeBiPercent : public qdParameterTypeFloat
{
public:
    using qdParameterTypeFloat::qdParameterTypeFloat;
    int getKind() const override { return 12; }
};

class qdParameterTypeCutBoost : public qdParameterTypeFloat
{
public:
    qdParameterTypeCutBoost (const char* format, const char* unit, float min, float max)
        : qdParameterTypeFloat (format, unit, min, max, 0)
    {
    }
    int getKind() const override { return 7; }
};

// Stereo position; format holds the three side letters (left, centre, right), max the full width.
class qdParameterTypePan : public qdParameterTypeFloat
{
public:
    using qdParameterTypeFloat::qdParameterTypeFloat;
    void getDisplayText (char* out, float n) const override;
    float parseText (const char* text, float current) const override;
    int getKind() const override { return 13; }
};

// Exponential min..max (min above 0); without a format it shows three significant digits with a metric prefix.
class qdParameterTypeExp : public qdParameterTypeFloat
{
public:
    qdParameterTypeExp (float min, float max, const char* unit, const char* format);
    void getDisplayText (char* out, float n) const override;
    void getUnitText (char* out, float n) const override;
    float parseText (const char* text, float current) const override;
    float toPlain (float n) const override;
    int getKind() const override { return 8; }

    // Reads a number with metric suffixes ("2k5" is 2500, "4.7u" is 0.0000047).
    static double readEngineeringNumber (const char* text);

protected:
    float logRatio;
};

// (exp (n x curve) - 1) x scale + min + n x linear; a curve of 0 is linear.
class qdParameterTypeVariableExp : public qdParameterTypeFloat
{
public:
    qdParameterTypeVariableExp (float min, float max, float curve, const char* unit, const char* format);
    void getDisplayText (char* out, float n) const override;
    float parseText (const char* text, float current) const override;
    float toPlain (float n) const override;
    int getKind() const override { return 8; }

protected:
    float scale;
    float linear;
    float curve;
};

// Times in seconds, shown in ms below one second; with min <= 0 the first 2 % run linearly from 0 to max / 1000.
class qdParameterTypeSec : public qdParameterTypeFloat
{
public:
    qdParameterTypeSec (float min, float max);
    void getDisplayText (char* out, float n) const override;
    void getUnitText (char* out, float n) const override;
    float parseText (const char* text, float current) const override;
    float toPlain (float n) const override;
    int getKind() const override { return 9; }

protected:
    float logRatio;
    float linearScale;
};
} // namespace Halden::T4M
