#pragma once

#include "catalogue/framework/ParameterType.h"

// Float types with a mapping of their own, or a display and parsing that follow a curve: ratios, rates,
// reverb times, filter Q and compressor times.
namespace Halden::T4M
{
// The ratio of two delay times, "80:100" below the centre and "100:80" above it.
class qdParameterTypeDelayRatio : public qdParameterTypeFloat
{
public:
    using qdParameterTypeFloat::qdParameterTypeFloat;
    void getDisplayText (char* out, float n) const override;
    float parseText (const char* text, float current) const override;
};

// A rate that is 1 at the centre: linear from min below it, a cubic curve up to max above it.
class qdParameterTypeLfoRate : public qdParameterTypeFloat
{
public:
    // The slopes follow from the range: slopeBelow = (1 - min) x 2, curveAbove = (max - (2 - min)) x 8.
    qdParameterTypeLfoRate (float min, float max, const char* unit);
    // The slopes as given.
    qdParameterTypeLfoRate (const char* format, const char* unit, float min, float max, float slopeBelow,
                            float curveAbove);

    void getDisplayText (char* out, float n) const override;
    float parseText (const char* text, float current) const override;
    float toPlain (float n) const override;

protected:
    float slopeBelow;
    float curveAbove;
};

// A limiter threshold of -12..12 dB with "Off" at the top.
class qdParameterTypeLimThresh : public qdParameterTypeFloat
{
public:
    using qdParameterTypeFloat::qdParameterTypeFloat;
    void getDisplayText (char* out, float n) const override;
    void getUnitText (char* out, float n) const override;
    float toPlain (float n) const override;
};

namespace Gain
{
// A fader whose bottom shows "-inf".
class qdParameterTypeMixerFader : public qdParameterTypeFloat
{
public:
    using qdParameterTypeFloat::qdParameterTypeFloat;
    void getDisplayText (char* out, float n) const override;
};
} // namespace Gain

namespace DigitalDistortion
{
// Bit depth 16 down to 2 over three linear segments.
class qdParameterTypeBits : public qdParameterTypeFloat
{
public:
    using qdParameterTypeFloat::qdParameterTypeFloat;
    float toPlain (float n) const override;
};
} // namespace DigitalDistortion

namespace Compressor
{
// Ratio r = 1 / (1 - 0.99 n), shown "r:1" from 10:1 up.
class qdParameterTypeCompressorRatio : public qdParameterTypeFloat
{
public:
    using qdParameterTypeFloat::qdParameterTypeFloat;
    void getDisplayText (char* out, float n) const override;
    float parseText (const char* text, float current) const override;

protected:
    static float ratioOf (float n);
    // A typed ratio back to the normalised value; current when nothing can be read.
    float parseRatio (const char* text, float current) const;
};
} // namespace Compressor

namespace Dyn3Compressor
{
// The compressor ratio, always shown with the format.
class qdParameterTypeRatioDyn3 : public Compressor::qdParameterTypeCompressorRatio
{
public:
    using Compressor::qdParameterTypeCompressorRatio::qdParameterTypeCompressorRatio;
    void getDisplayText (char* out, float n) const override;
};
} // namespace Dyn3Compressor

namespace Expander
{
// The compressor ratio shown the other way round, "1:r"; a typed "1:" is skipped.
class qdParameterTypeExpanderRatio : public Compressor::qdParameterTypeCompressorRatio
{
public:
    using Compressor::qdParameterTypeCompressorRatio::qdParameterTypeCompressorRatio;
    void getDisplayText (char* out, float n) const override;
    float parseText (const char* text, float current) const override;
};
} // namespace Expander

namespace StereoReverb
{
// Reverb time (n + 0.45) / (1 - n), "+inf" at the top.
class qdParameterTypeW2RevT : public qdParameterTypeFloat
{
public:
    using qdParameterTypeFloat::qdParameterTypeFloat;
    void getDisplayText (char* out, float n) const override;
    float parseText (const char* text, float current) const override;
};
} // namespace StereoReverb

namespace SurroundReverb
{
class qdParameterTypeW5RevT : public StereoReverb::qdParameterTypeW2RevT
{
public:
    using StereoReverb::qdParameterTypeW2RevT::qdParameterTypeW2RevT;
};
} // namespace SurroundReverb

namespace ThreeBandEQ
{
// Filter Q 1 / (2 - 1.9 n).
class qdParameterTypeQ : public qdParameterTypeFloat
{
public:
    using qdParameterTypeFloat::qdParameterTypeFloat;
    void getDisplayText (char* out, float n) const override;
    float parseText (const char* text, float current) const override;
};
} // namespace ThreeBandEQ

class qdParameterTypeSMQ : public ThreeBandEQ::qdParameterTypeQ
{
public:
    using ThreeBandEQ::qdParameterTypeQ::qdParameterTypeQ;
};

namespace AnimatedReverb
{
// Compressor attack in ms: exp (logRatio x 0.82525 x n) x base x 1000.
class qdParameterTypeCompAttack : public qdParameterTypeFloat
{
public:
    qdParameterTypeCompAttack (const char* format, const char* unit, float min, float max, float base, float top,
                               float logRatio);
    float toPlain (float n) const override;

protected:
    float base; // seconds
    float top;
    float logRatio;
};

// Compressor release in ms: exp ((0.4658 n + 0.3335) x logRatio) x base x 1000.
class qdParameterTypeCompRelease : public qdParameterTypeCompAttack
{
public:
    using qdParameterTypeCompAttack::qdParameterTypeCompAttack;
    float toPlain (float n) const override;
};
} // namespace AnimatedReverb

class qdParameterTypeCompAttackSM : public AnimatedReverb::qdParameterTypeCompAttack
{
public:
    using AnimatedReverb::qdParameterTypeCompAttack::qdParameterTypeCompAttack;
};

class qdParameterTypeCompReleaseSM : public AnimatedReverb::qdParameterTypeCompRelease
{
public:
    using AnimatedReverb::qdParameterTypeCompRelease::qdParameterTypeCompRelease;
};
} // namespace Halden::T4M
