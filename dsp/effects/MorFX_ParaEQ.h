#pragma once

#include "dsp/effects/BlockRamp.h"
#include "dsp/effects/GlidingBiquad.h"
#include "dsp/effects/MorFX.h"
#include "dsp/common/ParameterGlide.h"

#include <atomic>
#include <cstdint>

// Two parametric bands per channel (state-variable band-pass sections whose frequency coefficient comes
// from a correction table), an output gain and two fixed "Hype" shelves at 100 Hz and 6 kHz.
// Band changes are collected between blocks and redesigned at the next block start, then ramped.
class MorFX_ParaEQ final : public MorFX
{
public:
    enum Parameter
    {
        output = 0,
        gain1 = 2,
        freq1Index = 3,
        width1 = 4,
        gain2 = 5,
        freq2Index = 6,
        width2 = 7,
        hypeLow = 8,
        hypeHigh = 9,
    };

    // Design targets of one band from its gain and width values (0..1) and its frequency in Hz.
    struct BandTargets
    {
        float cut = 0.0f; // the band-pass term added to the input: negative for a boost
        float tune = 0.0f; // the frequency coefficient
        float damp = 0.0f; // the bandwidth factor
    };
    static BandTargets designBand (float gainValue, float frequency, float widthValue, float rate) noexcept;

    // One band section's recursion state on one channel.
    struct BandState
    {
        float bp = 0.0f, lp = 0.0f, xPrev = 0.0f;
    };

    MorFX_ParaEQ();

    void getParameterName (int index, char* text, std::size_t capacity) const override;
    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;
    double tailSeconds (double bpm, double floorDb) const noexcept override;

    // The band's frequency in force: the one its stored value gives (the audio side cooks the same value).
    float getBandFrequency (int band) const noexcept;

protected:
    void afterChanges() override;
    void prepare() override;
    void afterRate() override;
    void render (float* frames, int count, double position, bool* silent) override;
    // At rest, a block runs the recursions frame by frame and aims nothing.
    bool holdsStill() const noexcept override { return resting; }
    void applyParameter (int index) override;

private:
    // The frequency coefficient moves by a constant ratio per frame (0.1 % of the way in octaves for blocks up
    // to 1000 frames, the whole way over longer blocks, and never faster than 20 octaves a second), so that a
    // sweep runs as fast at the bottom of the range as at the top; a straight line would race through the low
    // frequencies and ring.
    struct RatioRamp
    {
        float value = 0.0f, target = 0.0f, factor = 1.0f;
        // `steepest` bounds the per-frame ratio (>= 1).
        void beginBlock (int count, float steepest) noexcept;
        void advance() noexcept { value *= factor; }
        void snap() noexcept
        {
            value = target;
            factor = 1.0f;
        }
        void reset() noexcept
        {
            value = target = 0.0f;
            factor = 1.0f;
        }
    };
    struct Band
    {
        BlockRamp cut, damp;
        RatioRamp tune;
        // What the recursion runs with this frame: tune and damp held inside the stable region.
        float tuneNow = 0.0f, dampNow = 0.0f;
        void advance() noexcept;
    };

    struct BlockPlan
    {
        bool bandsSettled; // the bands hold their values through the block (already advanced for it)
        bool settled; // nothing moves within the block: the bands, the shelves and the output gain hold
    };
    // The block's glides and ramps (see `resting`).
    BlockPlan beginBlock (int count) noexcept;
    void designBands() noexcept;
    void designShelves (bool snap) noexcept;
    float processChannel (int channel, float input, float gain) noexcept;
    void renderSettled (float* frames, int count) noexcept;
    // A block in which a band, a shelf or the output gain moves, frame by frame (`bandsSettled`: the bands
    // hold their values, already advanced for the block).
    void renderMoving (float* frames, int count, bool bandsSettled) noexcept;

    float freq1 = 0.0f, freq2 = 0.0f;
    float steepestTuneRatio = 1.0f; // the bands' per-frame tune ratio at most, for the rate in force
    std::atomic<std::int32_t> changeCount { 1 };
    std::int32_t designedCount = 0;
    Band bands[2];
    bool bandOn[2] = { true, true }; // false while a band adds nothing and its gain rests
    BandState states[2][2]; // [channel][band]
    float outputGain = 1.0f;
    ParameterGlide outputGainNow; // what the audio thread plays
    GlidingBiquad highShelf[2], lowShelf[2];
    float highShelfGain = 1.0f, lowShelfGain = 1.0f;
    // Set by a block whose set-up found everything on its targets; cleared by whatever may move something (a
    // parameter, a design, a rate). While set, blocks skip the set-up: it would change nothing.
    bool resting = false;
};
