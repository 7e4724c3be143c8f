// The voice's clipper and two peaking EQ bands: set-up at note start, per-tick smoothing, and the
// per-sample hooks.
#include "engine/parts/MorrowElement.h"
#include "engine/voices/MorrowVoice.h"
#include "engine/voices/VoiceDsp.h"
#include "engine/voices/VoiceInternals.h"

#include <algorithm>

using namespace voice_dsp;
using F = PartFloat;
using I = PartInt;

namespace
{
// How many channels of a frame the hooks process. With none, neither the clipper nor the EQ is
// installed, whatever the part's switches say.
enum class Layout
{
    none,
    mono,
    stereo
};

// A render kind missing from this list falls to the default and plays without clipper and EQ, so a
// new kind has to be entered here to get them.
Layout layoutOf (int kind)
{
    switch (kind)
    {
        case voice_kind::drawbar:
        case voice_kind::compressedMono:
        case voice_kind::phaseModulation:
        case voice_kind::analog:
        case voice_kind::modelPart:
        case voice_kind::seventhPart:
        case voice_kind::compressedMonoLow:
        case voice_kind::int16Mono:
        case voice_kind::floatMono:
        case voice_kind::wavetableSingle:
        case voice_kind::analogLadder:
        case voice_kind::analogDual:
        case voice_kind::analogDualLadder: return Layout::mono;
        case voice_kind::compressedStereo4Pole:
        case voice_kind::compressedStereo:
        case voice_kind::int16Stereo4Pole:
        case voice_kind::int16Stereo:
        case voice_kind::floatStereo:
        case voice_kind::wavetableStacked: return Layout::stereo;
        default: return Layout::none;
    }
}

// The band is a template argument because a hook is a plain function pointer taking only the voice
// and the frame. The mono form leaves frame[1] and the second channel's biquad untouched.
template <int band>
void eqMono (MorrowVoice& v, float* frame)
{
    frame[0] = processBiquad (v.inserts.eqFilter[band][0], frame[0]);
}

template <int band>
void eqStereo (MorrowVoice& v, float* frame)
{
    frame[0] = processBiquad (v.inserts.eqFilter[band][0], frame[0]);
    frame[1] = processBiquad (v.inserts.eqFilter[band][1], frame[1]);
}

void clipMono (MorrowVoice& v, float* frame)
{
    frame[0] = clipCurve (v.inserts.clipper, frame[0]);
}

void clipStereo (MorrowVoice& v, float* frame)
{
    frame[0] = clipCurve (v.inserts.clipper, frame[0]);
    frame[1] = clipCurve (v.inserts.clipper, frame[1]);
}

// Twice per sample: at the midpoint to the previous input and at the input.
inline float clipOversampled (VoiceClipper& c, float& previous, float x)
{
    // With a previous input of 0 and an input of 1, the result is the mean of the curve at 0.5 and
    // at 1. The previous input is replaced only after the midpoint has used it.
    const float y = (clipCurve (c, (x + previous) * 0.5f) + clipCurve (c, x)) * 0.5f;
    previous = x;
    return y;
}

void clipMonoOversampled (MorrowVoice& v, float* frame)
{
    frame[0] = clipOversampled (v.inserts.clipper, v.inserts.clipper.previous[0], frame[0]);
}

// The curve is shared, but each channel needs its own previous input; a shared one would take
// midpoints between left and right.
void clipStereoOversampled (MorrowVoice& v, float* frame)
{
    frame[0] = clipOversampled (v.inserts.clipper, v.inserts.clipper.previous[0], frame[0]);
    frame[1] = clipOversampled (v.inserts.clipper, v.inserts.clipper.previous[1], frame[1]);
}

// Designs both channels' biquads, also for a mono voice, and records the values used so that
// updateProcessing() can tell when a new design is due.
void designBand (MorrowVoice& v, int band)
{
    VoiceEqBand& b = v.inserts.eq[band];
    for (auto& q : v.inserts.eqFilter[band])
    {
        // The filter memory is put back after the design, so a band that is redesigned while
        // sounding continues from its current state instead of restarting.
        const float w1 = q.w1, w2 = q.w2;
        designPeakingEq (q, b.frequency, b.gain, b.q, b.outputGain, v.inserts.sampleRate);
        q.w1 = w1;
        q.w2 = w2;
    }
    b.designedFrequency = b.frequency;
    b.designedGain = b.gain;
    b.designedQ = b.q;
    b.designedOutputGain = b.outputGain;
}
} // namespace

namespace voice_detail
{
// Its address marks a hook as off: the code below compares against it, so an unused hook must hold
// this function and not null.
void doNothing (MorrowVoice&, float*) {}

// Chooses the hooks for the whole note. v.renderKind, the sample rate and the bands' settings must
// already be in place, since the layout and the first filter design are taken from them.
void startProcessing (MorrowVoice& v, MorrowElement& part)
{
    const PartSettings& s = part.settings();
    const int mode = s.get (I::clipMode);
    // The mode combines two choices: 1 and 3 clip before the filter, 2 and 3 oversample. Mode 3
    // therefore does both and mode 0 neither.
    v.clipBeforeFilter = mode == 1 || mode == 3;
    const Layout layout = layoutOf (v.renderKind);
    const bool oversampled = mode == 2 || mode == 3;

    // All three are reset first, because the branches below only install hooks and would leave
    // those of an earlier note in place.
    v.inserts.clipHook = &doNothing;
    v.inserts.eq1Hook = &doNothing;
    v.inserts.eq2Hook = &doNothing;

    if (s.get (I::clipOn) != 0 && layout != Layout::none)
    {
        setClipKnee (v.inserts.clipper, s.get (F::clipKnee), s.get (F::clipSymmetry));
        const float drive = std::clamp (s.get (F::clipDrive), 0.0f, 1.0f);
        // Value and target start equal, so a new note begins at its set drive without a glide.
        v.inserts.clipper.drive = v.inserts.clipper.driveTarget = drive;
        setClipDrive (v.inserts.clipper, drive);
        v.inserts.clipper.previous[0] = v.inserts.clipper.previous[1] = 0.0f;
        if (layout == Layout::mono)
            v.inserts.clipHook = oversampled ? &clipMonoOversampled : &clipMono;
        else
            v.inserts.clipHook = oversampled ? &clipStereoOversampled : &clipStereo;
    }

    const int on[2] = { s.get (I::eq1On), s.get (I::eq2On) };
    for (int band = 0; band < 2; ++band)
    {
        if (on[band] == 0 || layout == Layout::none)
            continue;
        VoiceEqBand& b = v.inserts.eq[band];
        b.gain = b.gainTarget = b.gainSetting;
        b.frequency = b.frequencyTarget = std::clamp (b.frequencySetting, 0.0f, 1.0f);
        // The memory is cleared before designBand(), which preserves whatever it finds there; an
        // earlier note's tail would otherwise ring into this one.
        for (auto& q : v.inserts.eqFilter[band])
            q = VoiceBiquad {};
        designBand (v, band);
        MorrowVoice::Hook hook = nullptr;
        if (band == 0)
            hook = layout == Layout::mono ? &eqMono<0> : &eqStereo<0>;
        else
            hook = layout == Layout::mono ? &eqMono<1> : &eqStereo<1>;
        (band == 0 ? v.inserts.eq1Hook : v.inserts.eq2Hook) = hook;
    }
    v.hooksActive = v.inserts.clipHook != &doNothing || v.inserts.eq1Hook != &doNothing
                    || v.inserts.eq2Hook != &doNothing;
}

// Moves drive, frequency and gain by the fraction `smoothing` of the distance left: at 0.25, a gap
// of 1 shrinks to 0.75 and then to 0.5625.
void updateProcessing (MorrowVoice& v, float smoothing)
{
    // Without a clipper or EQ hook nothing reads the smoothed drive and band values: the hooks are chosen at
    // note start, which also sets the values of those that run afresh.
    if (! v.hooksActive)
        return;
    VoiceClipper& c = v.inserts.clipper;
    c.driveTarget = std::clamp (c.driveTarget, 0.0f, 1.0f);
    c.drive += (c.driveTarget - c.drive) * smoothing;
    // With only an EQ band on, the drive still glides but no clip curve is computed.
    if (v.inserts.clipHook != &doNothing)
        setClipDrive (c, c.drive);

    for (int band = 0; band < 2; ++band)
    {
        VoiceEqBand& b = v.inserts.eq[band];
        b.frequencyTarget = std::clamp (b.frequencyTarget, 0.0f, 1.0f);
        b.frequency += (b.frequencyTarget - b.frequency) * smoothing;
        b.gain += (b.gainTarget - b.gain) * smoothing;
        // A band that is off at note start stays off for the note: nothing listens to its biquads.
        const bool running = (band == 0 ? v.inserts.eq1Hook : v.inserts.eq2Hook) != &doNothing;
        if (! running)
            continue;
        // The exact comparison skips the design once the glides have stopped changing the values.
        // Q and output gain are not smoothed, so a change to either takes full effect at the next
        // update.
        if (b.frequency != b.designedFrequency || b.gain != b.designedGain || b.q != b.designedQ
            || b.outputGain != b.designedOutputGain)
            designBand (v, band);
    }
}
} // namespace voice_detail
