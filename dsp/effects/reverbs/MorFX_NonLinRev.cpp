/*
 * Builds a reverb that stops by arithmetic instead of decaying: the filtered, diffused input
 * enters four running sums, and a delay of one whole window subtracts each sample again when its
 * time is up. Setting Time only stores the wanted gate and raises resetPending; the values in use
 * change in takeTime, together with emptied buffers, since sums built with one window cannot be
 * cancelled with another. Rendering fades around that restart.
 */
#include "dsp/effects/reverbs/WindowFamily.h"

#include "dsp/common/TextBuffer.h"
#include "dsp/common/UnitValue.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/reverbs/Lattice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
constexpr int windowUnit = 2520; // divisible by 5, 7, 8 and 9
// Per unit of 2520 frames these give line lengths of 504, 360, 315 and 280 frames, so the echoes
// of the four sums seldom coincide.
constexpr int lineDivisors[4] = { 5, 7, 8, 9 };

// The Time text: the gate's length, 0.05 s to 0.5 s, and its reading.
constexpr MorFX::TextLaw gateTimeText { [] (char* text, std::size_t capacity, float v)
                                        { writeText (text, capacity, "%.2f s", 0.45 * static_cast<double> (v) + 0.05); },
                                        [] (const char* text)
                                        {
                                            float seconds = 0.0f;
                                            if (! readTextNumber (text, seconds))
                                                return 0.0f;
                                            // The inverse of the display law: 0.32 s gives 0.27 /
                                            // 0.45 = 0.6. Text without a number gives 0, the
                                            // shortest gate.
                                            return unitValue ((seconds - 0.05f) / 0.45f);
                                        } };
} // namespace

MorFX_NonLinRev::MorFX_NonLinRev()
    : MorFX (withTexts ({ { kindMix, kindPercent, kindRate, kindDepth, kindHfDamp },
                          { 0.5f, 0.0f, 0.5f, 0.5f, 0.75f },
                          "Non-Linear Reverb",
                          { nullptr, nullptr, "Time", "Low EQ", "High EQ" } },
                        { { timeParameter, &gateTimeText } }))
{
    applyStoredParameters();
}

void MorFX_NonLinRev::clearState() noexcept
{
    diffuserWrite = lineWrite = 0;
    lowPass = highPass = 0.0f;
    std::fill (diffuserBuffer.begin(), diffuserBuffer.end(), 0.0f);
    for (auto& line : lines)
        std::fill (line.begin(), line.end(), 0.0f);
}

void MorFX_NonLinRev::prepare()
{
    const float rate = sampleRate;
    diffuserLength = static_cast<int> (0.5f * rate);
    lineLength = static_cast<int> (rate);
    resizeAndClear (diffuserBuffer, diffuserLength);
    for (auto& line : lines)
        resizeAndClear (line, lineLength);
    clearState();
    highNow.setRate (rate);
    lowNow.setRate (rate);
    restartDip.setRate (rate, 0.01f);
}

void MorFX_NonLinRev::afterRate()
{
    takeTime(); // everything is silent already
}

void MorFX_NonLinRev::takeTime() noexcept
{
    resetPending = false;
    unitsInUse = gateUnits;
    baseInUse = diffuserBase;
}

void MorFX_NonLinRev::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case mixParameter: mix = v; break;
        case timeParameter:
            // Rounds the gate down to whole units: a value of 0.5 at 48 kHz asks for 0.275 s or
            // 13200 frames, which gives 5 units or 12600 frames. The minimum of 1 prevents an
            // empty window.
            gateUnits = std::max (1,
                                  static_cast<int> ((0.45f * v + 0.05f) * sampleRate / static_cast<float> (windowUnit)));
            diffuserBase = std::floor ((0.44f * v + 0.1f) * sampleRate * 0.05209f);
            // Raised whenever Time is applied, even with an unchanged value, so each such call
            // leads to a restart.
            resetPending = true;
            break;
        case lowEqParameter: lowCoefficient = lowCutCoefficient (2000.0f, v, sampleRate); break;
        case highEqParameter: highCoefficient = dampingCoefficient (10000.0f, 90000.0f, v, sampleRate); break;
        default: break;
    }
}

std::array<int, 5> MorFX_NonLinRev::getLineLengths() const noexcept
{
    return lineLengthsFor (gateUnits);
}

std::array<int, 5> MorFX_NonLinRev::lineLengthsFor (int gate) const noexcept
{
    // Above 5 units the gate is rounded down to an even number so that half of it is whole. A gate
    // of 7 becomes 6 with a share of 3: the window is 15120 frames and the lines are 1512, 1080,
    // 945 and 840, which fit into it exactly 10, 14, 16 and 18 times.
    const int units = gate <= 5 ? gate : gate / 2 * 2;
    const int share = units <= 5 ? units : units / 2;
    std::array<int, 5> lengths { windowUnit * units, 0, 0, 0, 0 };
    for (std::size_t k = 0; k < 4; ++k)
        lengths[k + 1] = windowUnit / lineDivisors[k] * share;
    // Every line fits its buffer (the window is at most half a second of frames).
    for (auto& length : lengths)
        length = std::clamp (length, 1, std::max (lineLength - 1, 1));
    return lengths;
}

void MorFX_NonLinRev::render (float* frames, int count, double, bool*)
{
    followTargets (blockSettles, count, { { &wetGain, 0.2f * mix * mix }, { &dryGain, 1.0f - mix * mix } },
                   { { &highNow, highCoefficient }, { &lowNow, lowCoefficient } });

    if (blockSettles)
    {
        if (resetPending)
            clearState();
        takeTime();
        restartDip.reset();
    }
    const int nd = diffuserLength, nl = lineLength;
    const auto layOut = [this, nd]
    {
        float share = 1.0f;
        for (auto& length : diffuserLengths)
        {
            length = sectionLength (share * baseInUse, nd);
            share *= 0.79f;
        }
        return lineLengthsFor (unitsInUse);
    };
    auto lengths = layOut();
    float* diffuser = diffuserBuffer.data();
    for (int i = 0; i < count; ++i)
    {
        // A new gate time restarts the reverb from silence: its input and output fade out, it starts again
        // empty with the new time, and both fade in.
        bool restartNow = false;
        const float dip = restartDip.next (resetPending, restartNow);
        if (restartNow)
        {
            // The order matters: layOut reads the units and base that takeTime has just put in
            // force.
            clearState();
            takeTime();
            lengths = layOut();
        }
        float* frame = frames + 2 * i;
        const float xL = boundedInput (frame[0]);
        const float xR = boundedInput (frame[1]);
        // The added 1e-8 keeps the filter from decaying all the way towards zero, and so out of
        // the slow denormal range, during silence.
        lowPass += (xL + xR + 1.0e-8f - lowPass) * highNow.next();
        int near = diffuserWrite;
        float r = lowCutStep (highPass, lowPass, lowNow.next(), sampleTime) * dip;
        for (int length : diffuserLengths)
            r = latticeSection (diffuser, nd, near, length, 0.5f, r);

        // Line 1 delays R by the whole window; lines 2-5 are running sums of R over it.
        float taps[5];
        for (std::size_t k = 0; k < 5; ++k)
            taps[k] = lines[k][static_cast<std::size_t> (behind (lineWrite, lengths[k], nl))];
        const float d = r - taps[0];
        lines[0][static_cast<std::size_t> (lineWrite)] = r;
        // Each sum feeds back at a gain of exactly 1 and ends only through d. With 1 unit, a lone
        // r of 1 returns from the 504-frame line at frames 504, 1008, 1512, 2016 and 2520; at 2520
        // taps[0] is also 1, so d is -1 and 0 is written.
        for (std::size_t k = 1; k < 5; ++k)
            lines[k][static_cast<std::size_t> (lineWrite)] = taps[k] + d;

        const float s = taps[1] + r - taps[2];
        frame[0] = (taps[4] + s) * wetGain.value * dip + xL * dryGain.value;
        frame[1] = (taps[3] + s) * wetGain.value * dip + xR * dryGain.value;
        wetGain.advance();
        dryGain.advance();
        stepDown (diffuserWrite, nd);
        stepDown (lineWrite, nl);
    }
}
