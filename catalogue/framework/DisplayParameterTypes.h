#pragma once

#include "catalogue/framework/ParameterType.h"

#include <cstdint>

// Float types that keep the linear mapping and only describe their value in words: mix balances, fades and
// waveform blends.
namespace Halden::T4M
{
class qdDSP;

// A balance between two named styles, 0..100 with "%.2f": "F:100% S:50%".
class qdParameterTypeStyleMix : public qdParameterTypeFloat
{
public:
    qdParameterTypeStyleMix (const char* nameA, const char* nameB);
    void getDisplayText (char* out, float n) const override;

protected:
    const char* nameA;
    const char* nameB;
};

// Fade-in above the centre, fade-out below it, 0..1 with "%.2f".
class qdParameterTypeThermionLFOFade : public qdParameterTypeFloat
{
public:
    qdParameterTypeThermionLFOFade();
    void getDisplayText (char* out, float n) const override;
};

// The two shares of a modulation-source mix, "70:30", without a unit.
class qdParameterTypeModSourceMix : public qdParameterTypeFloat
{
public:
    using qdParameterTypeFloat::qdParameterTypeFloat;
    void getDisplayText (char* out, float n) const override;
    void getUnitText (char* out, float n) const override;
};

// Shows a value of its own (not the one asked for): through the type of a node's parameter, or as a
// mute / solo state.
class qdParameterTypeMacroKnobDisplay : public qdParameterTypeFloat
{
public:
    qdParameterTypeMacroKnobDisplay (const char* format, const char* unit, float min, float max, qdDSP* node = nullptr,
                                     uint32_t tag = 0, float value = 0.0f);
    void getDisplayText (char* out, float n) const override;

    // tag is a parameter index of the node, or muteTag / soloTag.
    void setNode (qdDSP* newNode) { node = newNode; }
    void setTag (uint32_t newTag) { tag = newTag; }
    void setValue (float newValue) { value = newValue; }

    static constexpr uint32_t muteTag = ('m' << 24) | ('u' << 16) | ('t' << 8) | 'e';
    static constexpr uint32_t soloTag = ('s' << 24) | ('o' << 16) | ('l' << 8) | 'o';

protected:
    qdDSP* node;
    uint32_t tag;
    float value;
};

// Low and high shares, "25:75".
class qdParameterTypeLoHiBal : public qdParameterTypeFloat
{
public:
    using qdParameterTypeFloat::qdParameterTypeFloat;
    void getDisplayText (char* out, float n) const override;
};

namespace TalkBox
{
// The vowel at the value followed by the number: "AH - 0.250".
class qdParameterTypeVowel : public qdParameterTypeFloat
{
public:
    using qdParameterTypeFloat::qdParameterTypeFloat;
    void getDisplayText (char* out, float n) const override;
};
} // namespace TalkBox

namespace VintageBassline
{
// Envelope to filter frequency above the centre, to gain below it.
class qdParameterTypeEQEnv : public qdParameterTypeFloat
{
public:
    using qdParameterTypeFloat::qdParameterTypeFloat;
    void getDisplayText (char* out, float n) const override;
};

// Hard attack above the centre, soft below it.
class qdParameterTypeAttck : public qdParameterTypeFloat
{
public:
    using qdParameterTypeFloat::qdParameterTypeFloat;
    void getDisplayText (char* out, float n) const override;
};

// A blend along saw-octave, saw, square and sine.
class qdParameterTypeWaveform : public qdParameterTypeFloat
{
public:
    using qdParameterTypeFloat::qdParameterTypeFloat;
    void getDisplayText (char* out, float n) const override;
};
} // namespace VintageBassline

namespace ElectricPianoModel
{
// Hammer hardness: hard below the centre, soft above it.
class qdParameterAttack : public qdParameterTypeFloat
{
public:
    using qdParameterTypeFloat::qdParameterTypeFloat;
    void getDisplayText (char* out, float n) const override;
};

// Pickup blend between electrostatic and magnetic.
class qdParameterPUMix : public qdParameterTypeFloat
{
public:
    using qdParameterTypeFloat::qdParameterTypeFloat;
    void getDisplayText (char* out, float n) const override;
};
} // namespace ElectricPianoModel

namespace AnaloguePoly
{
// A wave morph in 300 steps from the first wave (named by the format text) through saw and square to
// narrowing pulses.
class qdParameterTypeThermionWave : public qdParameterTypeFloat
{
public:
    using qdParameterTypeFloat::qdParameterTypeFloat;
    void getDisplayText (char* out, float n) const override;
};
} // namespace AnaloguePoly
} // namespace Halden::T4M
