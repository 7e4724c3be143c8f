#pragma once

#include <array>
#include <cstddef>

// How each of the instrument's six sections is voiced: the source wave its samples are made from, the
// fixed formant filter that gives it its body, the soft onset baked into every sample, and the settings
// its engine part gets in the model patches.

enum class SourceWave
{
    sawtooth, // bowed strings: the string's stick-slip motion is close to a sawtooth
    pulse // brass: a narrow pulse is bright and buzzy, a wide one round and hollow
};

// One second-order stage of a formant filter (an analogue prototype evaluated at each harmonic).
struct FormantStage
{
    enum Kind
    {
        none,
        highPass,
        lowPass,
        peak
    };

    Kind kind = none;
    float frequency = 1000.0f; // Hz
    float q = 0.707f;
    float gainDb = 0.0f; // peaks only
};

struct SectionVoicing
{
    const char* name;
    SourceWave wave;
    float pulseWidth; // duty cycle of the pulse, 0..0.5
    std::array<FormantStage, 6> formant; // unused stages are `none`
    float onsetSeconds; // the fade-in every sample starts with
    float levelFactor; // balance between the sections (zone level factor)
    float attack; // part "Attack" (normalised)
    float release; // part "Release" (normalised)
    float octave; // part "Octave" (normalised; 0.5 = as played)
    bool bass; // plays the lower keyboard half in Split mode
};

constexpr int sectionCount = 6;

// Viola, Violin, Trumpet, Horn, Contra Bass, Cello: the order of the instrument's sections.
const std::array<SectionVoicing, sectionCount>& sectionVoicings();
