#pragma once

#include "dsp/effects/BlockRamp.h"
#include "dsp/effects/HalfbandPair.h"
#include "dsp/effects/MorFX.h"
#include "dsp/effects/reverbs/LinePoints.h"
#include "platform/UnforkedPages.h"

#include <algorithm>
#include <array>
#include <vector>

// Spring-tank reverb: the mono input passes a pre-delay, is band-limited and decimated, convolved with a
// spring impulse kernel, interpolated back, shaped by a low-cut stage, diffused by four all-pass stages and
// fed into a four-line feedback delay network; the output mixes the spring with two taps of the network.
class MorFX_SpringReverb final : public MorFX
{
public:
    enum Parameter
    {
        preDelay = 0,
        time = 1,
        lowCut = 2,
        diffusion = 3,
        width = 4,
        mix = 5,
    };

    MorFX_SpringReverb();

    void getParameterName (int index, char* text, std::size_t capacity) const override;
    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override;
    double tailSeconds (double bpm, double floorDb) const noexcept override;

    // How the convolution runs at the present rate: every this many frames, with this many kernel taps.
    int getDecimationFactor() const noexcept { return decimationFactor; }
    int getKernelLength() const noexcept { return kernelLength; }

protected:
    void render (float* frames, int count, double position, bool* silent) override;
    // Glides at rest on their targets, no pre-delay change waiting and no hold under way: a block aims nothing.
    bool holdsStill() const noexcept override
    {
        return glidesAtRest && running.wetNow.value == wetTarget && ! preDelayPending && holdCounter <= 0;
    }
    bool isPrepared() const noexcept override { return ! inputLine.empty(); }
    void afterRate() override;
    void prepare() override;
    std::span<float> lineStorage (int k) noexcept override
    {
        if (k == 0)
            return inputLine;
        return k > 0 && k <= static_cast<int> (tank.size()) ? std::span<float> (tank[static_cast<std::size_t> (k - 1)])
                                                            : std::span<float> {};
    }
    void applyParameter (int index) override;

private:
    static constexpr int historySize = 512;
    static constexpr int kernelLanes = 32;
    static constexpr int longestPaddedKernel = 288;

    // The input line's positions at the next frame: each is used there, then steps on. The input's write, and as
    // offsets from it the pre-delay's two reads and the five points of the diffusers (see DiffuserPoints).
    struct InputPoints : LinePoints<7>
    {
        int preDelayRead() const noexcept { return offsets[0]; }
        int secondPreDelayRead() const noexcept { return offsets[1]; }
        int diffuser1() const noexcept { return offsets[2]; }
        int diffuser2() const noexcept { return offsets[3]; }
        int diffuser3() const noexcept { return offsets[4]; }
        int diffuser4() const noexcept { return offsets[5]; }
        int diffusersEnd() const noexcept { return offsets[6]; }
    };

    // The tank's positions at the next frame's use: the write point of all four lines, and as offsets from it the
    // read points of each and the output taps (the same place in the first two lines).
    struct TankPoints : LinePoints<5>
    {
        int read (std::size_t line) const noexcept { return offsets[line]; }
        int out() const noexcept { return offsets[4]; }
    };

    struct Kernel;
    struct Chunk;

    // Asks for the cache lines of the lines, the kernel and its history that the block starting at these
    // positions will touch.
    inline void prefetchBlock (const InputPoints& in, const TankPoints& tk, int count) const noexcept;
    // The lines' part of it, when no stretch wraps in its line, and when one may.
    inline void prefetchUnwrapped (const InputPoints& in, const TankPoints& tk, int count) const noexcept;
    [[gnu::noinline]] void prefetchWrapping (const InputPoints& in, const TankPoints& tk, int count) const noexcept;
    // The positions of the next block in the input line and in the tank, from the write positions and `reads`.
    InputPoints inputPointsOfBlock() const noexcept;
    TankPoints tankPointsOfBlock() const noexcept;
    // Works out `reads` and the positions anew; runs whenever the pre-delay, the tank's size, the rate or the lines
    // change.
    void placeReads() noexcept;
    // A new pre-delay waits until the wet signal has faded out; the glides take their steps for the block.
    void takePreDelay (int count) noexcept;
    // Whether the glides of the glides' pass hold still through the block.
    bool beginGlides (int count) noexcept;
    [[gnu::noinline]] void beginMovingGlides (int count, float wet) noexcept;
    void applyMix();
    void applyDiffusion();
    int preDelayFor (float value) const noexcept;
    // The pre-delay and every glide take the values of the present settings at once, with no fade.
    void settleOnSettings() noexcept;
    // Every glide takes its target (the wet glide `wet`) and holds.
    void settleGlides (float wet) noexcept;

    // What a block carries over to the next, in the order the block reads it: the glides, the input's band
    // limit, the decimated kernel's running values, the spring's interpolation and low cut, the tank's
    // recursions. Each pass loads what it carries into registers at its start and stores it back at its end.
    struct Running
    {
        BlockRamp diffusion1Now, diffusion2Now, timeNow, widthNow, wetNow, dryNow;
        HalfbandPair inputFilter;
        int decimationCountdown = 1;
        int historyIndex = 1;
        float heldValue = 0.0f;
        float laterTapsSum = 0.0f;
        HalfbandPair outputFilter;
        BlockRamp lowCutCoefficientNow, lowCutMixNow;
        float lowCutState = 0.0f;
        float y1 = 0.0f, y2 = 0.0f, y3 = 0.0f, y4 = 0.0f;
    };

    vantor::platform::UnforkedVector<float> inputLine;
    int inputLength = 0;
    std::array<vantor::platform::UnforkedVector<float>, 4> tank;
    int tankLength = 0;
    int preDelaySamples = 0;
    float tankSize = 0.0f;

    // How far each read lies from the write position of its line, and the longest chunk the diffusers allow:
    // they stay the same from block to block until the pre-delay, the tank's size or the rate changes.
    struct ReadDistances
    {
        int preDelayRead = 0, secondPreDelayRead = 0;
        int diffuser1 = 0, diffuser2 = 0, diffuser3 = 0, diffuser4 = 0, diffusersEnd = 0;
        int tank1 = 0, tank2 = 0, tank3 = 0, tank4 = 0, tankOut = 0;
        int chunkLimit = 1;
    };
    ReadDistances reads;
    // Where the next block starts in the lines: placed with the reads, then carried on from block to block.
    InputPoints inputPoints;
    TankPoints tankPoints;

    float lowCutCoefficient = 0.0f, lowCutMix = 0.0f;
    float toneCoefficient = 0.0f;
    float diffusion1 = 0.0f, diffusion2 = 0.0f, timeGain = 0.0f;
    float wetTarget = 0.0f, dryTarget = 1.0f, widthTarget = 0.5f;
    Running running;

    // The kernel: its first tap, and the taps after it padded with zero taps to whole groups of lanes. The
    // decimated input runs downwards through `historySize` places, followed by a copy of its first padded kernel
    // length, so that the newest stretch of any kernel length reads contiguously. When a value arrives, the sum of the later taps over the values before it is
    // ready (`Running::laterTapsSum`, worked out at the previous arrival): only the first tap's product waits on
    // it.
    float firstTap = 0.0f;
    std::array<float, longestPaddedKernel> laterTaps {};
    int kernelLength = 0;
    int paddedLaterTaps = 0;
    // The later taps' sums over a chunk's arrivals, chosen for the processor and length.
    void (*kernelSums) (const float*, const float*, int, int, int, int, float*) noexcept = nullptr;
    std::array<float, historySize + longestPaddedKernel> history {};
    int decimationFactor = 3;

    // Every glide holds its target with no step, as settleGlides leaves them, and no setting has changed since.
    bool glidesAtRest = false;
    int holdCounter = 0;
    bool preDelayPending = false;
    float appliedPreDelay = 0.0f; // the pre-delay value last taken on the audio side
};
