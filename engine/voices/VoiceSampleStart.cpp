// The sample part of a note start: the checked zone, start point, render kind and root pitch.
#include "dsp/common/Random.h"
#include "engine/ContentBlock.h"
#include "engine/ContentValidation.h"
#include "engine/ProgramType.h"
#include "engine/ZoneRecord.h"
#include "engine/parts/MorrowElement.h"
#include "engine/voices/MorrowVoice.h"
#include "engine/voices/SampleFormat.h"
#include "engine/voices/VoiceDsp.h"
#include "engine/voices/VoiceInternals.h"

#include <algorithm>
#include <climits>
#include <cmath>

using namespace voice_dsp;
using F = PartFloat;
using I = PartInt;

namespace voice_detail
{
namespace
{
// Added to the part's sample reference to form bookkeeping.contentKey, the field that
// startWavetable fills from its own base.
constexpr int sampleContentTag = 0x2000000;

bool finite (float x)
{
    return std::isfinite (x);
}

// The start frame of start point o (0-63): o^2 / 4096 of the zone.
std::int64_t startFrameOf (int o, std::int64_t end)
{
    // Long zones divide before multiplying, which drops the part of end below a multiple of 4096:
    // end 70000 and o 32 give 32 * 17 * 32 = 17408, where the exact product would give 17500.
    if (end >= 65536)
        return static_cast<std::int64_t> (o) * (end >> 12) * o;
    // Short zones multiply first, because end >> 12 would lose too much: end 1000 and o 32 give
    // 1024 * 1000 / 4096 = 250, but 1000 >> 12 is 0.
    return static_cast<std::int64_t> (o) * o * end / 4096;
}
} // namespace

// Gathers and checks what startSample needs, so that it can run without a failure path. On false
// the plan may be half filled and must not be used. plan.item points into the content block, and
// startSample hands that pointer on to the voice's reader, so the block has to outlive both.
bool planSample (const ZoneRecord* zone, const ContentBlock* item, SamplePlan& plan) noexcept
{
    if (zone == nullptr || item == nullptr || item->data() == nullptr)
        return false;
    // Goes before the header reads below; a negative count means the item was rejected.
    const std::int64_t itemFrames = sampleFrameCount (*item); // checks the header against the item size
    if (itemFrames < 0)
        return false;

    std::int32_t a = 0, b = 0;
    item->readAt (4, a);
    item->readAt (8, b);
    plan.item = item->data();
    plan.channels = plan.item[12];
    plan.format = plan.item[13];
    plan.a = a;
    plan.b = b;

    if (zone->endFrame < 0 || zone->loopLength < 0)
        return false;
    // A zone that ends past the item is cut to the item, and the loop is then tested against the
    // cut length: zone end 5000, item 4000 and loop 4500 is refused. A loop as long as the zone
    // passes.
    plan.frames = std::min<std::int64_t> (zone->endFrame, itemFrames);
    plan.loop = zone->loopLength;
    if (plan.frames < 1 || plan.loop > plan.frames)
        return false;
    // Positions are counted in 32-bit words of data units.
    if (sample_format::headerSize + 256 * plan.channels + plan.channels * plan.frames > INT_MAX / 2)
        return false;

    plan.rootNote = zone->rootNote();
    plan.formantZone = (zone->flags & zoneFlagFormant) != 0;
    plan.fineTune = zone->fineTune;
    plan.loopTune = zone->loopTune;
    plan.panOffset = zone->panOffset;
    plan.levelFactor = zone->levelFactor;
    // These four are added to or multiplied into the voice's pitch, pan and level, where a NaN or
    // an infinity would spread.
    return finite (plan.fineTune) && finite (plan.loopTune) && finite (plan.panOffset) && finite (plan.levelFactor);
}

// Expects a plan for which planSample returned true, and a voice whose offsets, note values and
// links are already set: level and pan are combined with what the offsets hold. The last step
// resets the fade, so startCrossfade has to run after this, or its fade would be lost.
void startSample (MorrowVoice& v, MorrowElement& part, const VoiceStartContext& context,
                  const VoiceStartRequest& request, const SamplePlan& plan)
{
    const PartSettings& s = part.settings();
    VoiceSampleReader& r = v.reader;

    // 1. Cleared reader
    for (int c = 0; c < 2; ++c)
    {
        r.value[c] = 0.0f;
        r.slope[c] = 0.0f;
        r.shift[c] = 0;
    }
    r.phase = 0.0f;

    // 2. Start point
    const bool monoLegato = context.heldKeyCount > 1 && s.get (I::monoMode) != 0;
    const float seed = (s.get (I::waveToFormant) != 0 ? 0.0f : s.get (F::timbre)) + v.offsets.timbreOffset;
    float offset = v.evaluateModulationTimbre (seed);
    const float rnd = randomBipolar();
    // With a positive velocityToStart, a higher velocity moves the start towards the beginning of
    // the zone.
    offset += s.get (F::startPoint) + rnd * s.get (F::randomStart) * 0.5f
              - s.get (F::velocityToStart) * v.noteValues.velocity;
    if (monoLegato || request.legato)
        offset += s.get (F::legatoToStart);
    // An offset of 0.5 gives 31. Just the upper end is limited here; zero and negative results are
    // caught by the t > 0 tests below, which start at the first frame and leave o unused.
    const int t = truncate (offset * 63.0f);
    const int o = std::min (63, t);

    // 3. Content in use
    v.bookkeeping.contentKey = sampleContentTag + part.selectedSampleReference();

    const int channels = plan.channels;
    const bool stereo = channels == 2 && s.get (I::forceMono) == 0;
    const int filterType = s.get (I::filterType);
    const bool fourPole = filterTypeRow (filterType).fourPole;
    const std::int64_t startFrame = t > 0 ? startFrameOf (o, plan.frames) : 0;

    // Follows the item and not the render kind: a two-channel item under forceMono gets a mono
    // kind but still has two data units per frame.
    r.stepCount = channels;
    if (plan.format != sample_format::int16Code && plan.format != sample_format::floatCode)
    {
        // 4. Compressed item (read in place; nothing of the shared item is written)
        r.data = plan.item;
        // The header is followed by 64 decoder states of 4 bytes per channel, one for each start
        // point, then by one byte per channel and frame. planSample's size limit keeps these sums
        // within int.
        const int dataStart = sample_format::headerSize + 256 * channels;
        r.end = dataStart + channels * static_cast<int> (plan.frames);
        const std::int64_t rate = plan.b + 2 * plan.a;
        // Filter depth decides first, so the two reversed program types reach the lean kind just
        // when the filter is not four-pole.
        if (stereo)
            v.renderKind = fourPole ? voice_kind::compressedStereo4Pole
                           : (v.links.programType == program_type::reversedTen
                              || v.links.programType == program_type::reversedSix)
                               ? voice_kind::compressedStereoLean
                               : voice_kind::compressedStereo;
        else
            v.renderKind = filterType == 2 ? voice_kind::compressedMonoLow : voice_kind::compressedMono;
        r.position = dataStart;
        r.shift[0] = std::clamp<int> (plan.item[14], 0, sample_format::maximumShift);
        r.shift[1] = std::clamp<int> (plan.item[15], 0, sample_format::maximumShift);
        if (t > 0)
        {
            // Equals dataStart + channels * startFrame, since the states take 256 bytes per
            // channel: for stereo and frame 250 that is dataStart + 500.
            r.position = channels * static_cast<int> (startFrame + 256) + sample_format::headerSize;
            // Decoding in mid-item needs the shift and value reached by then, so both come from
            // the stored state of start point o and replace the header's shifts.
            const std::uint8_t* states = plan.item + sample_format::headerSize + 4 * o * channels;
            for (int c = 0; c < 2; ++c)
            {
                const std::int32_t word = sample_format::readWord (states + 4 * c);
                r.shift[c] = sample_format::stateShift (word);
                r.value[c] = sample_format::stateValue (word);
            }
        }
        // Natural log of item frames per output sample: a rate equal to the output rate gives 0,
        // half of it about -0.693, an octave down.
        v.tone.rootPitch = std::log (static_cast<float> (rate) * v.links.samplePeriod);
    }
    else
    {
        // 5. 16-bit or float item
        r.data = plan.item + sample_format::headerSize;
        // Positions count from the first unit after the header here, whereas the compressed branch
        // counts from the start of the item.
        r.end = channels * static_cast<int> (plan.frames);
        if (stereo)
            v.renderKind = plan.format == sample_format::floatCode ? voice_kind::floatStereo
                           : fourPole                              ? voice_kind::int16Stereo4Pole
                                                                   : voice_kind::int16Stereo;
        else
            v.renderKind = plan.format == sample_format::int16Code ? voice_kind::int16Mono : voice_kind::floatMono;
        // Rounds down to an even unit: mono frame 251 starts at 250, while stereo positions are
        // even already.
        r.position = t > 0 ? (channels * static_cast<int> (startFrame)) & ~1 : 0;
        v.tone.rootPitch = std::log (static_cast<float> (plan.b) * v.links.samplePeriod);
    }

    // 6. Legato attack
    if (monoLegato)
        v.advanceEnvelope (envelope_id::amplitude, -1, request.fastAttack);

    // 7. Zone level, pan, loop
    v.offsets.levelFactor *= plan.levelFactor;
    v.offsets.panOffset += plan.panOffset;
    // Counted in data units like position and end, so 500 stereo frames become 1000.
    r.loopLength = static_cast<int> (plan.loop) * channels;
    r.pendingLoopPitch = plan.loopTune * semitone;
    v.pitchCeiling = 16.0f;

    // 8. Root pitch
    float noteOffset = static_cast<float> (60 - plan.rootNote);
    // A formant zone ignores its root note: noteOffset is replaced by the distance of a reference
    // key from 60, scaled by key tracking.
    if (plan.formantZone)
    {
        const float keytrack = s.get (F::pitchKeytrack);
        int reference = 60;
        if (s.get (I::formant) == 12)
        {
            v.tone.rootPitch -= v.noteValues.keyPitch * keytrack;
            reference = 60 - context.transpose;
        }
        else
        {
            const int low = truncate (s.get (F::keyLow) * 127.9f);
            const int high = truncate (s.get (F::keyHigh) * 127.9f);
            // Ranges under 24 semitones use their middle: keys 48 to 60 give 54.
            if (high - low < 24)
                reference = low + (high - low) / 2;
            else
            {
                // Wider ranges keep 60 unless it lies within an octave of an edge or outside: 60
                // to 100 gives 72, 20 to 50 gives 38. With at least 24 semitones between the
                // edges, both corrections cannot apply at once.
                reference = 60;
                if (low > 48)
                    reference = low + 12;
                if (high < 72)
                    reference = high - 12;
            }
        }
        noteOffset = static_cast<float> (60 - reference) * keytrack;
    }
    v.tone.rootPitch += (noteOffset + plan.fineTune) * semitone;

    // 9. No crossfade yet
    v.fade.fadeLevel = 1.0f;
    v.fade.fadeRate = 0.0f;
    v.fade.glideRate = 0.0f;
}

void startCrossfade (MorrowVoice& v, const VoiceStartRequest& request)
{
    // Without a first part the voice keeps the full level and zero rates that startSample set.
    if (v.bookkeeping.firstPart == nullptr)
        return;
    const PartSettings& p0 = v.bookkeeping.firstPart->settings();
    const bool fast = request.legatoVelocity > p0.get (I::fastLegatoVelocity);
    // At or above noGlideVelocity the glide starts on the voice's own note, so there is no
    // distance to cover.
    v.notePitch.glideStartNote = request.legatoVelocity < p0.get (I::noGlideVelocity) ? request.legatoStartNote
                                                                                      : v.notePitch.note;
    v.notePitch.glideProgress = 0.0f;
    const float glideTime = fast ? p0.get (F::fastCrossfadeGlideTime) : p0.get (F::slowCrossfadeGlideTime);
    // Progress per sample: 0.1 s at 44100 Hz gives 1/4410. A time of zero gives 1, the whole way
    // in one step, and avoids the division.
    v.fade.glideRate = glideTime > 0.0f ? v.links.samplePeriod / glideTime : 1.0f;
    const float a = 2.0f * (fast ? p0.get (F::fastCrossfadeTime) : p0.get (F::slowCrossfadeTime));
    // The floor stays at 0.3 up to a = 0.4, then falls by 0.3 per second to reach 0 at 1.4; a =
    // 1.0 gives 0.12.
    v.fade.fadeFloor = a > 0.4f ? std::max (0.0f, 0.3f - (a - 0.4f) * 0.3f) : 0.3f;
    v.fade.fadeLevel = 0.0f;
    v.fade.fadeRate = a > 0.0f ? v.links.samplePeriod / a : 1.0f;
    // Makes a loop that tests --tickCountdown < 0, as the wavetable loop does, run its control
    // update on the next frame.
    v.tickCountdown = 0;
}
} // namespace voice_detail
