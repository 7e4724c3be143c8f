#pragma once

#include "dsp/effects/BlockRamp.h"
#include "dsp/effects/MorFX.h"

#include <initializer_list>
#include "dsp/common/ParameterGlide.h"
#include "dsp/effects/SwitchDip.h"
#include "platform/UnforkedPages.h"

#include <array>
#include <vector>

// Two short ambiences without recirculation: the band-limited mono input runs through lattice all-pass
// sections laid along one buffer; left and right take different section outputs, mixed with the dry signal as
// a crossfade. This base holds what they share: the buffer, the base spacing T, the input filter states, the
// texts and the rate hand-over. New section lengths rearrange what the buffer holds: the ambience's input and
// output fade out, it starts again empty with the new lengths, and both fade in.
class AmbienceReverb : public MorFX
{
public:
    enum Parameter
    {
        mixParameter = 0,
        timeParameter = 2,
        lowEqParameter = 3,
        highEqParameter = 4,
    };

    // The base spacing T in frames.
    float getSpacing() const noexcept { return spacing; }
    float getSectionGain() const noexcept { return sectionGain; }

protected:
    void prepare() override;
    bool isPrepared() const noexcept override { return ! buffer.empty(); }
    // `bufferSeconds` of buffer; the Low EQ coefficient is `lowScale` v / rate.
    // The ambience kinds and defaults, with the effect's name and its parameters' names.
    AmbienceReverb (float bufferSeconds, float lowScale, const char* name, std::initializer_list<const char*> names);

    void applyParameter (int index) override;
    // Start of a block that runs: the shared glides and the section gain follow their targets; true on the first
    // block after a rate change, when every glide takes its target at once.
    bool beginBlock (int count) noexcept;
    // For each frame: the share of the ambience's input and output while new section lengths (`moveWanted`) take
    // over; `moveNow` turns true on the frame the effect is to take them (the buffer is then empty).
    float geometryShare (bool moveWanted, bool& moveNow) noexcept;
    // The same for section lengths kept as those asked for (`wanted`) and those in force (`inUse`): on the frame
    // the buffer is emptied, the wanted lengths come into force.
    template <std::size_t Count>
    float geometryShare (std::array<int, Count>& inUse, const std::array<int, Count>& wanted) noexcept
    {
        bool moveNow = false;
        const float share = geometryShare (inUse != wanted, moveNow);
        if (moveNow)
            inUse = wanted;
        return share;
    }

    vantor::platform::UnforkedVector<float> buffer;
    int bufferLength = 0, writeIndex = 0;
    float spacing = 285.0f;
    float mix = 0.5f;
    float highCoefficient = 1.0f, lowCoefficient = 0.0f;
    float lowPass = 0.0f, highPass = 0.0f;
    BlockRamp mixNow;
    ParameterGlide highNow, lowNow;
    SwitchDip geometryDip;
    float sectionGain = 0.0f; // the lattice sections' gain, by the effect's own law
    ParameterGlide gainNow;

private:
    float bufferSeconds, lowScale;
};

// Early reflections: a three-section chain that splits into two final sections, one per side.
class MorFX_EarlyRef final : public AmbienceReverb
{
public:
    MorFX_EarlyRef();

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    void applyParameter (int index) override;

private:
    std::array<int, 5> lengths {}, lengthsInUse {}; // asked for, and in force
};

// Overheads: two four-section chains whose lengths shrink or grow geometrically by a room-size factor; their
// outputs combine into a wide stereo image.
class MorFX_Overheads final : public AmbienceReverb
{
public:
    enum
    {
        diffusionParameter = 5,
        roomSizeParameter = 6,
    };

    MorFX_Overheads();

    int getSectionLength (int section) const noexcept { return lengths[static_cast<std::size_t> (section & 7)]; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    void applyParameter (int index) override;

private:
    void computeLengths() noexcept;

    float growth = 0.75f;
    std::array<int, 8> lengths {}, lengthsInUse {}; // asked for, and in force
};
