/*
 * Turns each block into an amp and cabinet sound with a feedback loop tuned to the held key.
 * enterBlock turns the key pitch into a loop delay; render then glides mix, drive and treble and
 * calls Channel::run once per sample in mono or twice in stereo. The result is low-passed and
 * written to the feedback ring, whose delayed content joins later inputs. A changed model or mode
 * waits until takeSwitches puts it in force, at once when a block settles or else during the dip.
 * prepare sizes the rings, and the delays must stay within those sizes.
 */
#include "dsp/effects/amps/AmpFamily.h"

#include "dsp/effects/FollowTargets.h"
#include "dsp/effects/SampleGuards.h"
#include "dsp/effects/TailRule.h"
#include "dsp/effects/dynamics/EffectTexts.h"
#include "platform/UnforkedPages.h"

#include <algorithm>
#include <cmath>

namespace
{
// aO, bB and qIn enter the filters as they stand, g1 and g2 scale the comb's two taps, fIn and fB
// are in Hz, and d1 and d2 are in seconds.
struct Voicing
{
    const char* name;
    float aO, bB, qIn, fIn, fB, g1, g2, d1, d2;
};

constexpr Voicing voicings[MorFX_AmpSim::voicingCount] = {
    { "Brit", 0.5f, 0.8f, 1.0f, 628.0f, 22000.0f, 1.41f, 1.03f, 0.00034f, 0.00056f },
    { "Vint", 1.0f, 0.84f, 0.38f, 208.0f, 17200.0f, 1.57f, -0.18f, 0.0004f, 0.00036f },
    { "2x12", 0.42f, 0.48f, 0.55f, 424.0f, 22000.0f, 0.952f, 0.952f, 0.0004f, 0.00036f },
    { "4x12", 0.5f, 0.5f, 0.28f, 126.0f, 22000.0f, 0.76f, 1.41f, 0.00088f, 0.00048f },
    { "Scoop", 1.0f, 0.43f, 0.22f, 628.0f, 15000.0f, 0.8f, 0.4f, 0.0018f, 0.001f },
    { "Bass1", 0.25f, 0.53f, 0.83f, 1500.0f, 20200.0f, 1.52f, 0.0f, 0.0f, 0.0f },
    { "Bass2", 0.33f, 0.73f, 0.44f, 733.0f, 22000.0f, 0.8f, 1.0f, 0.0011f, 0.00008f },
    { "Radio", 1.0f, 0.74f, 0.54f, 5600.0f, 17200.0f, 0.0f, -1.0f, 0.00072f, 0.00048f },
};

const Voicing& voicingAt (float v)
{
    return voicings[clampedTableIndex (v, 7.9f, MorFX_AmpSim::voicingCount)];
}

// A key pitch at or below this means no key is held. lastPitch starts at -10, so the loop stays
// off until a real pitch arrives.
constexpr float noKey = -9.0f;
// The loop's write is held to what a loud signal reaches, so that no setting can make it run away.
constexpr float loopBound = 16.0f;

// Keeps a decaying filter state from sinking into denormal numbers, which many processors handle
// slowly.
float flushedTiny (float x) noexcept
{
    return std::fabs (x) < 1.0e-20f ? 0.0f : x;
}
} // namespace

MorFX_AmpSim::MorFX_AmpSim()
    : MorFX (readingShownTexts ({ { kindMix, kindPercent, kindDepth, kindDepth, kindDepth },
                                  { 0.5f, 0.0f, 0.5f, 0.5f },
                                  "Amp Simulator",
                                  { "Mix", "", "Model", "Drive", "Feedback", "Treble", "Mode" } },
                                { 2, 5, 6 }))
{
    applyStoredParameters();
}

// enterBlock reads through this pointer on each block, so its target must outlive that use. With
// null the last pitch stays in force.
void MorFX_AmpSim::setKeyTrackSource (const float* keyPitch)
{
    keyTrackPitch.store (keyPitch, std::memory_order_release);
}

void MorFX_AmpSim::prepare()
{
    const float rate = sampleRate;
    left = Channel();
    right = Channel();
    feedbackLowPass = 0.0f;
    feedbackDecay = 0.0f;
    tailLength = static_cast<std::int32_t> (0.1f * rate);
    // One-pole coefficient of the loop's low-pass, about 0.042 at 48 kHz; the cap at 1 keeps it
    // from overshooting at very low rates.
    feedbackCoefficient = std::min (2000.0f / rate, 1.0f);
    // The 5 ms ring leaves room for the longest tap in the table, 1.8 ms.
    const int cabinet = static_cast<int> (0.005f * rate);
    if (cabinet != cabinetFrames || cabinetLeft.empty())
    {
        cabinetFrames = cabinet;
        cabinetLeft.assign (static_cast<std::size_t> (cabinet) + 2, 0.0f);
        cabinetRight.assign (static_cast<std::size_t> (cabinet) + 2, 0.0f);
        cabinetWrite = 0;
    }
    else
    {
        std::fill (cabinetLeft.begin(), cabinetLeft.end(), 0.0f);
        std::fill (cabinetRight.begin(), cabinetRight.end(), 0.0f);
    }
    const int loop = static_cast<int> (0.05f * rate);
    if (loop != feedbackFrames || feedbackRing.empty())
    {
        feedbackFrames = loop;
        feedbackRing.assign (static_cast<std::size_t> (loop) + 2, 0.0f);
        feedbackWrite = 0;
        feedbackDelay = 1;
    }
    else
        std::fill (feedbackRing.begin(), feedbackRing.end(), 0.0f);
    for (auto* glide : { &mixNow, &driveNow, &trebleNow })
        glide->setRate (rate);
    switchDip.setRate (rate);
}

void MorFX_AmpSim::afterRate()
{
    takeSwitches();
}

void MorFX_AmpSim::takeSwitches() noexcept
{
    applyVoicing();
    if (stereo && ! stereoInUse)
    {
        // The right side rested while the left played both: it starts from the left's state.
        right = left;
        // Both rings share one write index, so a plain copy keeps the taps aligned.
        std::copy (cabinetLeft.begin(), cabinetLeft.end(), cabinetRight.begin());
    }
    stereoInUse = stereo;
}

// Compares table rows rather than parameter values, so moving Model within the range of one
// voicing causes no dip.
bool MorFX_AmpSim::switchWanted() const noexcept
{
    return &voicingAt (voicingWanted) != &voicingAt (voicingInUse) || stereo != stereoInUse;
}

void MorFX_AmpSim::applyVoicing() noexcept
{
    voicingInUse = storedValue (modelParameter);
    const Voicing& v = voicingAt (voicingInUse);
    // Frequencies become coefficients Hz / rate; below 44.1 kHz they are held at their 44.1 kHz values, where
    // the filters are still stable.
    const float perHz = 1.0f / std::max (sampleRate, 44100.0f);
    outputCoefficient = v.aO;
    bodyFeedback = v.bB;
    inputDamping = v.qIn;
    inputCoefficient = v.fIn * perHz;
    bodyCoefficient = v.fB * perHz;
    gain1 = v.g1;
    gain2 = v.g2;
    // Seconds become whole samples: Scoop's 0.0018 s at 48 kHz is 86.4, so 86. The cap keeps the
    // tap inside the ring.
    delay1 = std::min (static_cast<int> (v.d1 * sampleRate), std::max (cabinetFrames - 1, 0));
    delay2 = std::min (static_cast<int> (v.d2 * sampleRate), std::max (cabinetFrames - 1, 0));
}

void MorFX_AmpSim::applyParameter (int index)
{
    const float v = storedValue (index);
    switch (index)
    {
        case mixParameter: mix = v; break;
        case modelParameter: voicingWanted = v; break;
        // The gain runs from 1 at v = 0 through about 20 at 0.5 to about 403 at 1.
        case driveParameter: drive = std::exp (6.0f * v); break;
        case feedbackParameter: feedbackAmount = 0.06f * v * v; break;
        // A square that keeps its sign: 0 at the centre, 0.00625 at v = 0.75 and -0.00625 at 0.25.
        case trebleParameter: treble = 0.1f * (v - 0.5f) * std::fabs (v - 0.5f); break;
        case modeParameter: stereo = v > 0.5f; break;
        default: break;
    }
}

bool MorFX_AmpSim::Channel::finite() const noexcept
{
    // One test covers all seven states: a NaN or an infinity in any of them makes the sum
    // non-finite, and opposite infinities add up to NaN.
    return std::isfinite (p1 + p2 + s1 + s2 + previousComb + s3 + s4);
}

float MorFX_AmpSim::Channel::run (MorFX_AmpSim& amp, vantor::platform::UnforkedVector<float>& ring, float x, float d,
                                  float t, int w, int ra, int rb) noexcept
{
    const float c0 = std::clamp (d * x, -0.3f, 0.6f);
    // u is the input filter's high-pass output: the clipped and the plain signal minus the
    // low-pass state p2 and the damped band state p1. The clip limits are uneven, so the two
    // half-waves distort differently.
    const float u = c0 + x - p2 - amp.inputDamping * p1;
    p1 += amp.inputCoefficient * u;
    p2 += amp.inputCoefficient * p1;
    // Stored before the taps are read, so a delay of 0 returns the current sample: Bass1, with
    // both delays 0, gives c = 2.52 u.
    ring[static_cast<std::size_t> (w)] = u;
    const float c = amp.gain1 * ring[static_cast<std::size_t> (ra)] + u + amp.gain2 * ring[static_cast<std::size_t> (rb)];
    // s1 and s2 carry inverted signals, and the second section turns the sign back. If c were held
    // constant, y would settle at 0, s2 at -2c and s4 at 2c.
    const float y = amp.bodyFeedback * s1 + c + s2 + previousComb;
    s1 -= amp.bodyCoefficient * y;
    s2 += amp.bodyCoefficient * s1;
    previousComb = c;
    s3 -= (s2 + s3 + s4) * amp.outputCoefficient;
    s4 += amp.outputCoefficient * s3;
    return 0.05f * s4 - t * y;
}

bool MorFX_AmpSim::enterBlock (int count, bool* silent)
{
    if (const float* pitch = keyTrackPitch.load (std::memory_order_acquire))
    {
        const float p = *pitch;
        // An unchanged pitch costs nothing more, and a non-finite one is ignored, leaving the last
        // tuning in place.
        if (p != lastPitch && std::isfinite (p))
        {
            lastPitch = p;
            if (p > noKey)
            {
                const double e = sampleRate / (std::exp (static_cast<double> (p)) * 16.351599);
                // The pitch is a natural logarithm above 16.351599 Hz. For p = ln 8 at 48 kHz the
                // period is about 366.94 samples: 366 whole ones, with the rest left to
                // interpolation.
                const double whole = std::floor (e);
                feedbackDelay = static_cast<int> (std::clamp (whole, 0.0, static_cast<double> (feedbackFrames)));
                feedbackFraction = static_cast<float> (e - whole);
                feedbackDecay = 0.99f;
                if (silent != nullptr)
                    *silent = false;
            }
            else
                feedbackDecay = 0.0f;
        }
    }
    // Taken after a new key may have cleared the flag, so a freshly struck loop does not count as
    // silent input.
    inputSilent = silent != nullptr && *silent;
    return MorFX::enterBlock (count, silent);
}

void MorFX_AmpSim::render (float* frames, int count, double, bool* silent)
{
    const float fb = lastPitch > noKey ? feedbackAmount : 0.0f;
    followTargets (blockSettles, count, {}, { { &mixNow, mix }, { &driveNow, drive }, { &trebleNow, treble } });
    if (blockSettles)
    {
        takeSwitches();
        switchDip.reset();
    }
    if (! left.finite() || ! right.finite() || ! std::isfinite (feedbackLowPass))
    {
        left = Channel();
        right = Channel();
        feedbackLowPass = 0.0f;
        std::fill (feedbackRing.begin(), feedbackRing.end(), 0.0f);
    }

    const int n1 = cabinetFrames, n3 = feedbackFrames;
    // The write index runs downward, so a sample d steps old lies d places above it. One
    // subtraction is enough to wrap because d never exceeds n.
    const auto from = [] (int w, int d, int n) noexcept { return w + d > n - 1 ? w + d - n : w + d; };
    int w1 = cabinetWrite, w3 = feedbackWrite;
    int ra = from (w1, delay1, n1), rb = from (w1, delay2, n1), rf = from (w3, feedbackDelay, n3);
    float* ring = feedbackRing.data();
    for (int i = 0; i < count; ++i)
    {
        float* frame = frames + 2 * i;
        const float l = boundedInput (frame[0]);
        const float r = boundedInput (frame[1]);
        // The next higher place is one sample older, so the fraction lengthens the delay.
        const float fi = ring[rf] + (ring[rf + 1] - ring[rf]) * feedbackFraction;
        // A new model or mode: the amp's sound fades out to the dry signal, the switch takes effect and the amp
        // fades back in.
        bool switchNow = false;
        const float dip = switchDip.next (switchWanted(), switchNow);
        if (switchNow)
        {
            takeSwitches();
            // The switch may have changed the delays, so the read positions are derived again from
            // the current write position.
            ra = from (w1, delay1, n1);
            rb = from (w1, delay2, n1);
        }
        const float d = driveNow.next(), t = trebleNow.next(), m = mixNow.next() * dip;
        float target = 0.0f;
        if (stereoInUse)
        {
            // Each side is doubled to match the mono sum l + r when both sides are equal.
            const float oL = left.run (*this, cabinetLeft, 2.0f * l + fi, d, t, w1, ra, rb);
            const float oR = right.run (*this, cabinetRight, 2.0f * r + fi, d, t, w1, ra, rb);
            target = 0.5f * (oL + oR);
            frame[0] = (oL - l) * m + l;
            frame[1] = (oR - r) * m + r;
        }
        else
        {
            const float o = left.run (*this, cabinetLeft, l + r + fi, d, t, w1, ra, rb);
            target = o;
            frame[0] = (o - l) * m + l;
            frame[1] = (o - r) * m + r;
        }
        feedbackLowPass += (target - feedbackLowPass) * feedbackCoefficient;
        // With no key held both gains are 0, so the loop takes in zeros and empties within one
        // pass of the ring.
        ring[w3] = std::clamp (feedbackLowPass * fb - feedbackDecay * fi, -loopBound, loopBound);
        // The extra place past the end repeats the first one, so interpolation at the last place
        // can read rf + 1 without wrapping.
        if (w3 == 0)
            ring[n3] = ring[0];
        for (int* index : { &w1, &ra, &rb })
            if (--*index < 0)
                *index = n1 - 1;
        for (int* index : { &w3, &rf })
            if (--*index < 0)
                *index = n3 - 1;
    }
    cabinetWrite = w1;
    feedbackWrite = w3;
    feedbackLowPass = flushedTiny (feedbackLowPass);
    // The body filters ring on a little past the tail: it is not cut off while they still sound.
    if (inputSilent)
        rearmTailWhileSounding (frames, count, tailCounter, tailLength, silent);
}

void MorFX_AmpSim::getParameterDisplay (int index, char* text, std::size_t capacity, float value) const
{
    const double v = displayedValue (index, value);
    switch (index)
    {
        case modelParameter: copyText (text, capacity, voicingAt (static_cast<float> (v)).name); break;
        // Below the centre the treble path changes sign, hence "Inv": 0.25 shows as "Inv 50 %" and
        // 0.75 as "50 %".
        case trebleParameter:
            if (v > 0.5)
                writeText (text, capacity, "%.0f %%", 200.0 * v - 100.0);
            else
                writeText (text, capacity, "Inv %.0f %%", 100.0 - 200.0 * v);
            break;
        case modeParameter: copyText (text, capacity, v > 0.5 ? "Stereo" : "Mono"); break;
        default: writePercent (text, capacity, v); break;
    }
}
