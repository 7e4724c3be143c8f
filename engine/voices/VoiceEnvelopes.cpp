// The stages of a voice's three envelopes: "Mod Env" ramps in control ticks, "Filt Env" and "Amp Env"
// one-pole segments that end at a threshold.
#include "dsp/common/Curves.h"
#include "engine/parts/MorrowElement.h"
#include "engine/parts/NoteDelayMode.h"
#include "engine/voices/MorrowVoice.h"
#include "engine/voices/VoiceDsp.h"
#include "engine/voices/VoiceInternals.h"

#include <algorithm>
#include <cmath>

using namespace voice_dsp;
using F = PartFloat;
using I = PartInt;

namespace
{
// A length in control ticks far beyond any note, for stages that wait rather than ramp.
constexpr float heldLength = 1e10f;
constexpr float envelopeFloor = 1e-10f;
// Placed on a side where a segment has no end of its own, well away from the levels in use.
constexpr float openThreshold = 256.0f;

float decayStep (float overshoot, float tick)
{
    return -0.3f * tick * std::log ((overshoot + 0.01f) / (overshoot + 1.0f));
}
} // namespace

// Starts the given stage of one envelope, and does nothing while the voice has no part, since
// settings and control period come from there. The fast flag reaches the amplitude envelope alone.
void MorrowVoice::advanceEnvelope (int envelope, int stage, bool fast)
{
    if (part == nullptr)
        return;
    const PartSettings& s = part->settings();
    const EnvelopeTiming timing { voice_detail::envelopeTimeScale (*this), part->controlPeriod() };
    switch (envelope)
    {
        // The modulation envelope has no legato attack, so stage -1 starts it at stage 0 like an
        // ordinary note.
        case envelope_id::modulation: startModEnvelopeStage (s, std::max (stage, 0), timing); break;
        case envelope_id::filter: startFilterEnvelopeStage (s, stage, timing); break;
        case envelope_id::amplitude: startAmpEnvelopeStage (s, stage, fast, timing); break;
        default: break;
    }
}

// --- "Mod Env" ---------------------------------------------------------------------------------------

void MorrowVoice::startModEnvelopeStage (const PartSettings& s, int stage, EnvelopeTiming timing)
{
    switch (stage)
    {
        case 0: rampModEnvelope (s.get (F::modEnvTime0), s.get (F::modEnvLevel1), timing); break;
        case 1:
            envelopes.modEnv.level = s.get (F::modEnvLevel1);
            rampModEnvelope (s.get (F::modEnvTime1), s.get (F::modEnvLevel2), timing);
            break;
        case 2:
            envelopes.modEnv.level = s.get (F::modEnvLevel2);
            rampModEnvelope (s.get (F::modEnvTime2), s.get (F::modEnvLevel3), timing);
            break;
        case 3: holdModEnvelope (s.get (F::modEnvLevel3)); break;
        case 4: rampModEnvelope (s.get (F::modEnvTime3), s.get (F::modEnvLevel4), timing); break;
        default: holdModEnvelope (s.get (F::modEnvLevel4)); break;
    }
    envelopes.modEnv.time = 0.0f;
    // The stored number is one above the stage just started: after the ramp of stage 4 it is 5,
    // which the switch above treats as the final hold.
    envelopeStages.modulation = stage + 1;
}

void MorrowVoice::rampModEnvelope (float lengthTicks, float toLevel, EnvelopeTiming timing)
{
    // The minimum keeps a zero time from dividing by zero; such a stage becomes an extremely steep
    // ramp. From 0 to 1 in 50 ticks the slope is 0.02 per tick.
    envelopes.modEnv.length = std::max (lengthTicks * timing.scale, 1e-6f);
    envelopes.modEnv.slope = (toLevel - envelopes.modEnv.level) / envelopes.modEnv.length;
}

void MorrowVoice::holdModEnvelope (float atLevel)
{
    envelopes.modEnv.level = atLevel;
    envelopes.modEnv.length = heldLength;
    envelopes.modEnv.slope = 0.0f;
}

// --- "Filt Env" --------------------------------------------------------------------------------------

void MorrowVoice::startFilterEnvelopeStage (const PartSettings& s, int stage, EnvelopeTiming timing)
{
    const float sustainLevel = s.get (F::filterSustain);
    if (stage == 0 || stage == -1)
        startFilterAttack (s, stage == -1, timing);
    else if (stage == 1 && sustainLevel <= 0.98f)
        startFilterDecay (s, sustainLevel, timing);
    else if (stage == 1 || stage == 2)
    {
        // With sustain above 0.98 there is hardly anything to decay, so the sustain starts at
        // once. Changing the stage here makes the stored number 3, the same as after a separate
        // decay.
        stage = 2;
        startFilterSustain (s, sustainLevel, timing);
    }
    else
        startFilterRelease (s, timing);
    envelopeStages.filter = stage + 1;
}

void MorrowVoice::startFilterAttack (const PartSettings& s, bool legato, EnvelopeTiming timing)
{
    VoiceExpEnvelope& e = envelopes.filterEnv;
    const float curve = s.get (F::attackCurve);
    e.upper = envelopeStages.filterPeak;
    e.lower = -openThreshold;
    // The target lies beyond the peak so that the one-pole curve crosses it instead of creeping up
    // to it. Curve 0.4 aims at 3 times the peak and uses only the early, nearly straight part; a
    // larger curve brings the target closer and bends the rise more. The level is left alone, so
    // the attack continues from its present value.
    e.target = (3.4f - curve) * envelopeStages.filterPeak;
    const float extra = legato ? s.get (F::legatoToFilterAttack) : 0.0f;
    // The legato extra is added to the attack time before the velocity factor, so velocity scales
    // both. Velocity 0 gives a factor of 1.
    const float time = std::exp (s.get (F::filterVelocityToAttack) * noteValues.velocity)
                       * (s.get (F::filterAttack) + extra) * timing.scale;
    e.coefficient = coefficientForTime (time, 0.1f * timing.tick);
}

void MorrowVoice::startFilterDecay (const PartSettings& s, float sustainLevel, EnvelopeTiming timing)
{
    VoiceExpEnvelope& e = envelopes.filterEnv;
    const float overshoot = s.get (F::filterDecayCurve);
    e.level = envelopeStages.filterPeak;
    e.lower = envelopeStages.filterPeak * sustainLevel;
    e.upper = openThreshold;
    // The target lies below the sustain level so that the fall reaches its threshold. With peak 1,
    // sustain 0.5 and overshoot 0.2 the end is 0.5 and the target 0.4.
    e.target = e.lower - (envelopeStages.filterPeak - e.lower) * overshoot;
    // Key and velocity add in the exponent, so their factors multiply, and either one at zero
    // leaves the time unchanged.
    const float time = std::exp (s.get (F::filterDecayKeytrack) * noteValues.keyPitch
                                 + s.get (F::filterVelocityToDecay) * noteValues.velocity)
                       * s.get (F::filterDecay) * timing.scale;
    e.coefficient = coefficientForTime (time, decayStep (overshoot, timing.tick));
}

void MorrowVoice::startFilterSustain (const PartSettings& s, float sustainLevel, EnvelopeTiming timing)
{
    VoiceExpEnvelope& e = envelopes.filterEnv;
    const float slope = s.get (F::filterSlope);
    e.level = e.target = envelopeStages.filterPeak * sustainLevel;
    e.upper = openThreshold;
    e.lower = -openThreshold;
    if (slope != 0.0f)
    {
        // The sign of the slope picks the direction, up to the peak or down to zero, and its size
        // serves as the time. The halved exponent makes the key factor the square root of the one
        // used for the decay.
        e.target = slope > 0.0f ? envelopeStages.filterPeak : 0.0f;
        const float time = std::exp (0.5f * s.get (F::filterDecayKeytrack) * noteValues.keyPitch) * std::fabs (slope)
                           * timing.scale;
        e.coefficient = coefficientForTime (time, timing.tick);
    }
    else
        e.coefficient = 1.0f;
}

// Falls from the present level, whichever stage it was in, with both thresholds out of the way so
// that neither cuts the fall short.
void MorrowVoice::startFilterRelease (const PartSettings& s, EnvelopeTiming timing)
{
    VoiceExpEnvelope& e = envelopes.filterEnv;
    e.upper = openThreshold;
    e.lower = -openThreshold;
    e.target = envelopeFloor;
    const float time = std::exp (s.get (F::filterReleaseKeytrack) * noteValues.keyPitch
                                 + s.get (F::filterReleaseVelocity) * noteValues.velocity)
                       * s.get (F::filterRelease) * timing.scale;
    e.coefficient = coefficientForTime (time, timing.tick);
}

// --- "Amp Env" ---------------------------------------------------------------------------------------

void MorrowVoice::startAmpEnvelopeStage (const PartSettings& s, int stage, bool fast, EnvelopeTiming timing)
{
    const float sustainLevel = s.get (F::sustain);
    const float slope = s.get (F::slope);
    // Unknown stage numbers become a release, so a bad number lets the note die away instead of
    // holding it.
    if (stage < -1 || stage > 6)
        stage = 4;
    // The decay returns before the note-off test below, so a note in that delay mode still decays
    // fully and only its sustain turns into a release. Sustain above 0.98 goes straight on to
    // stage 3 and does meet the test.
    if (stage == 2)
    {
        if (sustainLevel <= 0.98f)
        {
            startAmpDecay (s, sustainLevel, slope, timing);
            envelopeStages.amplitude = stage + 1;
            return;
        }
        stage = 3;
    }
    // With the note delayed until the key's note-off, the sustain stage is a release.
    if (stage == 3 && s.get (I::delayMode) == toInt (NoteDelayMode::noteOff))
        stage = 4;

    switch (stage)
    {
        case 0: startAmpSpike (s, timing); break;
        case 1:
        case -1: startAmpAttack (s, stage == -1, fast, timing); break;
        case 3: startAmpSustain (s, sustainLevel, slope, timing); break;
        case 5: startAmpKill (s, timing); break;
        default: startAmpRelease (s, stage == 6, timing); break; // 4 and 6
    }
    envelopeStages.amplitude = stage + 1;
}

void MorrowVoice::startAmpSpike (const PartSettings& s, EnvelopeTiming timing)
{
    VoiceExpEnvelope& e = envelopes.ampEnv;
    const float click = s.get (F::noteOnClick);
    e.lower = envelopeStages.amplitudePeak;
    e.target = 0.9f * envelopeStages.amplitudePeak;
    // The click enters squared: 0.5 puts the upper bound at 5 times the peak. The target is a
    // tenth below the peak, so a falling level crosses the lower bound, the peak itself, and does
    // not stall just above it.
    e.upper = click * click * envelopeStages.amplitudePeak * 20.0f;
    // Set for the spike and cleared again when the attack starts.
    envelopeStages.amplitudeGlitch = true;
    state = voice_state::sounding;
    e.coefficient = coefficientForTime (s.get (F::spikeTime), 0.3f * timing.tick);
}

void MorrowVoice::startAmpAttack (const PartSettings& s, bool legato, bool fast, EnvelopeTiming timing)
{
    VoiceExpEnvelope& e = envelopes.ampEnv;
    const float curve = s.get (F::attackCurve);
    envelopeStages.amplitudeGlitch = false;
    state = voice_state::sounding;
    e.upper = envelopeStages.amplitudePeak;
    e.lower = -openThreshold;
    e.target = (3.4f - curve) * envelopeStages.amplitudePeak;
    // A fast attack keeps this fixed time and ignores the attack setting, velocity, the legato
    // extra and the time scale.
    float time = 0.05f;
    if (! fast)
    {
        const float extra = legato ? s.get (F::legatoToAttack) : 0.0f;
        // A larger curve brings the target nearer and delays the arrival at the peak; subtracting
        // it in the exponent shortens the time to counter that.
        time = std::exp (s.get (F::velocityToAttack) * noteValues.velocity - curve) * (s.get (F::attack) + extra)
               * timing.scale;
    }
    e.coefficient = coefficientForTime (time, 0.1f * timing.tick);
}

void MorrowVoice::startAmpDecay (const PartSettings& s, float sustainLevel, float slope, EnvelopeTiming timing)
{
    VoiceExpEnvelope& e = envelopes.ampEnv;
    const float overshoot = s.get (F::decayCurve);
    e.level = envelopeStages.amplitudePeak;
    e.lower = envelopeStages.amplitudePeak * sustainLevel;
    // With practically no sustain and no upward slope, nothing will be heard after this decay, so
    // the voice counts as releasing already. An upward slope would bring the level back, so then
    // the state is kept.
    if (e.lower < 1e-6f && ! (slope > 0.0f))
        state = voice_state::releasing;
    e.upper = openThreshold;
    e.target = e.lower - (envelopeStages.amplitudePeak - e.lower) * overshoot;
    const float time = std::exp (s.get (F::decayKeytrack) * noteValues.keyPitch
                                 + s.get (F::velocityToDecay) * noteValues.velocity)
                       * s.get (F::decay) * timing.scale;
    e.coefficient = coefficientForTime (time, decayStep (overshoot, timing.tick));
}

void MorrowVoice::startAmpSustain (const PartSettings& s, float sustainLevel, float slope, EnvelopeTiming timing)
{
    VoiceExpEnvelope& e = envelopes.ampEnv;
    e.level = e.target = envelopeStages.amplitudePeak * sustainLevel;
    e.upper = openThreshold;
    e.lower = -openThreshold;
    if (slope != 0.0f)
    {
        e.target = slope > 0.0f ? envelopeStages.amplitudePeak : 0.0f;
        // A downward slope ends in silence even while the key is held, hence the releasing state;
        // a level or rising sustain leaves the state alone.
        if (slope < 0.0f)
            state = voice_state::releasing;
        const float time = std::exp (0.5f * s.get (F::decayKeytrack) * noteValues.keyPitch) * std::fabs (slope)
                           * timing.scale;
        e.coefficient = coefficientForTime (time, timing.tick);
    }
    else
        e.coefficient = 1.0f;
}

// The mute time is used as it stands, without time scale, key or velocity, so the fade takes
// equally long for every note.
void MorrowVoice::startAmpKill (const PartSettings& s, EnvelopeTiming timing)
{
    VoiceExpEnvelope& e = envelopes.ampEnv;
    state = voice_state::killed;
    e.upper = openThreshold;
    e.lower = -openThreshold;
    e.target = envelopeFloor;
    e.coefficient = coefficientForTime (s.get (F::voiceMuteFadeout), timing.tick);
    repitchCountdown = -1;
}

void MorrowVoice::startAmpRelease (const PartSettings& s, bool fromDecay, EnvelopeTiming timing)
{
    VoiceExpEnvelope& e = envelopes.ampEnv;
    state = voice_state::releasing;
    e.upper = openThreshold;
    e.lower = -openThreshold;
    e.target = envelopeFloor;
    // Stage 6 borrows the decay time for its base, but key and velocity still act through the
    // release settings.
    const float base = fromDecay ? s.get (F::decay) : s.get (F::release);
    const float time = base * timing.scale
                       * std::exp (s.get (F::releaseKeytrack) * noteValues.keyPitch
                                   + s.get (F::releaseVelocity) * noteValues.velocity);
    e.coefficient = coefficientForTime (time, timing.tick);
}
