#pragma once

#include "catalogue/framework/FloatParameterTypes.h"

#include <string>

// Delay and envelope times: squared delay-time ranges shown in ms or s, multi-tap delays with tempo-sync units,
// envelope times, and a squared type that shows one special value as a word.
namespace Halden::T4M
{
namespace Delay
{
// Milliseconds as whole numbers, seconds with two decimals from 999.5 ms.
class qdParameterTypeDelayTime : public qdParameterTypeSquared
{
public:
    using qdParameterTypeSquared::qdParameterTypeSquared;
    void getDisplayText (char* out, float n) const override;
    void getUnitText (char* out, float n) const override;
};
} // namespace Delay

namespace DynamicDelay
{
class qdParameterTypeDelayTime : public Delay::qdParameterTypeDelayTime
{
public:
    using Delay::qdParameterTypeDelayTime::qdParameterTypeDelayTime;
};
} // namespace DynamicDelay

namespace ProDelay
{
// As the plain delay time, but milliseconds with one decimal.
class ParameterInfo_PD_DelayTime : public Delay::qdParameterTypeDelayTime
{
public:
    using Delay::qdParameterTypeDelayTime::qdParameterTypeDelayTime;
    void getDisplayText (char* out, float n) const override;
};
} // namespace ProDelay

class ParameterInfo_SM_DelayTime : public ProDelay::ParameterInfo_PD_DelayTime
{
public:
    using ProDelay::ParameterInfo_PD_DelayTime::ParameterInfo_PD_DelayTime;
};

namespace ThermionDelay
{
// Shows half the plain time (the time of one of two taps), at least 1 ms.
class ParameterInfoDelayTime : public qdParameterTypeSquared
{
public:
    using qdParameterTypeSquared::qdParameterTypeSquared;
    void getDisplayText (char* out, float n) const override;
    void getUnitText (char* out, float n) const override;
};
} // namespace ThermionDelay

namespace FinalDelay
{
class ParameterInfoDelayTime : public ThermionDelay::ParameterInfoDelayTime
{
public:
    using ThermionDelay::ParameterInfoDelayTime::ParameterInfoDelayTime;
};
} // namespace FinalDelay

// A type that shows one normalised value (specialValue) as a word of its own, without unit.
template <class Base>
class SpecialParameterDisplay : public Base
{
public:
    SpecialParameterDisplay (const char* format, const char* unit, float min, float max, float specialValue,
                             const char* specialText)
        : Base (format, unit, min, max),
          specialValue (specialValue),
          specialText (specialText != nullptr ? specialText : "")
    {
    }

    void getDisplayText (char* out, float n) const override
    {
        if (n == specialValue)
            formatParameterText (out, "%s", specialText.c_str());
        else
            Base::getDisplayText (out, n);
    }

    void getDisplayTextWithUnit (char* out, float n) const override
    {
        if (n == specialValue)
            getDisplayText (out, n);
        else
            Base::getDisplayTextWithUnit (out, n);
    }

protected:
    float specialValue;
    std::string specialText; // an owned copy
};

namespace MultiTapDelay
{
// A tap time of max x n seconds (x n again when squared); in sync mode the same number counts sixteenths.
class qdParameterTypeDelay : public qdParameterTypeFloat
{
public:
    qdParameterTypeDelay (const char* format, const char* unit, float min, float max, bool sync, bool squared);

    void getDisplayText (char* out, float n) const override;
    void getUnitText (char* out, float n) const override;
    float parseText (const char* text, float current) const override;
    float toPlain (float n) const override;

protected:
    qdParameterTypeDelay (const char* format, const char* unit, float min, float max, bool sync, bool squared,
                          const char* millisecondsText, const char* secondsText);

    bool sync;
    bool squared;
    const char* millisecondsText;
    const char* secondsText;
};
} // namespace MultiTapDelay

namespace MultiTapSurround
{
// As the multi-tap delay's, with units written without a leading blank.
class qdParameterTypeDelay : public MultiTapDelay::qdParameterTypeDelay
{
public:
    qdParameterTypeDelay (const char* format, const char* unit, float min, float max, bool sync, bool squared);
};
} // namespace MultiTapSurround

// Envelope times up to max seconds: a square law to max / 100 at the centre, then exponential to max.
class T4EnvelopeTime : public qdParameterTypeFloat
{
public:
    using qdParameterTypeFloat::qdParameterTypeFloat;
    void getDisplayText (char* out, float n) const override;
    void getUnitText (char* out, float n) const override;
    float parseText (const char* text, float current) const override;
    float toPlain (float n) const override;
};

// The envelope-time curve counted in sixteenths.
class T4EnvelopeTimeSync : public T4EnvelopeTime
{
public:
    using T4EnvelopeTime::T4EnvelopeTime;
    void getDisplayText (char* out, float n) const override;
    void getUnitText (char* out, float n) const override;
};
} // namespace Halden::T4M
