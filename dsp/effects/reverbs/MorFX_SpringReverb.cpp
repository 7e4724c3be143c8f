#include "dsp/effects/reverbs/MorFX_SpringReverb.h"

#include "dsp/effects/reverbs/SpringReverbLaws.h"
#include "dsp/effects/reverbs/SpringReverbPasses.h"
#include "dsp/effects/SilentBuffer.h"
#include "dsp/common/CacheLineHint.h"
#include "dsp/common/RarePath.h"
#include "dsp/common/TextBuffer.h"

#include <algorithm>
#include <cmath>

MorFX_SpringReverb::MorFX_SpringReverb()
{
    readThroughShownText = parameterBits ({ 0, 2 });
    for (int i = 0; i < numParameters; ++i)
    {
        parameterKinds[i] = i < 4 ? i + 1 : kindPercent;
        parameterValues[i] = 0.0f;
    }
}

int MorFX_SpringReverb::preDelayFor (float value) const noexcept
{
    return static_cast<int> (spring_reverb_laws::preDelaySeconds (value) * sampleRate);
}

void MorFX_SpringReverb::prepare()
{
    const float rate = sampleRate;

    inputLength = static_cast<int> (inputLineSeconds * rate) + 1;
    makeSilent (inputLine, static_cast<std::size_t> (inputLength), linesAlreadyClear);
    tankSize = tankSizeAt (rate);
    tankLength = static_cast<int> (tankSeconds * rate) + 1;
    for (auto& line : tank)
        makeSilent (line, static_cast<std::size_t> (tankLength), linesAlreadyClear);
    // Both lines start writing at place 0 (the tank's positions step down before their use).
    inputPoints.write = 0;
    tankPoints.write = tankLength - 1;

    Running& r = running;
    r.lowCutState = r.y1 = r.y2 = r.y3 = r.y4 = 0.0f;
    toneCoefficient = onePoleCoefficient (toneCornerHz, rate);
    r.inputFilter.design (bandLimitHz / rate);
    r.outputFilter.design (bandLimitHz / rate);
    r.inputFilter.clearState();
    r.outputFilter.clearState();
    r.heldValue = 0.0f;
    history.fill (0.0f);
    r.decimationCountdown = 1;
    r.historyIndex = 1;

    float decimatedRate = rate;
    decimationFactor = 3;
    while (decimatedRate > highestDecimatedRate)
    {
        decimatedRate *= 0.5f;
        decimationFactor *= 2;
    }
    const bool longKernel = decimatedRate > longKernelAboveRate;
    const float* taps = longKernel ? springKernel266 : springKernel244;
    kernelLength = longKernel ? longKernelLength : shortKernelLength;
    // Zero taps pad the later taps to whole groups of lanes; they add nothing to the sum.
    firstTap = taps[0];
    paddedLaterTaps = (kernelLength - 1 + kernelLanes - 1) / kernelLanes * kernelLanes;
    laterTaps.fill (0.0f);
    std::copy (taps + 1, taps + kernelLength, laterTaps.begin());
    kernelSums = chooseKernelSums (paddedLaterTaps);
    r.laterTapsSum = 0.0f;
    placeReads();
}

void MorFX_SpringReverb::settleOnSettings() noexcept
{
    preDelayPending = false;
    holdCounter = 0;
    preDelaySamples = preDelayFor (storedValue (preDelay));
    placeReads();
    settleGlides (wetTarget);
}

void MorFX_SpringReverb::settleGlides (float wet) noexcept
{
    Running& r = running;
    settle (r.diffusion1Now, diffusion1);
    settle (r.diffusion2Now, diffusion2);
    settle (r.timeNow, timeGain);
    settle (r.lowCutCoefficientNow, lowCutCoefficient);
    settle (r.lowCutMixNow, lowCutMix);
    settle (r.widthNow, widthTarget);
    settle (r.dryNow, dryTarget);
    settle (r.wetNow, wet);
    glidesAtRest = true;
}

void MorFX_SpringReverb::afterRate()
{
    settleOnSettings();
    tankSize = tankSizeAt (sampleRate);
    placeReads();
}

void MorFX_SpringReverb::applyParameter (int index)
{
    if (! isValidIndex (index))
        return;
    glidesAtRest = false; // a target may move
    const float v = storedValue (index);

    switch (index)
    {
        case preDelay:
            if (std::abs (v - appliedPreDelay) > preDelayChangeThreshold)
            {
                appliedPreDelay = v;
                preDelayPending = true;
                holdCounter = static_cast<int> (preDelayHoldSeconds * sampleRate);
            }
            break;
        case time:
            timeGain = spring_reverb_laws::tankGain (v);
            applyDiffusion();
            break;
        case lowCut:
            lowCutCoefficient = onePoleCoefficient (spring_reverb_laws::lowCutHz (v), sampleRate);
            lowCutMix = spring_reverb_laws::lowCutMix (v);
            break;
        case diffusion: applyDiffusion(); break;
        case width:
            widthTarget = 0.5f - 0.5f * v;
            applyMix();
            break;
        case mix: applyMix(); break;
        default: break;
    }
}

void MorFX_SpringReverb::applyDiffusion()
{
    const float v = unitValue (storedValue (diffusion));
    diffusion1 = spring_reverb_laws::firstDiffusion (v);
    diffusion2 = spring_reverb_laws::secondDiffusion (v, unitValue (storedValue (time)));
}

void MorFX_SpringReverb::applyMix()
{
    const float v = unitValue (storedValue (mix));
    dryTarget = spring_reverb_laws::dryGain (v);
    wetTarget = spring_reverb_laws::wetGain (v, unitValue (storedValue (width)));
}

void MorFX_SpringReverb::prefetchUnwrapped (const InputPoints& in, const TankPoints& tk, int count) const noexcept
{
    // Every stretch runs down from its position without wrapping: a request at its top, at its lowest place and
    // every line's length of values between them leaves no line of it out. The requests go round the positions in
    // turn, the first round unrolled (a block of up to two lines' length needs no more), so that the loop's own
    // work is paid once per round, not once per position.
    const float* const w = inputLine.data() + in.write;
    const float *const v0 = tank[0].data() + tk.write, *const v1 = tank[1].data() + tk.write,
                       *const v2 = tank[2].data() + tk.write, *const v3 = tank[3].data() + tk.write;
    const float* const tops[] = { w,
                                  w + in.preDelayRead(),
                                  w + in.secondPreDelayRead(),
                                  w + in.diffuser1(),
                                  w + in.diffuser2(),
                                  w + in.diffuser3(),
                                  w + in.diffuser4(),
                                  w + in.diffusersEnd(),
                                  v0,
                                  v0 + tk.read (0),
                                  v0 + tk.out(),
                                  v1,
                                  v1 + tk.read (1),
                                  v1 + tk.out(),
                                  v2,
                                  v2 + tk.read (2),
                                  v3,
                                  v3 + tk.read (3) };
    constexpr int valuesPerLine = static_cast<int> (line_prefetch::cacheLine / sizeof (float));
    const int lowest = count - 1;
#pragma GCC unroll 18
    for (const float* top : tops)
    {
        line_prefetch::askAt (top, 0);
        line_prefetch::askAt (top, -lowest);
    }
    for (int below = valuesPerLine; below < lowest; below += valuesPerLine)
#pragma GCC unroll 18
        for (const float* top : tops)
            line_prefetch::askAt (top, -below);
}

void MorFX_SpringReverb::prefetchBlock (const InputPoints& in, const TankPoints& tk, int count) const noexcept
{
    if (in.framesBeforeWrap() >= count && tk.framesBeforeWrap() >= count) [[likely]]
        prefetchUnwrapped (in, tk, count);
    else
        prefetchWrapping (in, tk, count);

    // The kernel's taps, and the decimated values its sums in this block read and write.
    line_prefetch::stretch (laterTaps.data(), 0, paddedLaterTaps);
    const int arrivals = count / decimationFactor + 1;
    const int newest = running.historyIndex;
    const int lowest = newest - arrivals;
    if (lowest >= 0)
    {
        line_prefetch::stretch (history.data(), lowest, arrivals + paddedLaterTaps);
    }
    else
    {
        line_prefetch::stretch (history.data(), 0, newest + paddedLaterTaps);
        line_prefetch::stretch (history.data(), lowest + historySize, paddedLaterTaps - lowest);
    }
}

void MorFX_SpringReverb::prefetchWrapping (const InputPoints& in, const TankPoints& tk, int count) const noexcept
{
    // The same stretches, each of which may wrap: listed, then asked for in one loop (a block that wraps is one
    // in many; one copy of the wrapping requests keeps its code short).
    struct Stretch
    {
        const float* line;
        int position;
        int length;
    };
    const float* const input = inputLine.data();
    const Stretch stretches[] = {
        { input, in.write, inputLength },
        { input, in.at (0), inputLength },
        { input, in.at (1), inputLength },
        { input, in.at (2), inputLength },
        { input, in.at (3), inputLength },
        { input, in.at (4), inputLength },
        { input, in.at (5), inputLength },
        { input, in.at (6), inputLength },
        { tank[0].data(), tk.write, tankLength },
        { tank[0].data(), tk.write + tk.read (0), tankLength },
        { tank[0].data(), tk.write + tk.out(), tankLength },
        { tank[1].data(), tk.write, tankLength },
        { tank[1].data(), tk.write + tk.read (1), tankLength },
        { tank[1].data(), tk.write + tk.out(), tankLength },
        { tank[2].data(), tk.write, tankLength },
        { tank[2].data(), tk.write + tk.read (2), tankLength },
        { tank[3].data(), tk.write, tankLength },
        { tank[3].data(), tk.write + tk.read (3), tankLength },
    };
#pragma GCC unroll 1
    for (const Stretch& stretch : stretches)
        line_prefetch::downwards (stretch.line, stretch.position, count, stretch.length);
}

void MorFX_SpringReverb::placeReads() noexcept
{
    const DiffuserPoints diffusers (tankSize, sampleRate);
    ReadDistances& d = reads;
    d.preDelayRead = preDelaySamples;
    d.secondPreDelayRead = preDelaySamples + static_cast<int> (secondPreDelayReadSeconds * sampleRate);
    d.diffuser1 = diffusers.diffuser1;
    d.diffuser2 = diffusers.diffuser2;
    d.diffuser3 = diffusers.diffuser3;
    d.diffuser4 = diffusers.diffuser4;
    d.diffusersEnd = diffusers.end;
    d.tank1 = static_cast<int> (tankSize);
    d.tank2 = static_cast<int> (loopRatio * tankSize);
    d.tank3 = static_cast<int> (loopRatio * loopRatio * tankSize);
    d.tank4 = static_cast<int> (loopRatio * loopRatio * loopRatio * tankSize);
    d.tankOut = static_cast<int> (outputTapShare * loopRatio * loopRatio * loopRatio * tankSize);
    d.chunkLimit = std::min (springChunkFrames, diffusers.end - diffusers.diffuser4);
    inputPoints = inputPointsOfBlock();
    tankPoints = tankPointsOfBlock();
}

MorFX_SpringReverb::InputPoints MorFX_SpringReverb::inputPointsOfBlock() const noexcept
{
    const int length = inputLength;
    const int write = inputPoints.write;
    const auto at = [write, length] (int offset) { return (write + offset) % length; };
    // Every position of the input line steps down one place per frame. Each is used at its place in a frame and
    // then steps on: input write, the two pre-delay reads and the diffusers' five points.
    const ReadDistances& d = reads;
    InputPoints points;
    points.place (write, { at (d.preDelayRead), at (d.secondPreDelayRead), at (d.diffuser1), at (d.diffuser2),
                           at (d.diffuser3), at (d.diffuser4), at (d.diffusersEnd) });
    return points;
}

MorFX_SpringReverb::TankPoints MorFX_SpringReverb::tankPointsOfBlock() const noexcept
{
    // The reads lie their distances behind the write's place at its next use.
    const int length = tankLength;
    const int write = tankPoints.write;
    const auto at = [write, length] (int distance) { return (write + distance) % length; };
    const ReadDistances& d = reads;
    TankPoints points;
    points.place (write, { at (d.tank1), at (d.tank2), at (d.tank3), at (d.tank4), at (d.tankOut) });
    return points;
}

void MorFX_SpringReverb::takePreDelay (int count) noexcept
{
    if (preDelayPending && running.wetNow.value < silentWetGain)
    {
        preDelayPending = false;
        preDelaySamples = preDelayFor (storedValue (preDelay));
        tankSize = tankSizeAt (sampleRate);
        placeReads();
    }
    if (holdCounter > 0)
        holdCounter -= count;
}

bool MorFX_SpringReverb::beginGlides (int count) noexcept
{
    Running& r = running;
    const float wet = preDelayPending || holdCounter > 0 ? 0.0f : wetTarget;
    // Glides that held their targets in the block before, with no setting changed since, hold on.
    if (glidesAtRest && r.wetNow.value == wet)
        return true;
    // A glide at its target takes it and holds (what the ramp's own start of a block does at no distance); the
    // others start their block out of line, so that a settled block runs through a few lines of code only.
    if (r.diffusion1Now.value == diffusion1 && r.diffusion2Now.value == diffusion2 && r.timeNow.value == timeGain
        && r.lowCutCoefficientNow.value == lowCutCoefficient && r.lowCutMixNow.value == lowCutMix
        && r.widthNow.value == widthTarget && r.dryNow.value == dryTarget && r.wetNow.value == wet)
    {
        settleGlides (wet);
        return true;
    }
    beginMovingGlides (count, wet);
    return r.diffusion1Now.step == 0.0f && r.diffusion2Now.step == 0.0f && r.timeNow.step == 0.0f
           && r.widthNow.step == 0.0f && r.wetNow.step == 0.0f && r.dryNow.step == 0.0f;
}

void MorFX_SpringReverb::beginMovingGlides (int count, float wet) noexcept
{
    Running& r = running;
    toward (r.diffusion1Now, diffusion1, count);
    toward (r.diffusion2Now, diffusion2, count);
    toward (r.timeNow, timeGain, count);
    toward (r.lowCutCoefficientNow, lowCutCoefficient, count);
    toward (r.lowCutMixNow, lowCutMix, count);
    toward (r.widthNow, widthTarget, count);
    toward (r.dryNow, dryTarget, count);
    toward (r.wetNow, wet, count);
    glidesAtRest = false;
}

void MorFX_SpringReverb::render (float* frames, int count, double, bool* silent)
{
    if (blockSettles) [[unlikely]]
    {
        // Settings that arrived after the rate take effect at once, as if they had been there before it:
        // the lines are still empty, so the pre-delay needs no fade either.
        rare_path::taken();
        settleOnSettings();
    }
    if (preDelayPending || holdCounter > 0) [[unlikely]]
    {
        rare_path::taken();
        takePreDelay (count);
    }

    InputPoints& in = inputPoints;
    TankPoints& tk = tankPoints;
    prefetchBlock (in, tk, std::min (count, line_prefetch::aheadFrames));
    // Whether the glides of the glides' pass hold for the block (the low cut's two advance in the spring's pass
    // whether they move or not). Glides that held their targets in the block before, with no setting changed
    // since, hold on: the test of that runs here, the rest out of line.
    const bool settled = (glidesAtRest && running.wetNow.value == wetTarget && ! preDelayPending && holdCounter <= 0)
                         || beginGlides (count);

    // The passes keep the running values their loops carry in locals of their own (the members could alias the
    // frames and would be reloaded after every store) and hand them back after their loops. They run in stretches
    // in which no position wraps, each position then an offset from one running index per line.
    Running& r = running;
    const Kernel kernel { history.data(), laterTaps.data(), paddedLaterTaps, firstTap, decimationFactor, kernelSums };
    const float tone = toneCoefficient;
    const int inLength = inputLength;
    const int N = tankLength;
    const int chunkLimit = reads.chunkLimit;
    Chunk chunk;

    for (int done = 0; done < count;)
    {
        const int run = std::min ({ count - done, in.framesBeforeWrap(), tk.framesBeforeWrap(), chunkLimit });
        chunk.run = run;
        // This stretch's positions: the input line's from `w` down, the tank's from `v` down.
        float* const w = inputLine.data() + in.write;
        float* const v[] = { tank[0].data() + tk.write, tank[1].data() + tk.write, tank[2].data() + tk.write,
                             tank[3].data() + tk.write };
        const int d[] = { tk.read (0), tk.read (1), tk.read (2), tk.read (3) };

        if (! settled) [[unlikely]]
        {
            rare_path::taken();
            chunk.glides (r);
        }
        chunk.input (frames + 2 * done, w, in.preDelayRead(), in.secondPreDelayRead(), inputBounded);
        const int dOut = tk.out();
        const Chunk::Diffusers stages { w - (run - 1),  in.diffuser1(), in.diffuser2(),
                                        in.diffuser3(), in.diffuser4(), in.diffusersEnd() };
        const bool inLanes = chunk.tankRunsInLanes (settled, dOut);
        chunk.spring (r, kernel, v[2] + d[2], v[3] + d[3], tone, inLanes ? chunk.diffused : chunk.damped);
        if (inLanes) [[likely]]
        {
            chunk.settledTank (r, frames + 2 * done, v, d, dOut, stages);
        }
        else
        {
            // Moving glides, a chunk of a few frames, or output taps nearer than a chunk (rates far below the usual).
            rare_path::taken();
            const Chunk::HeldGlides held = Chunk::heldOf (r);
            if (settled)
            {
                chunk.diffuse<true> (stages, held);
                chunk.tank<true> (r, frames + 2 * done, v, d, dOut, held);
            }
            else
            {
                chunk.diffuse<false> (stages, held);
                chunk.tank<false> (r, frames + 2 * done, v, d, dOut, held);
            }
        }

        done += run;
        in.stepDown (run, inLength);
        tk.stepDown (run, N);
    }

    if (inputSilent)
    {
        rearmTailWhileSounding (frames, count, tailCounter, tailLength, silent);
        inaudibleTail.endAfter (frames, count,
                                inputLength + tankLength + std::max (count, shortestInaudibleRun (sampleRate)),
                                tailCounter, silent);
    }
}

void MorFX_SpringReverb::getParameterName (int index, char* text, std::size_t capacity) const
{
    if (index == effectNameIndex)
        copyText (text, capacity, "Spring Reverb");
    else if (index >= preDelay && index <= mix)
        copyText (text, capacity, springParameterNames[index]);
    else
        copyText (text, capacity, "");
}

void MorFX_SpringReverb::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const float v = displayedValue (index, value);
    switch (index)
    {
        case preDelay:
            writeText (text, capacity, "%.0f ms",
                       static_cast<double> (millisecondsPerSecond * spring_reverb_laws::longestPreDelaySeconds * v));
            break;
        case time:
            writeText (text, capacity, "%.2f s", static_cast<double> (spring_reverb_laws::shownTimeSeconds (v)));
            break;
        case lowCut:
            writeText (text, capacity, "%.0f Hz", static_cast<double> (spring_reverb_laws::shownLowCutHz (v)));
            break;
        case diffusion:
        case width:
        case mix: writeText (text, capacity, "%.0f %%", static_cast<double> (percentPerUnit * v)); break;
        default: copyText (text, capacity, ""); break;
    }
}

double MorFX_SpringReverb::tailSeconds (double, double floorDb) const noexcept
{
    spring_reverb_laws::TailSettings settings;
    settings.preDelay = storedValue (preDelay);
    settings.time = storedValue (time);
    settings.width = storedValue (width);
    settings.mix = storedValue (mix);
    return spring_reverb_laws::tailSeconds (settings, floorDb);
}
