// Render kind 1: a drawbar organ summing nine footages from a tone-wheel table, with percussion,
// key click and foldback.
#include "dsp/common/Random.h"
#include "engine/ContentBlock.h"
#include "engine/ContentValidation.h"
#include "engine/parts/MorrowElement.h"
#include "engine/voices/VoiceChain.h"
#include "engine/voices/VoiceInternals.h"
#include "engine/voices/VoiceNoise.h"

#include <algorithm>
#include <cmath>

using namespace voice_dsp;

namespace
{
using F = PartFloat;
using I = PartInt;

// Added to the wave reference at the end of startOrgan to form the voice's content key.
constexpr std::int32_t drawbarKeyBase = 0x5000000;

// "Perc Trig": how a key pressed while other organ keys sound starts its percussion (M, the highest level
// of the others; none sound when M < -0.5). Any other value always starts at "Perc Level".
namespace percussion_trigger
{
constexpr int single = 0; // takes over M
constexpr int singleUnlessLoud = 1; // takes over M unless the velocity is above 80
constexpr int firstKeyOnly = 2; // starts at 0
} // namespace percussion_trigger
// Indexes position, length and end in the organ state. The fifth and third rows read other pitch
// classes' waves than the note row.
enum Row : int
{
    noteRow = 0,
    fifthRow,
    thirdRow
};

struct ToneWheels
{
    float tuning = 0.0f;
    std::int32_t start[12] {};
    std::int32_t length[12] {};
    std::int64_t values = 0; // 16-bit values in the item
};

bool readToneWheels (const ContentBlock* item, ToneWheels& t)
{
    // The null test must come first, as the later tests dereference the item. Tuning is added to a
    // logarithmic pitch, so a non-finite or huge value is refused here.
    if (item == nullptr || ! isValidToneWheelTable (*item) || ! item->readAt (4, t.tuning) || ! std::isfinite (t.tuning)
        || std::fabs (t.tuning) > 4.0f)
        return false;
    for (int k = 0; k < 12; ++k)
    {
        item->readAt (static_cast<std::size_t> (4 * (4 + k)), t.start[k]);
        item->readAt (static_cast<std::size_t> (4 * (16 + k)), t.length[k]);
    }
    // Counted from the start of the item, header included, because the voice's data pointer is set
    // to the item's first byte and the starts index from there.
    t.values = static_cast<std::int64_t> (item->size()) / 2;
    return true;
}

// The taps that can sound: a folded register stays 0, but percussion adds to registers 2 and 6.
void buildTaps (VoiceOrganState& o, bool percussion)
{
    struct Candidate
    {
        int row, column, reg;
        bool live;
    };
    // The live flags must match the folds in applyDrawbars. At note 95 without percussion,
    // registers 3, 4 and 7 are folded away and six taps remain.
    const Candidate all[9] = {
        { noteRow, 0, 0, true },
        { noteRow, 1, 1, o.octaveFold < 3 },
        { noteRow, 2, 2, o.octaveFold < 2 || percussion },
        { noteRow, 3, 3, o.octaveFold < 1 },
        { noteRow, 4, 4, ! o.oneFootFold },
        { fifthRow, 0, 5, ! o.fifthFold },
        { fifthRow, 1, 6, true },
        { fifthRow, 2, 7, ! o.oneThirdFold },
        { thirdRow, 0, 8, true },
    };
    o.tapCount = 0;
    for (const Candidate& c : all)
        if (c.live)
            o.taps[o.tapCount++] = { c.row, c.column, c.reg };
}

// Every value a live tap can read (the row's whole range plus the tap's column and one frame) lies
// inside the item.
bool tapsFit (const VoiceOrganState& o, std::int64_t values)
{
    for (int i = 0; i < o.tapCount; ++i)
    {
        const VoiceOrganTap& t = o.taps[i];
        // This is the row's start plus the tap's column. Rendering wraps a position by subtracting
        // the length only once it is past the end, so it never falls below the start.
        const std::int64_t first = static_cast<std::int64_t> (o.end[t.row]) - o.length[t.row] + 1 + t.column;
        // The extra frame is there because tapValue also reads the frame after the current one,
        // even at the row's end.
        const std::int64_t last = static_cast<std::int64_t> (o.end[t.row]) + t.column + toneWheelFrameValues;
        if (first < 0 || last >= values)
            return false;
    }
    return true;
}

// Interpolates linearly between one column's values in two neighbouring frames, f being a 16-bit
// fraction: values 100 and 200 with f = 32768 give 150.
inline int tapValue (const std::int16_t* data, int position, int f) noexcept
{
    const int a = data[position];
    const int b = data[position + toneWheelFrameValues];
    return a + (((b - a) * f) >> 16);
}
} // namespace

namespace voice_detail
{
// Writes only the targets; renderOrgan moves the sounding levels towards them. The fold flags and
// foldShift must be set before the call.
void applyDrawbars (MorrowVoice& v)
{
    if (v.part == nullptr)
        return;
    const PartSettings& s = v.part->settings();
    VoiceOrganState& o = v.kinds.organ;
    int* r = o.target;
    for (int i = 0; i < 9; ++i)
        r[i] = std::clamp (static_cast<int> (s.get (nthSetting (I::drawbarLevel16, i))), 0, 1 << 20);
    const int sh = o.foldShift;
    // The folds run from the highest register down, so that a folded level cascades. With shift 1
    // and registers 2, 3 and 4 at 10, 100 and 50, register 3 becomes 125 and, if the next fold
    // applies, register 2 becomes 72.
    if (o.oneFootFold)
    {
        r[3] += r[4] >> sh;
        r[4] = 0;
    }
    if (o.octaveFold >= 1)
    {
        r[2] += r[3] >> sh;
        r[3] = 0;
    }
    if (o.octaveFold >= 2)
    {
        r[1] += r[2] >> sh;
        r[2] = 0;
    }
    if (o.octaveFold >= 3)
    {
        r[0] += r[1] >> sh;
        r[1] = 0;
    }
    if (o.oneThirdFold)
    {
        r[6] += r[7] >> sh;
        r[7] = 0;
    }
    if (o.fifthFold)
    {
        // Above note 95 the fifth row starts at least one column lower, so at note 96 register 6
        // reads the column register 5 would have had. Register 5 therefore comes in whole, while
        // register 6, with its share of 7, is shifted: 5, 6 and 7 at 40, 60 and 20 with shift 1
        // give 75.
        r[6] = (r[6] >> sh) + r[5];
        r[5] = 0;
    }
}

// On failure the data pointer stays null, which makes renderOrgan return at once.
bool startOrgan (MorrowVoice& v, MorrowElement& part, const VoiceStartContext& context, const VoiceStartRequest& request)
{
    VoiceOrganState& o = v.kinds.organ;
    o.data = nullptr;
    o.tapCount = 0;
    ToneWheels t;
    if (! readToneWheels (part.currentItem(), t))
        return false;
    const PartSettings& s = part.settings();

    // 1-2. The organ note and the root pitch
    const float k = static_cast<float> (request.key + context.transpose);
    const float whole = static_cast<float> (s.get (I::octaveSemitones) + s.get (I::semitones));
    // Key tracking pivots on key 60, and the extra 0.5 rounds to the nearest note. The clamp to
    // 36..120 keeps the octave column below within 0..7.
    const int n = std::clamp (truncate (whole + 60.5f + (k - 60.0f) * s.get (F::pitchKeytrack)), 36, 120);
    // The note already selects the waves, so the root moves with it: only the remaining pitch
    // difference changes the reading speed.
    v.tone.rootPitch = std::log (44100.0f * v.links.samplePeriod) + static_cast<float> (60 - n) * semitone + t.tuning;
    v.pitchCeiling = 4.0f;
    o.accumulator = 0;
    o.increment = 0;

    // 3. Note row
    const int cls = n % 12;
    const int column = n / 12 - 3;
    o.position[noteRow] = t.start[cls] + column;
    o.length[noteRow] = t.length[cls];
    o.end[noteRow] = o.position[noteRow] + o.length[noteRow] - 1;
    o.oneFootFold = n > 78;
    // Each further octave folds one more register of the note row, starting with the 1-foot flag
    // above 78.
    o.octaveFold = n > 114 ? 3 : n > 102 ? 2 : n > 90 ? 1 : 0;

    // 4. Fifth row, at a random whole frame of its wave
    const int cls5 = cls < 5 ? cls + 7 : cls - 5;
    int column5 = (cls > 4 ? 1 : 0) + n / 12 - 3;
    o.position[fifthRow] = t.start[cls5] + column5 + 1;
    o.oneThirdFold = n > 83;
    o.fifthFold = n > 95;
    if (n > 95)
        o.position[fifthRow] -= n > 119 ? 3 : n > 107 ? 2 : 1;
    o.length[fifthRow] = t.length[cls5];
    o.end[fifthRow] = o.position[fifthRow] + o.length[fifthRow] - 1;

    // 5. Third row
    int cls3 = cls5 + 9;
    // Nine semitones above the fifth's class is the note's major third: class 0 has its fifth at
    // 7, and 16 wraps to 4. Changing column5 here is harmless to the fifth row, which is already
    // placed.
    if (cls3 > 11)
    {
        cls3 = cls5 - 3;
        ++column5;
    }
    o.position[thirdRow] = t.start[cls3] + (column5 < 6 ? column5 + 2 : 7);
    o.length[thirdRow] = t.length[cls3];
    o.end[thirdRow] = o.position[thirdRow] + o.length[thirdRow] - 1;

    const bool percussion = s.get (I::percussion) != 0;
    buildTaps (o, percussion);
    // Checked before the random offset below, which keeps the position between the row's start and
    // end and so inside the checked range.
    if (! tapsFit (o, t.values))
        return false;
    // The minimum catches a product that rounds up to the full length. Masking to whole frames
    // keeps the taps in their octave columns, and relies on the frame size being a power of two.
    const int offset = std::min (o.length[fifthRow] - 1,
                                 static_cast<int> (randomUnipolar() * static_cast<float> (o.length[fifthRow])));
    o.position[fifthRow] += offset & ~(toneWheelFrameValues - 1);

    // 6-7. Percussion and fold shift
    const float percLevel = s.get (F::percussionLevel);
    o.outputScale = 7.5e-9f;
    if (percussion)
    {
        const float m = context.heldOrganPercussion;
        const bool alone = m < -0.5f;
        switch (s.get (I::percussionTrigger))
        {
            case percussion_trigger::single: o.percussionLevel = alone ? percLevel : m; break;
            case percussion_trigger::singleUnlessLoud:
                o.percussionLevel = request.midiVelocity > 80 || alone ? percLevel : m;
                break;
            case percussion_trigger::firstKeyOnly: o.percussionLevel = alone ? percLevel : 0.0f; break;
            default: o.percussionLevel = percLevel; break;
        }
        if (percLevel > 9000.0f)
            o.outputScale *= context.organSetting;
        o.percussionDecay = s.get (F::percussionDecay);
        o.percussionHarmonic = s.get (F::percussionHarmonic);
    }
    else
    {
        o.percussionLevel = 0.0f;
        o.percussionDecay = 0.0f;
        o.percussionHarmonic = 0.0f;
    }
    if (! std::isfinite (o.percussionLevel))
        o.percussionLevel = 0.0f;
    // Stays zero until the first control tick in renderOrgan fills registers 2 and 6.
    std::fill (std::begin (o.percussionAdd), std::end (o.percussionAdd), 0);
    o.foldShift = context.organSetting == 0.5f ? 1 : 0;

    // 8. Key click
    o.clickNoise = 128.0f + randomUnipolar() * 0.2f;
    const int clickLength = s.get (I::clickLength);
    // Counted in control ticks, not samples. Very soft keys get half as much again: 10 becomes 15.
    o.clickCountdown = request.midiVelocity < 10 ? static_cast<int> (static_cast<float> (clickLength) * 1.5f)
                                                 : clickLength;
    o.clickFilter = 0.0f;
    o.clickCoefficient = (20000.0f + 200.0f * static_cast<float> (n - 64)) * v.links.samplePeriod;
    o.clickLevel = s.get (F::keyClick);

    // 9. Registers
    o.rampIndex = -1;
    o.rampDirection = 0;
    applyDrawbars (v);
    // Set last, once every check has passed, since a non-null pointer is what lets renderOrgan
    // run.
    o.data = reinterpret_cast<const std::int16_t*> (part.currentItem()->data());
    v.bookkeeping.contentKey = part.selectedWaveReference() + drawbarKeyBase;
    return true;
}

// Starts the click again for the key's release, with a halved filter coefficient for a duller
// sound. The level must be set anew because rendering zeroes it when the first click runs out.
void releaseOrgan (MorrowVoice& v)
{
    if (v.part == nullptr)
        return;
    const PartSettings& s = v.part->settings();
    VoiceOrganState& o = v.kinds.organ;
    o.clickCoefficient *= 0.5f;
    o.clickCountdown = s.get (I::clickLength);
    o.clickLevel = s.get (F::offClick) * s.get (F::keyClick);
}

void renderOrgan (MorrowVoice& v, float* bus, int n)
{
    VoiceOrganState& o = v.kinds.organ;
    if (o.data == nullptr)
        return;

    // Repeated multiplication by the decay only creeps towards zero, so a tiny level is cut off
    // here.
    if (o.percussionLevel < 1e-8f)
        o.percussionLevel = 0.0f;
    if (o.rampIndex < 0)
    {
        std::copy (std::begin (o.target), std::end (o.target), std::begin (o.current));
        o.rampIndex = 0;
        o.rampDirection = 0;
    }
    else if (o.current[o.rampIndex] == o.target[o.rampIndex])
    {
        o.rampIndex = (o.rampIndex + 1) % 9;
        o.rampDirection = 0;
    }
    else
        o.rampDirection = o.target[o.rampIndex] > o.current[o.rampIndex] ? 1 : -1;

    for (int i = 0; i < n; ++i)
    {
        if (--v.tickCountdown < 0)
        {
            v.updateControl();
            // Frames per sample in 16.16 fixed point: pitch 1 gives 65536, one frame. It must
            // follow updateControl, and its limit of four frames matches pitchCeiling.
            o.increment = std::clamp (truncate (65536.0f * v.pitch), 0, 65536 * 4);
            if (o.clickCountdown > 0)
            {
                voice_noise::tick (o.clickNoise);
                if (--o.clickCountdown == 0)
                    o.clickLevel = 0.0f;
            }
            o.percussionLevel *= o.percussionDecay;
            // Splits the percussion between registers 6 and 2 without losing a unit: level 1000 at
            // harmonic 0.25 gives 250 and 750.
            const int d = truncate (o.percussionLevel * o.percussionHarmonic);
            o.percussionAdd[6] = d;
            o.percussionAdd[2] = truncate (o.percussionLevel) - d;
        }

        o.accumulator += o.increment;
        if (o.accumulator > 65535)
        {
            // The high bits are whole frames and the low 16 the fraction: 90000 advances one frame
            // and leaves 24464.
            const int advance = (o.accumulator >> 16) * toneWheelFrameValues;
            for (int r = 0; r < 3; ++r)
            {
                o.position[r] += advance;
                while (o.position[r] > o.end[r])
                    o.position[r] -= o.length[r];
            }
            o.accumulator &= 0xFFFF;
        }

        if (o.rampDirection != 0)
        {
            o.current[o.rampIndex] += o.rampDirection;
            if (o.current[o.rampIndex] == o.target[o.rampIndex])
                o.rampDirection = 0;
        }

        const int f = o.accumulator;
        // A weight of 2^20 times a 16-bit value already exceeds 32 bits.
        std::int64_t sum = 0;
        for (int t = 0; t < o.tapCount; ++t)
        {
            const VoiceOrganTap& tap = o.taps[t];
            const int weight = o.current[tap.reg] + o.percussionAdd[tap.reg];
            sum += static_cast<std::int64_t> (weight) * tapValue (o.data, o.position[tap.row] + tap.column, f);
        }
        float x = static_cast<float> (sum) * o.outputScale;

        if (o.clickCountdown > 0)
        {
            voice_noise::advance (o.clickNoise);
            o.clickFilter += ((o.clickNoise - 128.0f) - o.clickFilter) * o.clickCoefficient;
            // The click modulates the tone's amplitude rather than being added, so a silent organ
            // gives no click.
            x -= x * o.clickLevel * o.clickFilter;
        }
        v.lastSample = x;
        voice_chain::monoFrame<false, false> (v, x, bus + 2 * i);
    }
}
} // namespace voice_detail
