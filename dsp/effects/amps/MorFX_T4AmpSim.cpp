/*
 * Models an amp of three saturating stages, a presence filter and a tone stack, followed by a
 * cabinet and a short feedback loop. applyParameter sets ramp targets, filter coefficients or a
 * wanted cabinet; render advances the ramps per sample and calls runChannel for the left channel,
 * and for the right one while it is running. runChannel passes the input through runAmp and the
 * cabinet in use, plus the outgoing one during a cross-fade. takeSwitches changes cabinet and
 * stereo at the start of a block, before any sample is processed. Coefficients and tap lengths
 * rest on coefficientRate and cabinetLength, which prepare sets.
 */
#include "dsp/effects/amps/AmpFamily.h"

#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/SilentBuffer.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/amps/CabinetTable.h"
#include "dsp/effects/dynamics/EffectTexts.h"
#include "dsp/effects/EffectConstants.h"

#include <algorithm>
#include <cmath>

namespace
{

// How long a new cabinet, or a switch between mono and stereo, takes to take over the output.
constexpr float switchFadeSeconds = 0.01f;

// Sound and display both go through this mapping, so the name shown is that of the cabinet picked.
int cabinetIndex (float v)
{
    return clampedTableIndex (unitValue (v), 10.9f, cabinetModelCount);
}

// A state-variable section y += k (x - q y - z), z += k y diverges once k passes sqrt (q^2 + 4) - q, which
// the laws reach for heavily damped sections at low rates: k is held a little inside that bound.
float stableCoefficient (float k, float damping) noexcept
{
    // With damping 1 the cap is about 1.174; with damping 2 it drops to about 0.787.
    return std::min (k, 0.95f * (std::sqrt (damping * damping + 4.0f) - damping));
}

// u limited to +-2 with its sign.
float limited (float u) noexcept
{
    // The cubic u - 0.083333 u^3 of the first two stages peaks at u = 2, at about 1.333. Held
    // there, they flatten instead of folding back.
    return std::fabs (u) >= 2.0f ? (u > 0.0f ? 2.0f : -2.0f) : u;
}
} // namespace

MorFX_T4AmpSim::MorFX_T4AmpSim()
    : MorFX (readingShownTexts (withNames ({ { kindMix, kindSync, kindRate, kindDepth },
                                             { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f } },
                                           "Amp-Cab",
                                           { "Drive", "Soft Clip", "Top Boost", "Bias", "Feedback", "Bass", "Mid",
                                             "Mid Freq", "Treble", "Output", "Cab", "Stereo" }),
                                { 2, 5, 6, 7, 8, 9, 10, 11 }))
{
    applyStoredParameters();
}

// The coefficient law of the stages and filters; corners are held below 0.45 of the rate, where every
// section stays stable at any rate.
float MorFX_T4AmpSim::warp (float c) const noexcept
{
    // c is a corner as a fraction of the rate. Small values give nearly 2 pi c, 0.1 gives about
    // 0.469 and the cap at 0.45 about 0.856, so a one-pole using the result does not overshoot.
    c = std::min (c, 0.45f);
    return c * ((c * c - c) * 17.7f + twoPi);
}

float MorFX_T4AmpSim::svf (float hz, float damping) const noexcept
{
    // The result is the positive root of k^2 + damping x k = 2x. Without damping it is 2 sin (w /
    // 2), where w is the corner in radians per sample; more damping lowers it.
    const float x = 1.0f - std::cos (twoPi * std::min (hz / coefficientRate, 0.45f));
    const float g = 0.5f * x * damping;
    return std::sqrt (g * g + 2.0f * x) - g;
}

void MorFX_T4AmpSim::prepare()
{
    const float rate = sampleRate;
    feedbackLength = static_cast<int> (0.05f * rate) + 1;
    makeSilent (feedbackRing, static_cast<std::size_t> (feedbackLength) + 1);
    feedbackWrite = 0;
    // The loop is one period of 220 Hz long: at 48 kHz 218.18 samples, split into 218 whole ones
    // and a fraction for the interpolation.
    const float delay = rate / 220.0f;
    feedbackDelay = std::min (static_cast<int> (delay), feedbackLength - 1);
    feedbackFraction = delay - std::floor (delay);
    // 10 ms is also the longest tap voicingOf derives for a table value of 0, and the extra sample
    // makes room for it.
    cabinetLength = static_cast<int> (0.01f * rate) + 1;
    for (auto& slot : cabinets)
        for (auto& cabinet : slot)
            cabinet.prepare (cabinetLength);
    cabinetWrite = 0;
    left = Channel();
    right = Channel();
    cabinetFade.setRate (rate, switchFadeSeconds);
    // At 1 the cabinet in use sounds alone and runChannel skips the other slot.
    cabinetFade.jumpTo (1.0f);
    stereoShare.setRate (rate, switchFadeSeconds);
    // Below 44.1 kHz the filters take their 44.1 kHz coefficients: their corners move down with the rate
    // instead of crowding the top of the band, where the damped sections ring.
    coefficientRate = std::max (rate, 44100.0f);
    k60 = warp (60.0f / coefficientRate);
    k5500 = stableCoefficient (warp (5500.0f / coefficientRate), 1.0f);
}

void MorFX_T4AmpSim::afterRate()
{
    const float rate = sampleRate;
    for (auto* ramp : { &drive, &topBoost, &stageGain, &stageCurve, &feedbackAmount, &output })
        ramp->snap();
    // The target of drive is at least 0.25, so the divisor stays above zero. At a drive of 4 both
    // branches give 1, so the level does not jump there.
    levelCompensation = drive.value > 4.0f ? 1.0f : 16.0f / (drive.value * drive.value);
    // The output starts dry and moves to the amp over a quarter of a second, while the bias
    // followers climb from zero with a time constant of about 0.16 s.
    fade = 0.0f;
    fadeIncrement = 4.0f / rate;
    biasFollower = secondBiasFollower = 0.0f;
    k1 = warp (1.0f / rate);
}

// Soft Clip shifts the gain from the third stage to the first two. With Drive at 1, a Soft Clip of
// 0 gives drive 0.25 and stage gain 8.5; a Soft Clip of 1 gives 16.25 and 2.5. More drive in the
// first stages also lowers their low-pass corner, from 22 kHz towards 4 kHz.
void MorFX_T4AmpSim::computeDriveSet() noexcept
{
    const float d = storedValue (driveParameter);
    const float s = storedValue (softClipParameter);
    const float dd = (1.0f - 0.5f * s) * d;
    const float bb = (2.0f * s - s * s) * d;
    drive.target = 16.0f * bb * bb + 0.25f;
    stageGain.target = 8.0f * dd * dd + 0.5f;
    stageCurve.target = dd * 0.083333f;
    stageCoefficient = warp (((1.0f - bb) * (1.0f - bb) * 18000.0f + 4000.0f) / coefficientRate);
    stageClamp = dd > 0.01f;
}

// Returns a separate voicing, so the one in use stays untouched until takeSwitches copies the new
// one in.
CabinetVoicing MorFX_T4AmpSim::voicingOf (int index) const noexcept
{
    const float* cab = cabinetModels[index].values;
    CabinetVoicing v;
    v.model = index;
    v.highPassDamping = 2.0f - 1.8f * cab[1];
    v.highPassCoefficient = stableCoefficient (warp ((1000.0f * cab[0] * cab[0] + 20.0f) / coefficientRate),
                                               v.highPassDamping);
    v.inputDamping = 2.0f - 1.8f * cab[3];
    v.inputCoefficient = stableCoefficient (warp ((6000.0f * cab[2] * cab[2] + 100.0f) / coefficientRate),
                                            v.inputDamping);
    // Both gains are 0 for a table value of 0.5, -2 for 0 and 6 for 1, so a value below 0.5
    // inverts that part.
    v.bandGain = 8.0f * cab[4] * cab[4] - 2.0f;
    v.highPassGain = 8.0f * cab[5] * cab[5] - 2.0f;
    const int longest = std::max (cabinetLength - 1, 1);
    // A table value of 0.5 at 48 kHz gives 120 samples. The second tap is shorter by the share
    // cab[7]: 0.25 makes it 90. Neither tap goes below 1 sample.
    const float d = (1.0f - cab[6]) * (1.0f - cab[6]) * 0.01f * sampleRate;
    v.tap1 = d > 1.5f ? std::min (static_cast<int> (d + 0.5f), longest) : 1;
    const float d2 = d - d * cab[7];
    v.tap2 = d2 > 1.5f ? std::min (static_cast<int> (d2 + 0.5f), longest) : 1;
    v.tapGain = cab[8] - 0.5f;
    v.bodyDamping = 1.0f - 0.8f * cab[10];
    v.bodyCoefficient = stableCoefficient (svf (18000.0f * cab[9] * cab[9] + 2000.0f, v.bodyDamping), v.bodyDamping);
    v.level = cab[11];
    return v;
}

void MorFX_T4AmpSim::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case driveParameter:
        case softClipParameter: computeDriveSet(); break;
        case topBoostParameter: topBoost.target = 8.0f * v * v; break;
        case biasParameter: bias = 0.9f * v + 0.1f; break;
        case feedbackParameter: feedbackAmount.target = 0.01f * v * v * v; break;
        case bassParameter:
            // Above the centre a low-pass at 150 Hz is added with a gain of up to 3. Below it the
            // low-pass is subtracted whole, which makes a high-pass whose corner rises from 20 Hz
            // to 270 Hz at v = 0.
            if (v > 0.5f)
            {
                bassGain = 4.0f * v * v - 1.0f;
                bassCoefficient = warp (150.0f / coefficientRate);
            }
            else
            {
                bassGain = -1.0f;
                bassCoefficient = warp (((0.5f - v) * (0.5f - v) * 1000.0f + 20.0f) / coefficientRate);
            }
            break;
        case midParameter: midGain = 4.0f * v * v - 1.0f; break;
        case midFreqParameter: midCoefficient = stableCoefficient (svf (3750.0f * v * v + 250.0f, 1.0f), 1.0f); break;
        case trebleParameter:
            trebleCoefficient = stableCoefficient (svf (5000.0f * v * v + 2000.0f, 1.0f), 1.0f);
            break;
        // The exponential spans a quarter to four times, the -12 to +12 dB that the display shows;
        // 0.087 is a fixed scale on top.
        case outputParameter: output.target = std::exp ((v - 0.5f) * 2.7726f) * 0.087f; break;
        case cabParameter: wantedVoicing = voicingOf (cabinetIndex (v)); break;
        case stereoParameter: stereo = v > 0.5f; break;
        default: break;
    }
}

bool MorFX_T4AmpSim::Channel::finite() const noexcept
{
    return std::isfinite (dc1 + dc2 + dc3 + l1 + l2 + h1 + h2 + bl + mb + ml + tb + tl);
}

float MorFX_T4AmpSim::runAmp (Channel& s, float x, float fb) noexcept
{
    // Stage 1.
    float u = limited (((fb + x) * drive.value - (s.dc1 + 2.0f) * biasFollower + s.dc1) * 0.5f);
    // The bias shifts the working point off the cubic's centre, so the half-waves clip
    // differently: with a bias of 0.5 and all else at zero, u is -0.5. dc1 follows the mean of the
    // shaped signal and is taken off, so the offset does not reach the next stage.
    float v = u - 0.083333f * u * u * u - s.dc1;
    s.dc1 += v * k60;
    s.l1 += (v - s.l1) * stageCoefficient;
    // Presence filter.
    s.h1 += (s.l1 - s.h1 - s.h2) * k5500;
    s.h2 += s.h1 * k5500;
    // Stage 2.
    u = limited ((s.h1 * topBoost.value + s.l1) * drive.value - secondBiasFollower);
    // The same shaping and mean removal as in stage 1, but with a bias that settles at 0.5
    // whatever the Bias parameter says.
    v = u - 0.083333f * u * u * u - s.dc2;
    s.dc2 += v * k60;
    s.l2 += (v - s.l2) * stageCoefficient;
    // Stage 3. Past the cubic's turning point the curve would fold back and grow without bound: the stage holds
    // its peak there.
    u = levelCompensation * stageGain.value * s.l2;
    if (stageClamp)
        u = limited (u);
    const float y = stageCurve.value;
    // A curve of 0 leaves the stage linear, and the turning point below would divide by zero.
    if (y > 0.0f)
    {
        // The slope 1 - 3 y u^2 reaches zero here: at u = 2 for the full curve of 0.083333, and at
        // about 20 for a curve of 0.000833.
        const float turn = 1.0f / std::sqrt (3.0f * y);
        u = std::clamp (u, -turn, turn);
    }
    const float w3 = u - y * u * u * u;
    s.dc3 += (2.0f * w3 - s.dc3) * k60;
    // The tiny constant gives bl and ml a normal-sized value to settle on in silence instead of
    // decaying into denormals.
    const float e = 2.0f * w3 - s.dc3 + 1.0e-8f;
    // Tone stack.
    s.bl += (e - s.bl) * bassCoefficient;
    s.mb += (e - s.mb - s.ml) * midCoefficient;
    s.ml += s.mb * midCoefficient;
    // With both gains at 0 the signal passes unchanged; a bass gain of -1 removes what the
    // low-pass bl holds.
    const float t = s.bl * bassGain + e + s.mb * midGain;
    s.tb += (t - s.tb - s.tl) * trebleCoefficient;
    s.tl += s.tb * trebleCoefficient;
    return s.tl;
}

MorFX_T4AmpSim::Sample MorFX_T4AmpSim::runChannel (Channel& s, int channel, float x, float fb, int write,
                                                   float cabinetShare) noexcept
{
    const float toned = runAmp (s, x, fb);
    const int inUse = slotInUse;
    const float o = cabinets[inUse][channel].run (voicings[inUse], toned, write);
    // The idle slot is not run, so its state goes stale; takeSwitches overwrites it before it is
    // used again.
    if (cabinetShare >= 1.0f)
        return { o * voicings[inUse].level, o };
    const int before = 1 - inUse;
    // Both cabinets get the same input and write position, so they stay in step during the fade.
    // The loop receives the blend without the cabinets' levels.
    const float was = cabinets[before][channel].run (voicings[before], toned, write);
    const float wasLeveled = was * voicings[before].level;
    return { wasLeveled + (o * voicings[inUse].level - wasLeveled) * cabinetShare, was + (o - was) * cabinetShare };
}

void MorFX_T4AmpSim::takeSwitches() noexcept
{
    if (blockSettles)
    {
        voicings[slotInUse] = wantedVoicing;
        cabinetFade.jumpTo (1.0f);
        stereoShare.jumpTo (stereo ? 1.0f : 0.0f);
        rightRunning = stereo;
        return;
    }
    // A new cabinet runs beside the old one, from the old one's state, while the output cross-fades to it.
    if (! cabinetFade.isGliding() && wantedVoicing.model != voicings[slotInUse].model)
    {
        // With only two slots, a cabinet chosen during a fade waits until a later block finds the
        // fade finished.
        const int next = 1 - slotInUse;
        voicings[next] = wantedVoicing;
        for (int channel = 0; channel < 2; ++channel)
            cabinets[next][channel].copyStateOf (cabinets[slotInUse][channel]);
        slotInUse = next;
        // The share starts at 0, so the first sample after the swap still comes from the old
        // cabinet.
        cabinetFade.jumpTo (0.0f);
        cabinetFade.moveTo (1.0f);
    }
    // Going stereo, the right channel starts from the left one's state (both played the mono sum until now);
    // the inputs move from the sum to each side and the right output from the left one to its own.
    if (stereo && ! rightRunning)
    {
        right = left;
        // Both slots are copied because a cabinet cross-fade may be running at the same time.
        for (auto& slot : cabinets)
            slot[1].copyStateOf (slot[0]);
        rightRunning = true;
    }
    // On the way back to mono the right channel keeps running until its share reaches 0. If stereo
    // returns before that, it carries on from its own state.
    stereoShare.moveTo (stereo ? 1.0f : 0.0f);
}

void MorFX_T4AmpSim::render (float* frames, int count, double, bool*)
{
    for (auto* ramp : { &drive, &topBoost, &stageGain, &stageCurve, &feedbackAmount, &output })
    {
        if (blockSettles)
            ramp->snap();
        ramp->beginBlock (count);
    }
    takeSwitches();
    bool cabinetsFinite = true;
    for (const auto& slot : cabinets)
        for (const auto& cabinet : slot)
            cabinetsFinite = cabinetsFinite && cabinet.finite();
    // A non-finite value in a recursive state keeps feeding itself, and the loop carries it
    // between channels, so one bad state resets them all.
    if (! left.finite() || ! right.finite() || ! cabinetsFinite)
    {
        left = Channel();
        right = Channel();
        for (auto& slot : cabinets)
            for (auto& cabinet : slot)
                cabinet.clear();
        std::fill (feedbackRing.begin(), feedbackRing.end(), 0.0f);
    }

    const int nf = feedbackLength, nc = cabinetLength;
    int wf = feedbackWrite, wc = cabinetWrite;
    // Positions run downward, so the delayed sample lies above the write position. The delay is
    // below the ring's length, so wrapping once is enough.
    int rf = wf + feedbackDelay >= nf ? wf + feedbackDelay - nf : wf + feedbackDelay;
    float* ring = feedbackRing.data();
    for (int i = 0; i < count; ++i)
    {
        drive.advance();
        topBoost.advance();
        levelCompensation = drive.value > 4.0f ? 1.0f : 16.0f / (drive.value * drive.value);
        output.advance();
        stageGain.advance();
        stageCurve.advance();
        feedbackAmount.advance();
        // Both biases creep to their targets at about 1 Hz, so turning Bias does not make the
        // working point jump.
        biasFollower += (bias - biasFollower) * k1;
        secondBiasFollower += (0.5f - secondBiasFollower) * k1;
        if (fade < 1.0f)
            fade = std::min (fade + fadeIncrement, 1.0f);
        const float fb = (ring[rf] + (ring[rf + 1] - ring[rf]) * feedbackFraction) * feedbackAmount.value;
        const float cabinetShare = cabinetFade.next();
        const float stereoWidth = stereoShare.next();

        float* frame = frames + 2 * i;
        const float l = boundedInput (frame[0]);
        const float r = boundedInput (frame[1]);
        const float g = fade * output.value, dry = 1.0f - fade;
        float back = 0.0f;
        if (rightRunning)
        {
            // Stereo, or on the way to or from it: each side's input is the mono sum moved toward twice its own
            // input by the stereo share, and the right output moves from the left one to its own.
            const float sum = l + r, side = (l - r) * stereoWidth;
            const auto oL = runChannel (left, 0, sum + side, fb, wc, cabinetShare);
            const auto oR = runChannel (right, 1, sum - side, fb, wc, cabinetShare);
            frame[0] = oL.out * g + dry * l;
            frame[1] = (oL.out + (oR.out - oL.out) * stereoWidth) * g + dry * (l + (r - l) * stereoWidth);
            // At a stereo width of 0 this and both outputs equal those of the mono branch, so the
            // right channel can be dropped without a step.
            back = 0.5f * (oL.fedBack + (oL.fedBack + (oR.fedBack - oL.fedBack) * stereoWidth));
        }
        else
        {
            const auto o = runChannel (left, 0, l + r, fb, wc, cabinetShare);
            frame[0] = frame[1] = o.out * g + dry * l;
            back = o.fedBack;
        }
        ring[wf] = std::clamp (back, -inputBound, inputBound);
        // The place past the end mirrors the first, for the interpolated read at rf + 1.
        if (wf == 0)
            ring[nf] = ring[0];
        for (int* index : { &wf, &rf })
            if (--*index < 0)
                *index = nf - 1;
        // The cabinet rings have their own length and so wrap separately; all cabinets share this
        // one position.
        if (--wc < 0)
            wc = nc - 1;
    }
    feedbackWrite = wf;
    cabinetWrite = wc;
    // Back in mono once the right output has merged with the left one.
    if (! stereo && ! stereoShare.isGliding())
        rightRunning = false;
}

void MorFX_T4AmpSim::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const double v = displayedValue (index, value);
    switch (index)
    {
        case bassParameter:
        case midParameter:
        case trebleParameter: writeText (text, capacity, "%.0f %%", 200.0 * v - 100.0); break;
        // Repeats the law applyParameter uses for the mid corner, 250 Hz to 4000 Hz; the two must
        // change together.
        case midFreqParameter: writeText (text, capacity, "%.0f Hz", 3750.0 * v * v + 250.0); break;
        case outputParameter: writeText (text, capacity, "%.1f dB", 24.0 * v - 12.0); break;
        case cabParameter: copyText (text, capacity, cabinetModels[cabinetIndex (static_cast<float> (v))].name); break;
        case stereoParameter: copyText (text, capacity, v > 0.5 ? "Stereo" : "Mono"); break;
        default: writePercent (text, capacity, v); break;
    }
}

int MorFX_T4AmpSim::getNumSteps (int index) const
{
    // 11 is the number of cabinets in the table, so it has to follow cabinetModelCount.
    return index == cabParameter ? 11 : (index == stereoParameter ? 2 : 127);
}
