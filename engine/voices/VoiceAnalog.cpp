// Render kinds 5, -2, -3 and -4: band-limited analog oscillators (discontinuities placed as band-limited
// impulses into 32-sample rings and integrated), oscillator 3 with its sub pattern, noise, the table
// mode, and the digital filter or the ladder.
#include "dsp/common/ControlRateMath.h"
#include "dsp/common/Random.h"
#include "engine/ContentValidation.h"
#include "engine/parts/MorrowElement.h"
#include "engine/voices/VoiceAnalogImpulse.h"
#include "engine/voices/VoiceChain.h"
#include "engine/voices/VoiceInternals.h"
#include "engine/voices/VoiceLadderFilter.h"
#include "engine/voices/VoiceNoise.h"
#include "engine/voices/VoiceWaveReader.h"
#include "engine/voices/VoiceWavetableItem.h"

#include <algorithm>
#include <cmath>

using namespace voice_dsp;

namespace
{
using F = PartFloat;
using I = PartInt;

constexpr float unisonHeight = 0.2857143f; // 2/7: seven saws share the height of one
constexpr int muteId = 37; // "Osc3 Mute", read as stored
constexpr int maximumEventsPerSample = 16; // a guard against settings that would never let a sample end

enum Mode : int
{
    // The order of the values matters: settings are stored here as raw numbers from 0 to 7,
    // squareSync and below counts as a sync mode, and table and above counts as a table mode.
    sawSync = 0,
    squareSync,
    squarePwm,
    sawPitch,
    squarePitch,
    sawUnison,
    table
};

enum Wave3 : int
{
    saw3 = 0,
    square3,
    tri3
};

// Filter types that select the ladder ("Low 24", "Low 12", "Damper") or the second stage's high output
// ("Band 18", "Peak EQ") when the part's "Filter" is "Analog".
constexpr int low24 = 1, low12 = 2, band18 = 3, peakEq = 6, damper = 8;

bool isTableMode (int mode) noexcept
{
    // Stored modes reach 7, one past table, so 6 and 7 both count as the table mode and an
    // equality test would miss 7.
    return mode >= table;
}

bool hasSecondOscillator (int kind) noexcept
{
    return kind == voice_kind::analogDual || kind == voice_kind::analogDualLadder;
}

bool usesLadder (int kind) noexcept
{
    return kind == voice_kind::analogLadder || kind == voice_kind::analogDualLadder;
}

// The start value of an oscillator's contribution (step 8 of the note start); also resets its events.
float startOscillator (MorrowVoice& v, int index, float mix, float randomStart)
{
    VoiceAnalogOscillator& o = v.kinds.analog.oscillators[index];
    // The integrator has to start half a step below zero so that the first edge lands half a step
    // above it. For a square with mix 0.8 the result is -0.2, and the first edge of 0.5 * 0.8
    // takes it to +0.2.
    float c = -0.5f * mix;
    if (o.mode == sawUnison)
    {
        // The six extra saws start at even multiples of one step, 0.07 to 0.42 when randomStart is
        // 0. The phase of 1 makes the seventh saw wrap as soon as the oscillator moves. This
        // overwrites the phases that startAnalog has set, so they must be assigned before this
        // call.
        const float step = randomBipolar() * randomStart * 0.025f + 0.07f;
        for (int i = 0; i < 6; ++i)
            v.kinds.analogSawPosition[index][i] = step * static_cast<float> (i + 1);
        o.phase = 1.0f;
        c = -mix;
        v.kinds.oscillator3Phase = 7.0f * step; // oscillator 2's step wins when both unison (it starts last)
    }
    else if (isTableMode (o.mode))
        c = 0.0f;
    // The first event is a wrap, because the threshold starts at 1. A sync saw then inserts a
    // full-height edge, while a square, starting at -0.5, flips up. An active increment of 0 lets
    // the first control tick latch the target.
    o.edge = o.mode == sawSync ? 1.0f : -0.5f;
    o.slope = 0.0f;
    o.active = 0.0f;
    o.target = 0.0f;
    o.spacing = 1.0f;
    o.threshold = 1.0f;
    o.level = mix;
    std::fill (std::begin (o.ring), std::end (o.ring), 0.0f);
    return o.mode == sawSync ? c : 0.5f * c;
}

// Per control tick: the oscillator's target increment and its shape value as its mode reads it.
void updateOscillator (MorrowVoice& v, VoiceAnalogOscillator& o, float x, float latch)
{
    const float ceiling = v.pitchCeiling;
    o.target = std::min (o.ratio * 0.5f * v.pitch, ceiling);
    // The negated test also catches NaN, which the std::min above lets through, as well as
    // negative increments.
    if (! (o.target >= 0.0f))
        o.target = 0.0f;
    x = finiteOr (x, 0.0f);
    switch (o.mode)
    {
        case squareSync:
            // The result is the number of square cycles per oscillator cycle, from 1 up to 16 at x
            // = 1 with a range of 15. It is capped so that the synced rate stays under the
            // ceiling. The spacing is half such a cycle: x = 0.5 gives 4.75 and a spacing of about
            // 0.105.
            x = x < 0.0f ? 1.0f : 1.0f + o.range * x * x;
            if (o.target * x > ceiling)
                x = ceiling / o.target;
            o.spacing = 0.5f / x;
            break;
        // The inner max keeps the upper bound from falling below the lower one when the range
        // exceeds 0.5, which std::clamp does not allow.
        case squarePwm: x = std::clamp (x, o.range, std::max (o.range, 1.0f - o.range)); break;
        case sawPitch:
        case squarePitch: o.target *= control_math::exponential ((x - 0.5f) * semitone); break;
        case sawUnison: x = x < 0.0f ? 0.0f : std::min (x, 1.0f) * std::min (x, 1.0f); break;
        // The sync saw keeps its raw control value, because stepOscillator works out the ratio at
        // the wrap, where edge height, spacing and slope must change together.
        case sawSync: break;
        default:
            if (v.kinds.analog.table != nullptr)
                v.kinds.analog.tableIncrement = std::min (truncate (static_cast<float> (wave_reader::cycle) * o.target),
                                                          wave_reader::maximumIncrement);
            break;
    }
    o.shape = x;
    // A slow oscillator takes its new increment at this tick, since its next event may be far off.
    // A faster one waits for an event in stepOscillator. With a samplePeriod of 1/48000 the limit
    // is about 0.0052 cycles per sample.
    if (o.active < latch)
        o.active = o.target;
}

// The extra saw due next: the smallest position below 1 becomes the threshold, and that saw moves on
// by its own period so that it waits for its next pass.
void nextUnisonEvent (MorrowVoice& v, int index, VoiceAnalogOscillator& o)
{
    float* positions = v.kinds.analogSawPosition[index];
    int due = -1;
    for (int i = 0; i < 6; ++i)
        if (positions[i] < 1.0f && (due < 0 || positions[i] < positions[due]))
            due = i;
    // No extra saw is left in this pass, so the next event is the wrap at phase 1.
    if (due < 0)
    {
        o.threshold = 1.0f;
        return;
    }
    o.threshold = positions[due];
    // A saw at 0.07 whose detune times shape is 0.01 moves to 1.08, and the wrap brings it back to
    // 0.08, so it drifts by 0.01 per cycle. With a negative detune a saw near 0 can land below 1
    // and fire again in the same pass. The floor of 0.01 keeps positions moving forward.
    positions[due] += std::max (1.0f + v.kinds.analogDetune[due] * o.shape, 0.01f);
}

// One sample of oscillator 1 or 2 in modes 0-5: events into its ring.
void stepOscillator (MorrowVoice& v, int index, int now)
{
    VoiceAnalogOscillator& o = v.kinds.analog.oscillators[index];
    o.phase += o.active;
    // One sample can hold several events, so the loop handles them in phase order until the phase
    // no longer passes the threshold. A threshold below 1 marks an event inside the cycle, and a
    // threshold of 1 marks the wrap.
    for (int guard = 0; o.phase > o.threshold && guard < maximumEventsPerSample; ++guard)
    {
        const float increment = o.active > 0.0f ? o.active : 1.0f;
        const bool inner = o.threshold < 1.0f;
        // This is how long ago the event happened, in samples: phase 1.02, threshold 1 and
        // increment 0.05 give 0.4. The substitute increment of 1 above avoids a division by zero.
        const float ago = (o.phase - o.threshold) / increment;
        switch (o.mode)
        {
            case sawSync:
                if (inner)
                {
                    analog_impulse::insert (o.ring, now, ago, 1.0f);
                    const float next = o.threshold + o.spacing;
                    if (next >= 1.0f)
                    {
                        // The wrap cuts the last ramp short, so its edge only has to undo the part
                        // that has fallen. With ratio 2.5 the spacing is 0.4 and the resets come
                        // at 0.4 and 0.8. The next would be at 1.2, so the wrap edge is 1 - 0.2 /
                        // 0.4 = 0.5. The three edges total 2.5, matching the fall over the cycle.
                        o.edge = 1.0f - (next - 1.0f) / o.spacing;
                        o.threshold = 1.0f;
                    }
                    else
                        o.threshold = next;
                }
                else
                {
                    o.active = o.target;
                    o.phase -= 1.0f;
                    // The edge height belongs to the cycle that just ended, so it must be inserted
                    // before the lines below prepare the new cycle.
                    analog_impulse::insert (o.ring, now, ago, o.edge);
                    const float x = o.shape;
                    float r = x < 0.0f ? 1.0f : 1.0f + o.range * x * x;
                    if (o.target > 0.0f)
                        r = std::min (r, v.pitchCeiling / o.target);
                    r = std::max (r, 1.0f);
                    o.edge = 1.0f;
                    o.spacing = o.threshold = 1.0f / r;
                    o.slope = -(o.target * r);
                }
                break;
            case squareSync:
                o.active = o.target;
                if (inner)
                {
                    o.edge = -o.edge;
                    analog_impulse::insert (o.ring, now, ago, o.edge);
                    o.threshold = std::min (1.0f, o.threshold + o.spacing);
                }
                else
                {
                    o.phase -= 1.0f;
                    // A new cycle must begin with the square high, so an edge is inserted only
                    // when it is low. With a spacing of 0.3 the flips at 0.3, 0.6 and 0.9 leave it
                    // low, and the wrap raises it.
                    if (o.edge < 0.0f)
                    {
                        o.edge = -o.edge;
                        analog_impulse::insert (o.ring, now, ago, o.edge);
                    }
                    o.threshold = std::clamp (o.spacing, 0.0f, 1.0f);
                }
                break;
            case sawPitch:
                o.active = o.target;
                o.phase -= 1.0f;
                analog_impulse::insert (o.ring, now, ago, 1.0f);
                // The ramp falls by 1 over a cycle, which cancels the unit impulse at the wrap and
                // keeps the integrator from drifting.
                o.slope = -o.target;
                break;
            case squarePwm:
            case squarePitch:
                o.active = o.target;
                if (inner)
                {
                    o.edge = -o.edge;
                    analog_impulse::insert (o.ring, now, ago, o.edge);
                    o.threshold = 1.0f;
                }
                else
                {
                    o.phase -= 1.0f;
                    if (o.edge < 0.0f)
                    {
                        o.edge = -o.edge;
                        analog_impulse::insert (o.ring, now, ago, o.edge);
                    }
                    // The wrap raises the square and this threshold lowers it again, so the
                    // threshold is the pulse width: the shape for squarePwm and one half for
                    // squarePitch.
                    o.threshold = o.mode == squarePwm ? o.shape : 0.5f;
                }
                break;
            case sawUnison:
                if (! inner)
                {
                    o.active = o.target;
                    o.phase -= 1.0f;
                    // Seven impulses of 2/7 add 2 per cycle, which the slope takes away again; the
                    // shape raises the fall to 2.072 at full setting.
                    o.slope = -((0.072f * o.shape * o.shape + 2.0f) * o.target);
                    // Saws that have waited past the end of the cycle come back into range here.
                    // This has to precede nextUnisonEvent, which only looks at positions below 1.
                    for (float& p : v.kinds.analogSawPosition[index])
                        if (p >= 1.0f)
                            p -= 1.0f;
                }
                analog_impulse::insert (o.ring, now, ago, unisonHeight);
                nextUnisonEvent (v, index, o);
                break;
            default: o.phase = 0.0f; break;
        }
    }
    if (! std::isfinite (o.phase) || o.phase > 2.0f)
        o.phase = 0.0f; // bad input, or more events than a sample can hold: start the cycle again
}

// One sample of oscillator 3: the sub pattern of impulses, integrated by its own leaky integrator.
void stepOscillator3 (MorrowVoice& v, int now)
{
    VoiceAnalogState& a = v.kinds.analog;
    // Oscillator 3 uses the whole pitch increment, while updateOscillator halves it, so it steps
    // twice per cycle of an oscillator with ratio 1.
    const float increment = v.pitch;
    float phase = v.kinds.oscillator3Phase + increment;
    if (phase >= 1.0f)
    {
        phase -= std::floor (phase);
        const float ago = increment > 0.0f ? phase / increment : 0.0f;
        float h = a.level3;
        if (a.wave3 == saw3)
        {
            // The saw loses half of level3 per period, or 2 * level3 over the four counts of the
            // pattern. The two sub steps add level3 plus and minus subLevel, which totals the same
            // 2 * level3, and the other counts add nothing.
            a.slope3 = -0.5f * a.level3 * increment;
            switch (a.subCounter)
            {
                case VoiceAnalogState::subStepUp: h += a.subLevel; break;
                case VoiceAnalogState::subStepDown: h -= a.subLevel; break;
                default: h = 0.0f; break;
            }
        }
        else
        {
            a.slope3 = 0.0f;
            if (a.wave3 == square3)
                h *= 0.5f;
            switch (a.subCounter)
            {
                case VoiceAnalogState::subStepUp: h += a.subLevel; break;
                case VoiceAnalogState::subStepDown: h -= a.subLevel; break;
                // The two sub steps add twice the base height and the other two counts remove it,
                // so the square and triangle patterns sum to zero without a slope.
                default: h = -h; break;
            }
            if (a.wave3 == tri3)
            {
                // The triangle is integrated a second time in renderLoop. Its own integrator
                // therefore leaks faster as the pitch rises, by at least the increment per sample.
                a.leak3 = std::min (a.leak, 1.0f - increment);
                h *= 1.5f;
            }
        }
        analog_impulse::insert (a.ring3, now, ago, h);
        a.subCounter = (a.subCounter + 1) & 3;
    }
    v.kinds.oscillator3Phase = std::isfinite (phase) ? phase : 0.0f;
    a.integrator3 = a.leak3 * a.integrator3 + a.ring3[now] + a.slope3;
    // The slot is cleared once read, because the ring comes round to it again and would otherwise
    // replay the impulse.
    a.ring3[now] = 0.0f;
}

// One sample of the table mode: the current wave, interpolated, without crossfade.
float stepTable (MorrowVoice& v, float x)
{
    VoiceAnalogState& a = v.kinds.analog;
    if (a.table == nullptr || a.wave == nullptr)
        return 0.0f;
    const std::int32_t position = a.tablePosition >> a.tableLevel;
    const float value = wave_reader::sampleAt (a.wave, position, v.kinds.sampleXorMask);
    a.tablePosition += a.tableIncrement;
    if (a.tablePosition >= a.tableEnd)
    {
        // Level and wave change only at the end of a cycle, so a moving shape or pitch does not
        // switch waves in the middle of one. A shape of 0.5 selects wave 64.
        a.tablePosition -= a.tableEnd;
        a.tableLevel = wave_reader::levelFor (a.tableIncrement);
        const int index = std::clamp (truncate (finiteOr (x, 0.0f) * 128.0f), 0, wavetableWaveCount - 1);
        a.wave = wave_reader::wave (a.table, a.tableLevel, index);
    }
    return value;
}

// Per control tick (after the voice's control update).
void controlTick (MorrowVoice& v)
{
    VoiceAnalogState& a = v.kinds.analog;
    const bool dual = hasSecondOscillator (v.renderKind);
    const float latch = 250.0f * v.links.samplePeriod;

    // Bad input (a non-finite setting or state) silences the generator instead of sounding forever.
    float sum = a.integrator + a.integrator3;
    // Summing the states lets one test find a NaN or infinity in any of them. The rings are
    // cleared along with the integrators, since a bad impulse still waiting there would spoil them
    // again. The ladder keeps its output choice, which is set only at note start.
    for (float s : a.ladder.stage)
        sum += s;
    if (! std::isfinite (sum))
    {
        a.integrator = a.integrator3 = 0.0f;
        a.ladder = VoiceLadder { {}, 0.0f, 0.0f, 0.0f, a.ladder.output };
        for (auto& o : a.oscillators)
            std::fill (std::begin (o.ring), std::end (o.ring), 0.0f);
        std::fill (std::begin (a.ring3), std::end (a.ring3), 0.0f);
    }
    // A small floor stops a decaying integrator from sinking into denormal numbers, which can be
    // slow to compute.
    for (float* integrator : { &a.integrator, &a.integrator3 })
        if (std::fabs (*integrator) < 1e-8f)
            *integrator = 1e-8f;

    updateOscillator (v, a.oscillators[0], v.timbre, latch);
    if (dual)
        updateOscillator (v, a.oscillators[1], v.shape, latch);
    voice_noise::tick (a.noise);

    // These coefficients read the cutoff and resonance, so the voice's control update has to run
    // first. Without the high output, damping2 keeps the 1.0 given at note start.
    if (usesLadder (v.renderKind))
        voice_ladder::setCoefficients (a.ladder, v.cutoff, v.resonance);
    else if (a.stage2High)
        a.damping2 = v.resonance * 0.8f + 0.08f;
}

// The digital filter of kind -3: the low update follows oscillator 3 through "Osc3 Filter Mod", and
// the second stage has its own damping and keeps its high output.
inline float modulatedFilter (MorrowVoice& v, float x) noexcept
{
    VoiceFilterChannel& s = v.filter[0];
    const VoiceAnalogState& a = v.kinds.analog;
    const float f2 = v.cutoff;
    // Oscillator 3 acts as a square modulator: the full coefficient applies in the first half of
    // its cycle and the reduced one in the second. Cutoff 0.2 and modulation 0.5 alternate between
    // 0.2 and 0.1. The high-output types are not modulated.
    const float c = a.stage2High || v.kinds.oscillator3Phase < 0.5f ? f2 : f2 * (1.0f - a.filterModulation);
    const float h = v.resonance * s.band - x - s.previous + s.low;
    s.high = h;
    s.band -= h * v.f1;
    s.low += s.band * c;
    s.previous = x;
    const float h2 = a.damping2 * s.band2 - s.low + s.low2;
    s.high2 = h2;
    s.band2 -= h2 * v.f3;
    s.low2 += s.band2 * v.f3;
    return voice_chain::selected (v, v.outputLeft, x);
}

// The signal is mono, so the filter runs once on the left value. The hooks take two channels, and
// after a late hook the left result is copied over the right to keep both sides equal.
template <typename Filter>
inline void chainFrame (MorrowVoice& v, float x, float* bus, Filter filter)
{
    float frame[2] = { x, x };
    if (v.hooksActive && v.clipBeforeFilter)
        voice_chain::runHooks (v, frame);
    float out[2];
    out[0] = out[1] = filter (frame[0]);
    if (v.hooksActive && ! v.clipBeforeFilter)
    {
        voice_chain::runHooks (v, out);
        out[1] = out[0];
    }
    voice_chain::addToBus (v, out, bus);
}

// The kind is a template argument, so the choice of oscillator mix and filter is settled at
// compile time and not tested for each sample.
template <int kind>
void renderLoop (MorrowVoice& v, float* bus, int n)
{
    constexpr bool dual = kind == voice_kind::analogDual || kind == voice_kind::analogDualLadder;
    VoiceAnalogState& a = v.kinds.analog;
    VoiceAnalogOscillator& o1 = a.oscillators[0];
    VoiceAnalogOscillator& o2 = a.oscillators[1];
    for (int i = 0; i < n; ++i)
    {
        if (--v.tickCountdown < 0)
        {
            v.updateControl();
            controlTick (v);
        }
        // The countdown doubles as the ring position, so slots are visited in falling order. For
        // the rings to run on without a jump across a tick, the countdown must be reloaded with a
        // value one below a multiple of the ring size.
        const int now = v.tickCountdown & (analog_impulse::ringSize - 1);

        const bool table1 = dual && isTableMode (o1.mode);
        const bool table2 = dual && isTableMode (o2.mode);
        // The oscillators run before the rings are read, because an event in this sample can place
        // part of its impulse in the current slot.
        if (! table1)
            stepOscillator (v, 0, now);
        if (dual && ! table2)
            stepOscillator (v, 1, now);
        stepOscillator3 (v, now);

        float s = (a.noise - 128.5f) * a.noiseLevel;
        if constexpr (! dual)
        {
            // The single kind outputs the integrator before adding this sample's impulses. The
            // dual kinds add first, then output, then leak, so the same edge is heard one sample
            // earlier there.
            s += a.integrator;
            a.integrator = (o1.ring[now] + o1.slope) * o1.level + a.leak * a.integrator;
            o1.ring[now] = 0.0f;
        }
        else
        {
            if (! table1)
                a.integrator += (o1.ring[now] + o1.slope) * o1.level;
            if (! table2)
                a.integrator += (o2.ring[now] + o2.slope) * o2.level;
            s += a.integrator;
            if (table1 || table2)
            {
                // One table reader follows oscillator 1 when it is in table mode, else oscillator 2.
                const float level = (table1 ? o1.level : 0.0f) + (table2 ? o2.level : 0.0f);
                s += stepTable (v, table1 ? o1.shape : o2.shape) * level;
            }
            a.integrator *= a.leak;
            o1.ring[now] = 0.0f;
            o2.ring[now] = 0.0f;
        }

        // A muted oscillator 3 is left out of the sound but still runs, because its phase and
        // integrator drive the filter modulation.
        const bool muted = dual && a.mute3;
        if (a.wave3 == tri3)
            a.integrator += muted ? 0.0f : a.integrator3 * v.pitch;
        else if (! muted)
            s += a.integrator3;
        voice_noise::advance (a.noise);

        v.lastSample = s;
        if constexpr (kind == voice_kind::analog)
            voice_chain::monoFrame<true, true> (v, s, bus + 2 * i);
        else if constexpr (kind == voice_kind::analogDual)
            chainFrame (v, s, bus + 2 * i, [&v] (float x) { return modulatedFilter (v, x); });
        else if constexpr (kind == voice_kind::analogLadder)
            chainFrame (v, s, bus + 2 * i, [&a] (float x) { return voice_ladder::process (a.ladder, x, a.ladder.g); });
        else
            chainFrame (v, s, bus + 2 * i,
                        [&a] (float x)
                        {
                            // The integrator of oscillator 3 scales the ladder coefficient around
                            // its tick value: -0.25 with modulation 0.8 turns g = 0.5 into 0.4.
                            // The clamp holds it within 0 to 1 for large modulation.
                            const float g = std::clamp ((a.integrator3 * a.filterModulation + 1.0f) * a.ladder.g, 0.0f,
                                                        1.0f);
                            return voice_ladder::process (a.ladder, x, g);
                        });
    }
}
} // namespace

namespace voice_detail
{
// The steps depend on their order: the filter and modes settle the render kind, the kind decides
// whether oscillator 2 counts, and the modes must be final before start values and ranges are
// taken from them.
void startAnalog (MorrowVoice& v, MorrowElement& part, const VoiceStartContext& context, const VoiceStartRequest& request)
{
    (void) context;
    (void) request;
    const PartSettings& s = part.settings();
    VoiceAnalogState& a = v.kinds.analog;
    VoiceAnalogOscillator& o1 = a.oscillators[0];
    VoiceAnalogOscillator& o2 = a.oscillators[1];

    // 1. The ladder when "Filter" is "Analog" and the type is a low-pass
    const bool analogFilter = s.get (I::analogFilter) != 0;
    const int type = s.get (I::filterType);
    v.renderKind = voice_kind::analog;
    a.ladder = VoiceLadder {};
    if (analogFilter && (type == low24 || type == low12 || type == damper))
    {
        v.renderKind = voice_kind::analogLadder;
        a.ladder.output = type == low12 ? 1 : type == damper ? 0 : 3;
        if (v.offsets.resonanceOffset + s.get (F::resonance) > 0.98f)
            a.ladder.stage[3] = 2.0f; // rings at once
    }

    // 2. Modes
    o1.mode = std::clamp (static_cast<int> (s.get (I::analogWave)), 0, 7);
    a.wave3 = std::clamp (static_cast<int> (s.get (I::osc2Wave)), 0, 7);
    o2.mode = std::clamp (static_cast<int> (s.get (I::analogOsc2Wave)), 0, 7);
    a.mute3 = part.getParameter (muteId) > 0.5f;
    a.filterModulation = finiteOr (s.get (F::osc3FilterMod), 0.0f);

    // 3. Oscillator 2 and the table mode when anything needs them
    const float mix1 = finiteOr (s.get (F::osc1Mix), 0.0f);
    const float mix2 = finiteOr (s.get (F::analogOsc2Mix), 0.0f);
    a.table = nullptr;
    a.wave = nullptr;
    a.tableLevel = 0;
    a.tableIncrement = 0;
    a.tableEnd = 2048;
    a.tablePosition = 0;
    // Filter modulation, the mute and the table mode are handled only in the dual loops, so any of
    // them selects a dual kind even when oscillator 2 is silent. If the item yields no waves,
    // table stays null and stepTable returns silence.
    if (a.filterModulation > 0.0001f || mix2 > 0.01f || o1.mode > 5 || a.mute3)
    {
        v.renderKind = v.renderKind == voice_kind::analogLadder ? voice_kind::analogDualLadder : voice_kind::analogDual;
        a.table = voice_wavetable_item::wavesOf (part.currentItem());
        if (a.table != nullptr)
        {
            v.bookkeeping.contentKey = part.selectedWaveReference() + voice_wavetable_item::keyBase;
            a.tableEnd = wave_reader::cycle;
            a.tablePosition = wave_reader::cycle; // the first sample starts a cycle: level and wave
            a.wave = wave_reader::wave (a.table, 0, 64);
        }
    }
    else if (isTableMode (o2.mode))
        o2.mode = sawSync;

    // 4. The digital filter heard at its second stage's high output
    a.stage2High = false;
    a.damping2 = 1.0f;
    if (analogFilter && (type == band18 || type == peakEq))
    {
        v.renderKind = voice_kind::analogDual;
        a.stage2High = true;
        // modulatedFilter writes high2 for each sample and then reads its result through
        // outputLeft, so this pointer is what makes the second stage's high output heard.
        v.outputLeft = &v.filter[0].high2;
        v.outputRight = &v.filter[1].high2;
        v.secondStageFactor = 1.2f * a.filterModulation;
    }
    if (! hasSecondOscillator (v.renderKind))
        o2.mode = sawSync; // not run

    // 5. Pitch: the oscillators run at half the phase increment times their ratio
    v.pitchCeiling = 1.0f;
    // Adding ln2 to a logarithmic pitch raises it by an octave, which the factor 0.5 in
    // updateOscillator takes back for oscillators 1 and 2.
    v.tone.rootPitch = part.basePitch() + voice_wavetable_item::ln2;
    o1.ratio = finiteOr (s.get (F::pitchRatio), 1.0f);
    o2.ratio = finiteOr (s.get (F::osc2Ratio), 1.0f);

    // 6. Leaks and rings
    a.leak = a.leak3 = std::clamp (finiteOr (s.get (F::highpass), 0.0f), 0.0f, 1.0f);
    std::fill (std::begin (a.ring3), std::end (a.ring3), 0.0f);

    // 7. Start phase
    const float randomStart = finiteOr (s.get (F::randomStart), 0.0f);
    const float u = finiteOr (s.get (F::startPoint) + 2.0f + randomBipolar() * randomStart * 0.5f
                                  - s.get (F::velocityToStart) * v.noteValues.velocity,
                              0.0f);
    // The phase lies above 0 and at most at 1. A start point of 0.25 without random or velocity
    // gives u = 2.25 and p = 0.75, so the first wrap comes a quarter cycle later; oscillator 2
    // then starts at 0.875.
    const float p = 1.0f - (u - std::floor (u));
    o1.phase = p;
    o2.phase = 0.5f * p + 0.5f;
    v.kinds.oscillator3Phase = p;

    // 8-10. Start values, edges, the shared integrator and oscillator 3's phase
    a.integrator = startOscillator (v, 0, mix1, randomStart);
    if (hasSecondOscillator (v.renderKind))
        a.integrator += startOscillator (v, 1, mix2, randomStart);
    else
        startOscillator (v, 1, 0.0f, randomStart);

    // 11. Oscillator 3
    a.level3 = finiteOr (s.get (F::osc2Mix), 0.0f);
    a.subLevel = finiteOr (s.get (F::subOsc), 0.0f);
    const float sum3 = -(a.subLevel + a.level3);
    // Oscillator 3 also starts below zero, by an amount that depends on the wave. With level3 0.6
    // and subLevel 0.2 the start is -0.4 for the saw and -0.2 for the square.
    a.integrator3 = sum3 * (a.wave3 == saw3 ? 0.5f : a.wave3 == square3 ? 0.25f : 0.75f);
    if (a.wave3 != saw3 && a.wave3 != square3)
        a.integrator += 0.3f * a.integrator3;

    // 12. Ranges, events, the sub counter and noise
    const float pulse = finiteOr (s.get (F::minimumPulseWidth), 0.001f);
    // The range has two meanings: for the sync modes it is the sweep added to a ratio of 1, and
    // for squarePwm it is the narrowest pulse.
    for (auto& o : a.oscillators)
        o.range = o.mode <= squareSync ? 15.0f : pulse;
    a.subCounter = 0;
    a.slope3 = 0.0f;
    a.noise = 128.0f + randomUnipolar() * 0.2f;
    a.noiseLevel = finiteOr (s.get (F::noise), 0.0f);
}

void renderAnalog (MorrowVoice& v, float* bus, int n)
{
    // The kind is picked once per call, and an unknown kind leaves the bus untouched. The bus
    // holds n interleaved stereo frames, so it needs room for 2 * n floats.
    switch (v.renderKind)
    {
        case voice_kind::analog: renderLoop<voice_kind::analog> (v, bus, n); break;
        case voice_kind::analogLadder: renderLoop<voice_kind::analogLadder> (v, bus, n); break;
        case voice_kind::analogDual: renderLoop<voice_kind::analogDual> (v, bus, n); break;
        case voice_kind::analogDualLadder: renderLoop<voice_kind::analogDualLadder> (v, bus, n); break;
        default: break;
    }
}
} // namespace voice_detail
