#pragma once

#include "dsp/common/ModulationSlotKind.h"
#include "dsp/common/RarePath.h"
#include "engine/voices/MorrowVoice.h"

#include <algorithm>
#include <cstdint>

// The wide build of the sample kinds' lane loops (VoiceSampleQuadWide.cpp) exists on x86-64 with GCC (clang,
// which also defines __GNUC__, has no target pragmas: it builds the plain loops only).
#if defined(__x86_64__) && defined(__GNUC__) && ! defined(__clang__)
#define VANTOR_WIDE_LANE_LOOPS 1
#else
#define VANTOR_WIDE_LANE_LOOPS 0
#endif

class ContentBlock;
class MorrowElement;
struct ZoneRecord;

// Pieces of the voice shared between its source files.
namespace voice_detail
{
// A zone and its sample item, checked: everything the sample set-up derives from them stays inside the
// item. Built before anything of the voice changes, so that bad content leaves the voice silent.
struct SamplePlan
{
    const std::uint8_t* item = nullptr;
    int channels = 1;
    int format = 0; // 2 int16, 4 float, else compressed
    std::int64_t a = 0, b = 0;
    std::int64_t frames = 0; // playable frames of the zone: min (zone end, item frames), at least 1
    std::int64_t loop = 0; // loop length in frames, at most `frames`
    int rootNote = 60;
    bool formantZone = false;
    float fineTune = 0.0f, loopTune = 0.0f, panOffset = 0.0f, levelFactor = 1.0f;
};

bool planSample (const ZoneRecord* zone, const ContentBlock* item, SamplePlan& plan) noexcept;

// The sample part of a note start (after the common set-up up to the modulation slots).
void startSample (MorrowVoice& v, MorrowElement& part, const VoiceStartContext& context,
                  const VoiceStartRequest& request, const SamplePlan& plan);

// The crossfade start of a legato note under program type 14.
void startCrossfade (MorrowVoice& v, const VoiceStartRequest& request);

// Clipper and EQ: set-up and hook choice at note start, and the per-tick smoothing and redesign.
void startProcessing (MorrowVoice& v, MorrowElement& part);
void updateProcessing (MorrowVoice& v, float smoothing);
void doNothing (MorrowVoice&, float*);

// Runs the voice's modulation slots once, in order (inline: the control update runs it on every tick).
inline void runModulationSlots (MorrowVoice& v) noexcept
{
    const int count = std::min (v.slotCount, MorrowVoice::slotCapacity); // a negative count runs none
    for (int i = 0; i < count; ++i)
    {
        MorrowModulationSlot& slot = v.slots[i];
        if (slot.kind == static_cast<std::int32_t> (ModulationSlotKind::plain))
            slot.processPlain();
        else if (slot.kind == static_cast<std::int32_t> (ModulationSlotKind::amplitude))
            slot.processAmplitude(); // the instrument's sections carry two (their half's volume knob)
        else
        {
            rare_path::taken(); // the other slot kinds stay out of the loop's lines
            slot.process();
        }
    }
}

// The sample render kinds (2, 16-24).
void renderSample (MorrowVoice& v, float* bus, int n);
// Two voices of the same sample kind through one loop, four in vector lanes, and eight in the wide build's
// lanes (see MorrowVoice::renderGroup); false, having done nothing, when the voices cannot share a loop (or,
// for eight, when the plain build runs).
bool renderSamplePair (MorrowVoice& first, MorrowVoice& second, float* bus, int n);
bool renderSampleQuad (MorrowVoice* const* voices, float* bus, int n);
bool renderSampleOctet (MorrowVoice* const* voices, float* bus, int n);
// The lane loops come in two builds with the same results to the bit: the plain one, which runs on every
// processor, and a wide one for processors with AVX2 (x86-64), chosen when the library loads where the
// processor has it. Tests and benches may choose the plain one (the wide one only where available).
bool wideLaneLoopsAvailable() noexcept;
void chooseWideLaneLoops (bool wide) noexcept;
// The wide build's loop of `width` (4 or 8) voices of the sample kind `kind`.
bool renderSampleLanesWide (int kind, int width, MorrowVoice* const* voices, float* bus, int n);
// Kind 20 under the legato program type: the stereo compressed reader with the legato crossfade.
void renderCrossfade (MorrowVoice& v, float* bus, int n);

// The synthesising generators: their part of a note start and their render loops.
void startPhaseModulation (MorrowVoice& v, MorrowElement& part, const VoiceStartContext& context,
                           const VoiceStartRequest& request);
void renderPhaseModulation (MorrowVoice& v, float* bus, int n);
void startWavetable (MorrowVoice& v, MorrowElement& part, const VoiceStartContext& context,
                     const VoiceStartRequest& request);
void renderWavetable (MorrowVoice& v, float* bus, int n);
bool startOrgan (MorrowVoice& v, MorrowElement& part, const VoiceStartContext& context, const VoiceStartRequest& request);
void renderOrgan (MorrowVoice& v, float* bus, int n);
void applyDrawbars (MorrowVoice& v);
void startAnalog (MorrowVoice& v, MorrowElement& part, const VoiceStartContext& context,
                  const VoiceStartRequest& request);
void renderAnalog (MorrowVoice& v, float* bus, int n);
void releaseOrgan (MorrowVoice& v);

// The time scale of envelope times (1 at 120 bpm or with "Tempo to Env Rates" at 0).
float envelopeTimeScale (const MorrowVoice& v) noexcept;
} // namespace voice_detail
