/*
 * Scales the input so that 1 stands for the ceiling, delays it in a ring, and limits it with a
 * gain computed from peaks that have not left the ring yet. render() closes a detection step every
 * stepFrames frames, aims a linear ramp at the new target, and lets the applied gain fall with the
 * ramp or recover by itself. Ring position, step counter, peak history and gain states all persist
 * between blocks, so steps and ramps run across block borders. The read positions are not kept;
 * they are derived anew from the write position in each block.
 */
#include "dsp/effects/dynamics/DynamicsFamily.h"

#include "dsp/effects/FollowTargets.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/dynamics/EffectTexts.h"
#include "dsp/effects/dynamics/LevelDetector.h"

#include <algorithm>
#include <cmath>

namespace
{
// By age of the step peak: the newest closed step weighs 2/7, older ones rise to 1, the oldest weighs 1/7.
constexpr float historyWeights[] = { 1.0f / 7.0f, 2.0f / 7.0f, 3.0f / 7.0f, 4.0f / 7.0f,
                                     5.0f / 7.0f, 6.0f / 7.0f, 1.0f,        1.0f };
} // namespace

MorFX_Maximizer::MorFX_Maximizer()
    : MorFX (readingShownTexts ({ { kindMix, kindSync, kindRate, kindDepth },
                                  { 0.5f, 0.0f, 0.5f, 0.5f },
                                  "Maximizer",
                                  { "Drive", "Sync", "Output", "Look-Ahead", "Release" } },
                                { 0, 2, 3 }))
{
    applyStoredParameters();
}

void MorFX_Maximizer::prepare()
{
    const float rate = sampleRate;
    stepCounter = historySlot = writeFrame = 0;
    gainRamp = outputGain = 1.0f;
    gainIncrement = releaseState = runningPeak = 0.0f;
    std::fill (std::begin (history), std::end (history), 0.0f);
    const int frames = static_cast<int> (0.025f * rate);
    // The ring is resized only when the rate changes its length; otherwise clearing it is enough.
    if (frames != ringFrames || ring.empty())
    {
        ringFrames = frames;
        ring.assign (2 * static_cast<std::size_t> (frames), 0.0f);
    }
    else
        std::fill (ring.begin(), ring.end(), 0.0f);
    // No frame waits longer than the ring is long, so the tail covers all that is still inside.
    tailLength = ringFrames;
    // Drive and ceiling glide over 20 ms (four times the usual glide), so that a step re-aims the gain ramps
    // over several detection steps.
    driveNow.setRate (4.0f * rate);
    ceilingNow.setRate (4.0f * rate);
    readPoint.setRate (rate, 0.01f);
}

void MorFX_Maximizer::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case driveParameter: drive = std::exp (3.45f * v); break;
        case outputParameter: ceiling = 2.0f * std::exp ((v - 1.0f) * 2.3f); break;
        case lookAheadParameter:
        {
            // At 48 kHz and v = 0.5 this gives 240 frames, a step of 30 and a look-ahead of 210.
            // At v = 0 the step is held at 1 frame, which keeps the division by stepFrames in
            // render() valid, and the look-ahead is 7.
            const int frames = static_cast<int> (0.02f * sampleRate * v * v);
            stepFrames = std::max (1, frames / 8);
            lookAhead = 7 * stepFrames;
            break;
        }
        case releaseParameter: releaseCoefficient = 1.0f - std::exp (-std::exp (4.0f - 4.0f * v) / sampleRate); break;
        default: break;
    }
}

void MorFX_Maximizer::render (float* frames, int count, double, bool*)
{
    followTargets (blockSettles, count, {}, { { &driveNow, drive }, { &ceilingNow, ceiling } });

    const int n = ringFrames;
    // The look-ahead always fits the ring (7 steps of an eighth of 0.02 s against 0.025 s), even for a rate
    // set while the value was cooked at another.
    const int d = std::min (lookAhead, n - 1);
    // A new look-ahead moves the read point: the output cross-fades from the old read point to the new one.
    readPoint.follow (d, blockSettles);
    int w = writeFrame;
    // The write position runs downwards, so the frame written d frames ago lies d slots above it.
    // Both terms are below the ring length, so one subtraction is enough to wrap.
    int r = w + readPoint.delay >= n ? w + readPoint.delay - n : w + readPoint.delay;
    int rf = w + readPoint.previous >= n ? w + readPoint.previous - n : w + readPoint.previous;
    const float stepReciprocal = 1.0f / static_cast<float> (stepFrames);
    float pk = recoveredState (runningPeak);
    float gr = recoveredState (gainRamp, 1.0f), go = recoveredState (outputGain, 1.0f);
    float gi = recoveredState (gainIncrement), rs = releaseState;
    for (int i = 0; i < count; ++i)
    {
        float* frame = frames + 2 * i;
        const float c = ceilingNow.next();
        // Dividing by the ceiling here and multiplying by it on the way out lets detection compare
        // with 1. A ceiling that moves also applies at once to the frames already waiting in the
        // ring.
        const float k = driveNow.next() / c;
        const float l = k * boundedInput (frame[0]);
        const float rr = k * boundedInput (frame[1]);
        ring[2 * static_cast<std::size_t> (w)] = l;
        ring[2 * static_cast<std::size_t> (w) + 1] = rr;
        if (--w < 0)
            w = n - 1;
        pk = std::max (pk, LevelDetector::linkedPeak (l, rr));
        // The comparison is >= because a shorter look-ahead can leave the counter beyond the new
        // step length.
        if (++stepCounter >= stepFrames)
        {
            stepCounter = 0;
            history[historySlot] = pk;
            if (--historySlot < 0)
                historySlot = historySize - 1;
            pk = 0.0f;
            float m = 0.0f;
            // After the decrement historySlot names the oldest entry, the next to be overwritten,
            // so j = 0 is the oldest and j = 1 the step just closed. A lone step peak of 2 weighs
            // 4/7 at first and asks for no reduction, 8/7 two steps later (target 0.875), and its
            // full 2 after five steps (target 0.5). The ramp gets there one step later, just
            // before the peak leaves the ring.
            for (int j = 0; j < historySize; ++j)
                m = std::max (m, historyWeights[j] * history[(historySlot + j) % historySize]);
            const float target = m > 1.0f ? 1.0f / m : 1.0f;
            // The slope starts from where the ramp stands, so successive ramps join without a jump
            // and each reaches its target as the next step closes.
            gi = (target - gr) * stepReciprocal;
        }
        gr += gi;
        if (go > gr)
        {
            go = gr;
            // Clearing the release speed makes the first recovering frame hold the gain; the speed
            // then builds up towards releaseCoefficient.
            rs = 0.0f;
        }
        else
        {
            go += (1.0f - go) * rs;
            rs += (releaseCoefficient - rs) * releaseCoefficient;
        }
        const float g = go * c;
        if (readPoint.isFading())
        {
            // A share of 1 plays the old read point alone, a share of 0 the new one.
            const float x = readPoint.nextPreviousShare();
            for (int ch = 0; ch < 2; ++ch)
                frame[ch] = g
                            * (ring[2 * static_cast<std::size_t> (r) + ch]
                               + x
                                     * (ring[2 * static_cast<std::size_t> (rf) + ch]
                                        - ring[2 * static_cast<std::size_t> (r) + ch]));
        }
        else
        {
            frame[0] = g * ring[2 * static_cast<std::size_t> (r)];
            frame[1] = g * ring[2 * static_cast<std::size_t> (r) + 1];
        }
        // Both read points keep pace with the write position, whether a fade is running or not.
        if (--r < 0)
            r = n - 1;
        if (--rf < 0)
            rf = n - 1;
    }
    writeFrame = w;
    runningPeak = pk;
    gainRamp = gr;
    gainIncrement = gi;
    outputGain = go;
    releaseState = rs;
}

void MorFX_Maximizer::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const double v = displayedValue (index, value);
    switch (index)
    {
        case driveParameter: writeText (text, capacity, "%.1f dB", 30.0 * v); break;
        case syncParameter: formatParameterDisplay (index, text, capacity, static_cast<float> (v)); break;
        case outputParameter: writeText (text, capacity, "%.1f dB", 20.0 * v - 20.0); break;
        // The same square law as in applyParameter(): 0.5 reads 5.0 ms, though the delay in use is
        // seven eighths of that, rounded to whole steps.
        case lookAheadParameter: writeText (text, capacity, "%.1f ms", 20.0 * v * v); break;
        default: writePercent (text, capacity, v); break;
    }
}
