#pragma once

#include "dsp/effects/BlockRamp.h"
#include "dsp/effects/MorFX.h"
#include "dsp/common/ParameterGlide.h"
#include "dsp/effects/delays/DelayLine.h"
#include "platform/UnforkedPages.h"

#include <array>
#include <vector>

// The multi-head tape echo: one tape (a 3.01-second buffer) with four playback heads placed at shares of a
// common tape length; heads 1 and 2 hard right and left, heads 3 and 4 panned together and fed back through a
// level-dependent gain reduction and two tone stages; a random wow slowly varies the record delay. "Vintage"
// deepens the colouring, the gain, the compression and the wow together.
class MorFX_TapeDel final : public MorFX
{
public:
    enum Parameter
    {
        mixParameter = 0,
        syncParameter = 1,
        delayParameter = 2,
        feedbackParameter = 3,
        vintageParameter = 4,
        head1Parameter = 5,
        pan34Parameter = 9,
        vol34Parameter = 10,
    };

    static constexpr int headCount = 4;

    MorFX_TapeDel();

    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;
    float parseParameterText (int index, const char* text) const override;

    int getHeadDelayFrames (int head) const noexcept { return headDelay[static_cast<std::size_t> (head & 3)]; }
    int getTapeFrames() const noexcept { return tape.frames(); }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    bool isPrepared() const noexcept override { return ! (tape.empty() || wow.empty()); }
    std::int32_t tailRearm() const noexcept override { return tailLength + tape.frames(); }
    void prepare() override;
    void applyParameter (int index) override;
    void applyTempo() override;

private:
    void computeTapeLength() noexcept;
    void placeHeads() noexcept;
    void applyVintage (float vintage) noexcept;

    static constexpr int wowCells = 256;

    DelayLine tape;
    bool syncOn = false;
    std::array<int, headCount> headDelay {};
    double tapeLength = 4410.0;
    float lowCutCoefficient = 0.0f, lowCutState = 0.0f;
    float toneCoefficient = 0.0f, toneState = 0.0f;
    float feedback = 0.0625f;
    float mix = 0.5f;
    float headsVolume = 0.0f, headsPan = 0.5f;
    float vintage = 0.0f;
    vantor::platform::UnforkedVector<float> wow; // 256 cells and a guard cell
    int wowWrite = 0, wowReadIndex = 0;
    float wowReadFraction = 0.0f, wowStep = -1.0f;
    float wowMaxDelay = 57.33f, wowDepth = 0.0f;
    float compressorGain = 1.0f, compressorCoefficient = 0.0f;

    // Head moves cross-fade from the old reads to the new ones.
    std::array<int, headCount> fadeFrom {}, fadeTo {};
    float fadePosition = 1.0f;
    BlockRamp wetGain, dryGain;
    ParameterGlide loopGainNow, headsVolumeNow, headsPanNow;
    // Vintage moves its coefficients together, gliding.
    ParameterGlide colourNow, lowCutNow, toneNow, compressorNow;
};
