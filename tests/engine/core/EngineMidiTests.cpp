/*
 * Sends MIDI messages to a whole engine and checks what becomes of them: which voices are active
 * and for which key, what pitch and level come out, and what the voice listener is told.
 * SineEngine loads a patch, brings in its sample and prepares the engine; a test then sends
 * messages, renders blocks and reads the state through the probe. Messages go in either at once or
 * at an offset within the next block, and several tests depend on whether a block is rendered
 * between two of them. A voice's key state is its key while held, 0 once released and 255 while
 * the pedal sustains it.
 */
#include "engine/parts/MonoMode.h"
#include "engine/MidiMessageNames.h"
#include "engine/MorrowBank.h"
#include "engine/ProgramType.h"
#include "engine/core/MorrowOwner.h"
#include "engine/voices/MorrowVoice.h"
#include "tests/engine/core/EngineTestSupport.h"
#include "tests/engine/harness/EngineHarness.h"
#include "tests/engine/harness/PatchImageBuilder.h"
#include "engine/core/MorrowProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

using namespace engine_test;
using vantor::harness::EngineHarness;
using vantor::harness::PatchImageBuilder;

namespace
{
// Remembers what the engine tells the host's voice listener.
class RecordingOwner final : public MorrowOwner
{
public:
    // Announces a listener, so that the engine asks before it starts a voice and reports starts
    // and ends to the methods below.
    bool hasVoiceListener() const override { return true; }
    bool mayStartVoice (int cost) override
    {
        // Logged before the answer is given, so a refused start still leaves its "may" entry.
        events.push_back ("may " + std::to_string (cost));
        return allowStarts;
    }
    // The stealing tests compare these texts word for word, so the wording and the cost at the end
    // must stay as they are.
    void voiceStarted (int cost) override { events.push_back ("started " + std::to_string (cost)); }
    void voiceEnded (int cost) override { events.push_back ("ended " + std::to_string (cost)); }
    void allVoicesEnded() override { events.push_back ("all ended"); }

    std::vector<std::string> events;
    bool allowStarts = true;
};

// An engine over the test archive with the sine patch loaded and its sample in memory.
struct SineEngine
{
    // The patch is taken by value, so a test can go on changing or reusing its own builder. An
    // owner passed in must outlive this object.
    explicit SineEngine (PatchImageBuilder patch = vantor::harness::sinePatch(), MorrowOwner* owner = nullptr,
                         bool loadContent = true)
        : harness (vantor::harness::makeEngineArchive ({}), { rate, block, owner })
    {
        // The patch names the sample, so it is loaded before the content is fetched. Without
        // loadContent the part still names its item, but the sample is not in memory when a note
        // arrives.
        harness.loadPatch (patch.build());
        if (loadContent)
            harness.loadContent();
        // Preparing ends every voice and lifts keys and pedal, so it belongs before the first
        // note.
        harness.prepare (rate, block);
    }

    Morrow& engine() { return harness.engine(); }
    MorrowProbe probe() const { return harness.probe(); }

    // Renders blocks and returns the left channel of all of them.
    std::vector<float> renderBlocks (int count)
    {
        std::vector<float> out;
        for (int b = 0; b < count; ++b)
        {
            const auto rendered = harness.render (block);
            out.insert (out.end(), rendered.left.begin(), rendered.left.end());
        }
        return out;
    }

    EngineHarness harness;
};

// Takes the samples from `from` up to but not including `to`, where 0 stands for the end. An empty
// range gives 0. Callers that pass size() - n need at least n samples: the subtraction is
// unsigned, and a wrapped start would also give 0 and pass for silence.
float rms (const std::vector<float>& x, std::size_t from = 0, std::size_t to = 0)
{
    to = to == 0 ? x.size() : std::min (to, x.size());
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i)
        sum += static_cast<double> (x[i]) * x[i];
    return to > from ? static_cast<float> (std::sqrt (sum / static_cast<double> (to - from))) : 0.0f;
}

// Frequency from rising zero crossings with linear interpolation.
float frequency (const std::vector<float>& x, float sampleRate)
{
    // A negative `first` means no crossing yet; real crossing times are 0 or more.
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (std::size_t i = 1; i < x.size(); ++i)
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            // The straight line between the two samples gives the crossing: from -0.25 to 0.75 it
            // lies -0.25 / -1.0 = 0.25 of a sample after i - 1. The divisor is never 0, because
            // the left sample is below zero and the right one is not.
            const double t = static_cast<double> (i - 1) + x[i - 1] / static_cast<double> (x[i - 1] - x[i]);
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
        }
    // N crossings enclose N - 1 periods: 45 crossings over 4400 samples at 44000 Hz give 44 *
    // 44000 / 4400 = 440 Hz. With fewer than two there is no period to measure, and the 0 makes a
    // following pitch check in cents fail, as its logarithm is minus infinity.
    return crossings < 2 ? 0.0f : static_cast<float> ((crossings - 1) * sampleRate / (last - first));
}

// An octave is 1200 cents and a semitone 100; a flat result is negative.
float cents (float measured, float expected)
{
    return 1200.0f * std::log2 (measured / expected);
}
} // namespace

TEST (EngineMidi, ANoteSoundsAtItsPitchAndEndsAfterItsRelease)
{
    // The first 4096 samples are left out of level and pitch, so that the note's onset does not
    // weigh on either. After the note-off, 400 blocks give the release ample time, and the last
    // block must be silent.
    SineEngine e;
    e.harness.midi ({ midi_status::noteOn, 69, 100 });
    const auto held = e.renderBlocks (40);
    EXPECT_EQ (e.probe().activeVoiceCount(), 1);
    EXPECT_GT (rms (held, 4096), 0.01f);
    EXPECT_NEAR (cents (frequency (std::vector<float> (held.begin() + 4096, held.end()), rate), 440.0f), 0.0f, 3.0f);

    e.harness.midi ({ midi_status::noteOff, 69, 0 });
    const auto released = e.renderBlocks (400);
    EXPECT_EQ (e.probe().activeVoiceCount(), 0);
    EXPECT_LT (rms (released, released.size() - block), 1e-5f);
}

TEST (EngineMidi, NotesStartedWithTheRenderSoundAsNotesStartedBeforeIt)
{
    // The processor starts the queued notes and renders in one audio section; the separate calls are the
    // reference. A note sounds from its first block and fades after its release at every block size.
    for (const int frames : { 7, 32, 100, block })
    {
        SCOPED_TRACE (frames);
        SineEngine apart;
        SineEngine together;
        std::vector<float> reference, joined;
        // Whole blocks only, so the length varies a little with the size: 1714 blocks of 7 make
        // 11998 frames, 120 blocks of 100 make 12000.
        const int blocks = 12000 / frames;
        for (int b = 0; b < blocks; ++b)
        {
            for (auto* e : { &apart, &together })
            {
                // Both engines get the same messages before the same block, so the way of
                // rendering is the one thing that differs.
                if (b == 0)
                    e->harness.midi ({ midi_status::noteOn, 69, 100 });
                if (b == blocks / 2)
                    e->harness.midi ({ midi_status::noteOff, 69, 0 });
            }
            const auto r = apart.harness.render (frames);
            const auto j = together.harness.renderAsProcessor (frames);
            reference.insert (reference.end(), r.left.begin(), r.left.end());
            joined.insert (joined.end(), j.left.begin(), j.left.end());
        }
        // Compared sample for sample with no tolerance: both ways must do the same arithmetic, not
        // merely sound alike.
        ASSERT_EQ (joined, reference);
        // The frame at which the note-off took effect; for 7 frames it is 1714 / 2 * 7 = 5999. The
        // fade is judged by the last 1024 samples against the 1024 just before this point.
        const std::size_t released = static_cast<std::size_t> (blocks / 2 * frames);
        EXPECT_GT (rms (joined, 0, 2048), 0.01f);
        EXPECT_LT (rms (joined, joined.size() - 1024), 0.5f * rms (joined, released - 1024, released));
    }
}

TEST (EngineMidi, AReleasedVoiceIsFreedAsSoonAtEveryBlockSize)
{
    // Retiring runs once a control period's frames have passed, however short the blocks (or the sub-blocks
    // timed events cut) that bring them: at every block size the released voice is freed within a control
    // period and a block of when blocks of one control period free it.
    const auto framesUntilFreed = [] (int frames)
    {
        // A fresh engine for each size, held for the same eight full blocks, so the voice is
        // equally far along when the release comes and the sizes differ only after it.
        SineEngine e;
        e.harness.midi ({ midi_status::noteOn, 69, 100 });
        e.renderBlocks (8);
        e.harness.midi ({ midi_status::noteOff, 69, 0 });
        int rendered = 0;
        // The limit keeps a voice that never ends from hanging the test; the assertion on the
        // reference below then catches that case.
        while (e.probe().activeVoiceCount() > 0 && rendered < 400 * block)
        {
            e.harness.render (frames);
            rendered += frames;
        }
        return rendered;
    };
    constexpr int period = MorrowVoice::ticksPerUpdate;
    const int reference = framesUntilFreed (period);
    ASSERT_LT (reference, 400 * block);
    for (const int frames : { 1, 7, period - 1, 100, block })
    {
        SCOPED_TRACE (frames);
        // The count moves in whole blocks, so a voice can seem to last up to a block longer, on
        // top of the control period by which the moment of retiring may shift.
        EXPECT_LE (std::abs (framesUntilFreed (frames) - reference), period + frames);
    }
}

TEST (EngineMidi, TransposeAndOtherKeysMoveThePitch)
{
    SineEngine e;
    // The value spans 72 semitones with 36 as no transposition. The extra 0.25 keeps clear of the
    // step's edge, where rounding could give 11. Key 57 raised by 12 is 69, which is 440 Hz.
    e.engine().setParameter (GlobalParameterId::transpose, (36.0f + 12.0f + 0.25f) / 72.0f); // +12 semitones
    e.harness.midi ({ midi_status::noteOn, 57, 100 });
    const auto out = e.renderBlocks (40);
    EXPECT_NEAR (cents (frequency (std::vector<float> (out.begin() + 4096, out.end()), rate), 440.0f), 0.0f, 3.0f);
}

TEST (EngineMidi, ANoteOnAndOffInOneBlockStillSounds)
{
    SineEngine e;
    // Offsets count from the start of the next block rendered, so the note lasts from sample 10 to
    // sample 120.
    e.harness.midiAt (10, { midi_status::noteOn, 69, 100 });
    e.harness.midiAt (120, { midi_status::noteOff, 69, 0 });
    const auto first = e.renderBlocks (1);
    EXPECT_GT (rms (first, 10, 120), 1e-4f);
    // The voice was released after its 110 samples: it fades and ends.
    e.renderBlocks (400);
    EXPECT_EQ (e.probe().activeVoiceCount(), 0);

    // Even at the same offset the note gets one sample before its release.
    e.harness.midiAt (50, { midi_status::noteOn, 69, 100 });
    e.harness.midiAt (50, { midi_status::noteOff, 69, 0 });
    e.renderBlocks (1);
    EXPECT_EQ (e.probe().activeVoiceCount(), 1);
    // One voice is active, left by this note since the earlier one has ended, and it is already
    // past its sounding state: the release reached it instead of being lost.
    EXPECT_NE (e.probe().voice (e.probe().activeVoiceIndex (0)).state, voice_state::sounding);
}

TEST (EngineMidi, VelocityZeroIsANoteOff)
{
    SineEngine e;
    e.harness.midi ({ midi_status::noteOn, 69, 100 });
    e.renderBlocks (4);
    // Both counts matter afterwards: the voice must end, and the key must leave the held keys as
    // it does after a plain note-off.
    e.harness.midi ({ midi_status::noteOn, 69, 0 });
    e.renderBlocks (400);
    EXPECT_EQ (e.probe().activeVoiceCount(), 0);
    EXPECT_EQ (e.probe().heldKeyCount(), 0);
}

TEST (EngineMidi, MessagesDecodeByStatusAndLength)
{
    SineEngine e;
    struct Case
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
        int heldAfter;
    };
    // The cases run in order on one engine, so each count builds on the ones before: key 60 makes
    // 1, the masked key 62 makes 2, and the last two lift 60 and then 62. The final note-off names
    // 62 itself, which shows that the masked key was stored as 62.
    const Case cases[] = {
        { "note-on", { 0x93, 60, 90 }, 1 }, // the channel nibble is ignored
        { "running status", { 61, 90 }, 1 }, // no status byte: ignored
        { "truncated note-on", { midi_status::noteOn, 62 }, 1 },
        { "masked key", { midi_status::noteOn, 62 + 128, 90 }, 2 }, // key 62 after masking
        { "program change", { midi_status::programChange, 5 }, 2 },
        { "system", { 0xF0, 1, 2 }, 2 },
        { "note-off by velocity 0", { midi_status::noteOn, 60, 0 }, 1 },
        { "note-off", { 0x85, 62, 64 }, 0 },
    };
    for (const Case& c : cases)
    {
        // Goes straight to the engine because the length is part of what is tested. The call marks
        // this thread as the audio thread, and the next line takes the mark back.
        e.engine().handleMidiEvent (c.bytes.data(), static_cast<int> (c.bytes.size()), false);
        e.engine().audioThreadMark().forget();
        EXPECT_EQ (e.probe().heldKeyCount(), c.heldAfter) << c.what;
    }
}

TEST (EngineMidi, SustainHoldsReleasedNotesUntilThePedalRises)
{
    SineEngine e;
    e.harness.midi ({ midi_status::controlChange, midi_controller::sustain, 127 });
    e.harness.midi ({ midi_status::noteOn, 69, 100 });
    e.renderBlocks (4);
    e.harness.midi ({ midi_status::noteOff, 69, 0 });
    // Long enough for a released note to fade, so a level in the last 4096 samples shows that the
    // pedal really holds the note and not just its entry in the list.
    const auto sustained = e.renderBlocks (100);
    EXPECT_EQ (e.probe().activeVoiceCount(), 1);
    EXPECT_EQ (e.probe().activeVoiceKeyState (0), 255);
    EXPECT_GT (rms (sustained, sustained.size() - 4096), 0.01f);

    e.harness.midi ({ midi_status::controlChange, midi_controller::sustain, 0 });
    e.renderBlocks (400);
    EXPECT_EQ (e.probe().activeVoiceCount(), 0);
}

TEST (EngineMidi, SustainIsNeverDeferredButOtherControllersWaitForTheirOffset)
{
    SineEngine e;
    // Given offset 200, yet sent before the two notes. If it waited for its offset, the note-off
    // would find the pedal up and the key state would be 0, not 255.
    e.harness.midiAt (200, { midi_status::controlChange, midi_controller::sustain, 127 });
    e.harness.midi ({ midi_status::noteOn, 69, 100 });
    e.harness.midi ({ midi_status::noteOff, 69, 0 });
    e.renderBlocks (4);
    EXPECT_EQ (e.probe().activeVoiceCount(), 1); // the pedal was down before the note-off
    EXPECT_EQ (e.probe().activeVoiceKeyState (0), 255);
}

TEST (EngineMidi, AllNotesOffReleasesAndAllSoundOffStops)
{
    RecordingOwner owner;
    SineEngine e (vantor::harness::sinePatch(), &owner);
    for (std::uint8_t key : { 60, 64, 67 })
        e.harness.midi ({ midi_status::noteOn, key, 100 });
    e.renderBlocks (2);
    ASSERT_EQ (e.probe().activeVoiceCount(), 3);

    e.harness.midi ({ midi_status::controlChange, midi_controller::allNotesOff, 0 });
    // The keys are up as soon as the message is handled, while the voices still need blocks to
    // fade.
    EXPECT_EQ (e.probe().heldKeyCount(), 0);
    e.renderBlocks (400);
    EXPECT_EQ (e.probe().activeVoiceCount(), 0);

    for (std::uint8_t key : { 60, 64 })
        e.harness.midi ({ midi_status::noteOn, key, 100 });
    e.renderBlocks (2);
    // Drops the starts and single ends so far, so that the comparison below sees what
    // all-sound-off alone reports: one "all ended" and no separate "ended" per voice.
    owner.events.clear();
    e.harness.midi ({ midi_status::controlChange, midi_controller::allSoundOff, 0 });
    // No block is rendered before this check: all-sound-off stops voices on the spot, without a
    // release.
    EXPECT_EQ (e.probe().activeVoiceCount(), 0);
    EXPECT_EQ (owner.events, (std::vector<std::string> { "all ended" }));
    const auto after = e.renderBlocks (1);
    EXPECT_LT (rms (after), 1e-6f);
}

// Parts whose content for the note is missing or unusable: their voices play silence and end, so that an
// all-notes-off leaves nothing active.
struct ContentlessPart
{
    const char* name;
    float kind; // part value 1
    float bank; // part value 18
    float item; // part value 19
    bool loadContent = true;
};

// Bank 10 is the one with the sample and its item 0 exists, so each case goes wrong in one place:
// no item (step 128), an item or bank that is not there, a drawbar part given a sample, or the
// right sample that has not been loaded.
const ContentlessPart contentlessParts[] = {
    { "SampleNamingNoItem", 2.5f / 15.9f, 10.5f / 128.9f, 128.5f / 128.9f },
    { "SampleNamingAMissingItem", 2.5f / 15.9f, 10.5f / 128.9f, 40.5f / 128.9f },
    { "SampleNamingAMissingBank", 2.5f / 15.9f, 50.5f / 128.9f, 0.5f / 128.9f },
    { "DrawbarNamingNoItem", 1.5f / 15.9f, 10.5f / 128.9f, 128.5f / 128.9f },
    { "DrawbarOverASampleInsteadOfToneWheels", 1.5f / 15.9f, 10.5f / 128.9f, 0.5f / 128.9f },
    { "SampleNotYetLoaded", 2.5f / 15.9f, 10.5f / 128.9f, 0.5f / 128.9f, false },
};

class ContentlessPartTable : public ::testing::TestWithParam<ContentlessPart>
{
};

TEST_P (ContentlessPartTable, AllNotesOffLeavesNoVoiceActive)
{
    const auto& c = GetParam();
    auto patch = vantor::harness::sinePatch();
    // Replaces the kind, bank and item of the sine patch's part and leaves its other values, so
    // the voices differ from sounding ones in their content alone.
    patch.part (0, PartParameterId::elementType, c.kind)
        .part (0, PartParameterId::kindBank, c.bank)
        .part (0, PartParameterId::kindItem, c.item);
    SineEngine e (patch, nullptr, c.loadContent);

    for (std::uint8_t key : { 60, 64, 67 })
        e.harness.midi ({ midi_status::noteOn, key, 100 });
    const auto held = e.renderBlocks (4);
    // While the keys are down the level alone is checked: how many voices are active at this point
    // is left open, but after the release there must be none.
    EXPECT_LT (rms (held), 1e-6f);

    e.harness.midi ({ midi_status::controlChange, midi_controller::allNotesOff, 0 });
    const auto released = e.renderBlocks (400); // the sine patch's voices end well within this
    EXPECT_EQ (e.probe().activeVoiceCount(), 0);
    EXPECT_LT (rms (released), 1e-6f);
}

// The name becomes part of the test's name, so each must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P (EngineMidi, ContentlessPartTable, ::testing::ValuesIn (contentlessParts),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (EngineMidi, BendRanges)
{
    SineEngine e;
    struct Case
    {
        int mode;
        int lsb, msb;
        float semitones;
    };
    // The bend is 14 bits around 8192: 127 and 127 give 16383, which is 8191 steps of 8192 above
    // the centre. A full bend down reaches exactly -1, a full bend up falls just short of 1.
    const float top = 8191.0f / 8192.0f;
    // Up to 12 the mode is the range in semitones. Mode 13 moves in whole semitones: msb 80 is 80
    // * 128 - 8192 = 2048, a quarter of the way, and 12 * 0.25 + 0.5 = 3.5 is cut to 3. Mode 14
    // reaches about 12 at either end but is expected at 0.45 * bend + 11.55 at the top, so it is
    // not a straight line through 0. Mode 15 spans 24.
    const Case cases[] = {
        { 2, 127, 127, 2.0f * top },
        { 2, 0, 64, 0.0f },
        { 2, 0, 0, -2.0f },
        { 13, 127, 127, 12.0f },
        { 13, 0, 80, std::floor (12.0f * 0.25f + 0.5f) },
        { 14, 127, 127, 0.45f * top + 11.55f },
        { 14, 0, 64, 0.0f },
        { 14, 0, 0, -12.0f },
        { 15, 127, 127, 24.0f * top },
        { 7, 0, 96, 7.0f * 0.5f },
    };
    for (const Case& c : cases)
    {
        const float value = valueFor (c.mode, 15.9f);
        // Up and down are separate settings; both get the mode because the cases bend in both
        // directions.
        e.engine().setParameter (GlobalParameterId::bendRangeUp, value);
        e.engine().setParameter (GlobalParameterId::bendRangeDown, value);
        e.harness.midi ({ midi_status::pitchBend, static_cast<std::uint8_t> (c.lsb), static_cast<std::uint8_t> (c.msb) });
        EXPECT_NEAR (e.probe().bendSemitones(), c.semitones, 1e-5f) << c.mode << " " << c.msb;
    }

    // The default range is 2 semitones: a full bend moves the pitch by a whole tone.
    SineEngine bent;
    // Sent before the note, on an engine whose ranges were left alone: the voice has to start at
    // the bent pitch, 200 cents below key 69.
    bent.harness.midi ({ midi_status::pitchBend, 0, 0 });
    bent.harness.midi ({ midi_status::noteOn, 69, 100 });
    const auto out = bent.renderBlocks (40);
    EXPECT_NEAR (cents (frequency (std::vector<float> (out.begin() + 4096, out.end()), rate), 440.0f), -200.0f, 3.0f);
}

TEST (EngineMidi, StealingReusesTheOldestVoiceWhenHeadroomIsSpent)
{
    RecordingOwner owner;
    SineEngine e (vantor::harness::sinePatch(), &owner);
    // The value counts from 0, so step 1 means two voices.
    e.engine().setParameter (GlobalParameterId::polyphony, valueFor (1, 95.9f)); // polyphony 2
    // Without headroom no voice may linger beyond the polyphony, so a stolen voice ends at once
    // and its slot is taken straight away.
    e.engine().setReleaseHeadroom (0);
    owner.events.clear();

    e.harness.midi ({ midi_status::noteOn, 60, 100 });
    e.harness.midi ({ midi_status::noteOn, 64, 100 });
    e.renderBlocks (2);
    e.harness.midi ({ midi_status::noteOn, 67, 100 });
    e.renderBlocks (2);

    // The third note asks first, and only then is the oldest voice ended and the new one started.
    // Asking after the steal would cost a sounding voice even when the listener refuses.
    const std::vector<std::string> expected { "may 33", "started 33", "may 33",    "started 33",
                                              "may 33", "ended 33",   "started 33" };
    EXPECT_EQ (owner.events, expected);
    ASSERT_EQ (e.probe().activeVoiceCount(), 2);
    std::vector<int> keys { e.probe().activeVoiceKeyState (0), e.probe().activeVoiceKeyState (1) };
    // Sorted because this test is about which keys survive; the order of the list is pinned by the
    // StealingOrder cases.
    std::sort (keys.begin(), keys.end());
    EXPECT_EQ (keys, (std::vector<int> { 64, 67 }));
}

TEST (EngineMidi, WithHeadroomTheVictimIsReleasedAndANewSlotTaken)
{
    RecordingOwner owner;
    SineEngine e (vantor::harness::sinePatch(), &owner);
    e.engine().setParameter (GlobalParameterId::polyphony, valueFor (1, 95.9f)); // polyphony 2, headroom 6
    for (std::uint8_t key : { 60, 64 })
    {
        // A block after each key makes both notes sound before the third arrives, unlike the notes
        // at the end of this test, which come together.
        e.harness.midi ({ midi_status::noteOn, key, 100 });
        e.renderBlocks (1);
    }
    e.harness.midi ({ midi_status::noteOn, 67, 100 });
    // Checked before any block is rendered: the new voice has its own slot while the victim still
    // fades, so three are active at a polyphony of two.
    EXPECT_EQ (e.probe().activeVoiceCount(), 3);
    EXPECT_EQ (e.probe().activeVoiceKeyState (0), 0); // the first note fades out quickly
    e.renderBlocks (50);
    EXPECT_EQ (e.probe().activeVoiceCount(), 2);

    // Notes that arrive together: a queued start that is stolen never sounds and its slot is freed.
    e.harness.midi ({ midi_status::controlChange, midi_controller::allSoundOff, 0 });
    for (std::uint8_t key : { 60, 64, 67 })
        e.harness.midi ({ midi_status::noteOn, key, 100 });
    e.renderBlocks (1);
    EXPECT_EQ (e.probe().activeVoiceCount(), 2);
}

// The stealing order over note sequences: after each sequence, the active list in order (voice index and
// key state: the key while held, 0 after release, 255 while sustained) and what the voice listener heard.
struct StealingCase
{
    const char* name;
    int polyphony;
    int headroom;
    // Each step is one message followed by one block: a positive number strikes that key, a negative one
    // releases it, 1000 presses the sustain pedal and -1000 lifts it.
    std::vector<int> steps;
    // Listed from the oldest start to the newest, so a reused voice moves to the end.
    std::vector<std::pair<int, int>> active; // (voice, key state) per active entry
    int ended; // voices the listener was told had ended
};

class StealingOrder : public ::testing::TestWithParam<StealingCase>
{
};

TEST_P (StealingOrder, TheActiveListAfterASequenceIsPinned)
{
    const StealingCase& c = GetParam();
    RecordingOwner owner;
    SineEngine e (vantor::harness::sinePatch(), &owner);
    // Steps count from 0, so the polyphony goes in less one.
    e.engine().setParameter (GlobalParameterId::polyphony, valueFor (c.polyphony - 1, 95.9f));
    e.engine().setReleaseHeadroom (c.headroom);
    owner.events.clear();
    for (const int step : c.steps)
    {
        if (step == 1000 || step == -1000)
            e.harness.midi ({ midi_status::controlChange, midi_controller::sustain,
                              static_cast<std::uint8_t> (step > 0 ? 127 : 0) });
        else if (step > 0)
            e.harness.midi ({ midi_status::noteOn, static_cast<std::uint8_t> (step), 100 });
        else
            e.harness.midi ({ midi_status::noteOff, static_cast<std::uint8_t> (-step), 0 });
        // One block per step lets each note start before the next message; notes without a block
        // between them would be queued starts, which are stolen differently.
        e.renderBlocks (1);
    }
    std::vector<std::pair<int, int>> active;
    for (int a = 0; a < e.probe().activeVoiceCount(); ++a)
        active.emplace_back (e.probe().activeVoiceIndex (a), e.probe().activeVoiceKeyState (a));
    EXPECT_EQ (active, c.active);
    EXPECT_EQ (std::count (owner.events.begin(), owner.events.end(), "ended 33"), c.ended);
}

// In the last case 60 takes voice 0 and 64 takes voice 1, which is held by the pedal and then
// released. 67 takes voice 2; 72 steals voice 1 because it is released, although voice 0 is older;
// 76 then steals voice 0, the oldest of the held. That leaves 67, 72 and 76 on voices 2, 1 and 0,
// with two ended. In the second case, likewise, the released 64 goes before the older 60.
INSTANTIATE_TEST_SUITE_P (
    EngineMidi, StealingOrder,
    ::testing::Values (
        StealingCase { "OldestHeldNoteWithoutHeadroom", 2, 0, { 60, 64, 67 }, { { 1, 64 }, { 0, 67 } }, 1 },
        StealingCase { "ReleasedNoteBeforeHeldOnes", 2, 0, { 60, 64, -64, 67 }, { { 0, 60 }, { 1, 67 } }, 1 },
        StealingCase { "RepeatedStealing", 3, 0, { 60, 64, 67, 72, 74, 76 }, { { 0, 72 }, { 1, 74 }, { 2, 76 } }, 3 },
        StealingCase { "HeadroomReleasesAndTakesNewSlots", 2, 6, { 60, 64, 67, 72 }, { { 2, 67 }, { 0, 72 } }, 2 },
        StealingCase { "HeadroomSpentReusesSlots", 2, 1, { 60, 64, 67, 72, 74 }, { { 0, 72 }, { 1, 74 } }, 3 },
        StealingCase {
            "TheSameKeyRestruck", 4, 0, { 60, 60, 60, 60, 60 }, { { 1, 60 }, { 2, 60 }, { 3, 60 }, { 0, 60 } }, 1 },
        StealingCase {
            "SustainedNotesGoBeforeHeldOnes", 3, 0, { 1000, 60, -60, 64, 67, 72 }, { { 1, 64 }, { 2, 67 }, { 0, 72 } }, 1 },
        StealingCase { "ReleasedAndSustainedMix",
                       3,
                       0,
                       { 60, 1000, 64, -64, -1000, 67, 72, 76 },
                       { { 2, 67 }, { 1, 72 }, { 0, 76 } },
                       2 }),
    [] (const ::testing::TestParamInfo<StealingCase>& param) { return std::string (param.param.name); });

TEST (EngineMidi, AListenerCanRefuseAVoice)
{
    RecordingOwner owner;
    owner.allowStarts = false;
    SineEngine e (vantor::harness::sinePatch(), &owner);
    e.harness.midi ({ midi_status::noteOn, 60, 100 });
    EXPECT_EQ (e.probe().activeVoiceCount(), 0);
    // The key still counts as held: refusal concerns the voice, not the keyboard state.
    EXPECT_EQ (e.probe().heldKeyCount(), 1);
}

TEST (EngineMidi, MonoPartsPlayOneKeyAndReturnToTheHeldOne)
{
    PatchImageBuilder patch = vantor::harness::sinePatch();
    // With this off the part goes by its own mono mode, set on the next line.
    patch.part (0, PartParameterId::receiveControllers, 0.0f)
        .part (0, PartParameterId::monoMode, valueFor (toInt (MonoMode::highestNote), 4.9f)); // its own mono mode
    SineEngine e (patch);

    e.harness.midi ({ midi_status::noteOn, 60, 100 });
    e.renderBlocks (1);
    e.harness.midi ({ midi_status::noteOn, 64, 100 });
    e.renderBlocks (1);
    e.harness.midi ({ midi_status::noteOn, 62, 100 }); // lower than 64: the mono part stays on 64
    e.renderBlocks (1);
    int sounding = 0, key = -1;
    for (int a = 0; a < e.probe().activeVoiceCount(); ++a)
        if (e.probe().activeVoiceKeyState (a) != 0)
        {
            ++sounding;
            key = e.probe().activeVoiceKeyState (a);
        }
    EXPECT_EQ (sounding, 1);
    EXPECT_EQ (key, 64);

    e.harness.midi ({ midi_status::noteOff, 64, 0 }); // returns to the highest key still held
    e.renderBlocks (1);
    // Only the count is reset. A count of 1 proves that `key` was written again in this loop and
    // is not left over from the first.
    sounding = 0;
    for (int a = 0; a < e.probe().activeVoiceCount(); ++a)
        if (e.probe().activeVoiceKeyState (a) != 0)
        {
            ++sounding;
            key = e.probe().activeVoiceKeyState (a);
        }
    EXPECT_EQ (sounding, 1);
    EXPECT_EQ (key, 62);
}

TEST (EngineMidi, MonoUnisonStartsAStackWithItsOwnIndexes)
{
    PatchImageBuilder patch = vantor::harness::sinePatch();
    patch.part (0, PartParameterId::receiveControllers, 0.0f)
        .part (0, PartParameterId::monoMode, valueFor (toInt (MonoMode::lowestNote), 4.9f))
        .part (0, PartParameterId::monoUnisonVoices, valueFor (2, 7.9f)); // mono, two extra unison voices
    SineEngine e (patch);
    e.harness.midi ({ midi_status::noteOn, 60, 100 });
    e.renderBlocks (1);
    // One voice and two extra ones for a single key, in spite of the part being mono.
    ASSERT_EQ (e.probe().activeVoiceCount(), 3);
    std::vector<int> indexes;
    for (int a = 0; a < 3; ++a)
        indexes.push_back (e.probe().voice (e.probe().activeVoiceIndex (a)).bookkeeping.unisonIndex);
    // The test asks for each index once, whatever the order of the active list; the stack counts
    // from 1.
    std::sort (indexes.begin(), indexes.end());
    EXPECT_EQ (indexes, (std::vector<int> { 1, 2, 3 }));
}

TEST (EngineMidi, TheQuietestVoiceIsFreedOnTheAudioSide)
{
    SineEngine e;
    for (std::uint8_t key : { 60, 64 })
        e.harness.midi ({ midi_status::noteOn, key, 100 });
    e.renderBlocks (2);
    e.engine().freeQuietestVoice (3, true, -1);
    // The call leaves a request that the next render carries out, so the voices are not touched
    // from outside the audio side.
    EXPECT_EQ (e.probe().activeVoiceCount(), 2); // nothing changes off the audio side
    e.renderBlocks (1);
    EXPECT_EQ (e.probe().activeVoiceCount(), 1);

    // Urgency 0 frees only a voice that is all but silent.
    e.engine().freeQuietestVoice (0, true, -1);
    e.renderBlocks (1);
    EXPECT_EQ (e.probe().activeVoiceCount(), 1);
}

TEST (EngineMidi, SeededRendersRepeatExactly)
{
    PatchImageBuilder patch = vantor::harness::sinePatch();
    patch.part (0, PartParameterId::randomPitch, 1.0f).part (0, PartParameterId::randomPan, 1.0f); // random pitch and pan
    auto renderOnce = [&patch]
    {
        SineEngine e (patch);
        // Seeded before the note, as the note is what draws the random pitch and pan. Both are at
        // full depth, so a draw that differed between the two runs would show in the samples.
        e.engine().seedRandom (1234);
        e.harness.midi ({ midi_status::noteOn, 64, 100 });
        return e.renderBlocks (8);
    };
    EXPECT_EQ (renderOnce(), renderOnce());
}

TEST (EngineMidi, SoundingContentStaysLoadedUntilItsVoiceEnds)
{
    SineEngine e;
    MorrowContent& content = e.harness.content();
    ASSERT_EQ (sampleUses (content), 1);
    e.harness.midi ({ midi_status::noteOn, 69, 100 });
    e.renderBlocks (2);

    e.engine().setParameter (1, PartParameterId::kindItem, valueFor (5, 128.9f)); // the part moves to another item
    e.harness.tick();
    // The part has let go by now, so a use count of 1 comes from the sounding voice alone. Freeing
    // the sample here would take it away from under the render.
    e.harness.tick();
    EXPECT_EQ (sampleUses (content), 1); // still sounding

    e.harness.midi ({ midi_status::noteOff, 69, 0 });
    e.renderBlocks (400);
    ASSERT_EQ (e.probe().activeVoiceCount(), 0);
    // The voice ending is not enough by itself: the item is given up in a tick that follows it.
    e.harness.tick();
    EXPECT_EQ (sampleUses (content), 0);
}

TEST (EngineMidi, AfterANewSampleRateNoVoiceIsActiveAndNoKeyOrPedalHeld)
{
    RecordingOwner owner;
    SineEngine e (vantor::harness::sinePatch(), &owner);
    e.harness.midi ({ midi_status::controlChange, midi_controller::sustain, 127 });
    e.harness.midi ({ midi_status::noteOn, 60, 100 });
    e.harness.midi ({ midi_status::noteOn, 64, 100 });
    e.harness.midi ({ midi_status::noteOff, 64, 0 });
    e.renderBlocks (1);
    // Makes sure there is a pedal-held key to lose; without one the checks after the new
    // preparation would prove nothing.
    ASSERT_TRUE (e.probe().keyHeldByPedal (64));
    owner.events.clear();
    e.harness.prepare (44100.0f, 512);
    EXPECT_EQ (e.probe().activeVoiceCount(), 0);
    // The listener hears one "all ended" in place of an end for each of the two voices.
    EXPECT_EQ (owner.events, (std::vector<std::string> { "all ended" }));
    EXPECT_EQ (e.probe().heldKeyCount(), 0);
    EXPECT_FALSE (e.probe().keyHeldByPedal (64));

    // The pedal is up afterwards: a note lifted is released.
    e.harness.midi ({ midi_status::noteOn, 67, 100 });
    e.renderBlocks (4);
    e.harness.midi ({ midi_status::noteOff, 67, 0 });
    // Had the pedal survived the preparation, this voice would be sustained after its note-off and
    // still be active.
    e.renderBlocks (400);
    EXPECT_EQ (e.probe().activeVoiceCount(), 0);
}

namespace
{
// Program type 14 with element 0 a legato sample part: "Legato (Global!)" on, split at note 0, "Legato" on.
PatchImageBuilder legatoPatch()
{
    PatchImageBuilder patch = vantor::harness::sinePatch();
    patch.programType (program_type::legato);
    // Under this program type these ids carry the legato settings listed above, whatever their
    // names say.
    patch.part (0, PartParameterId::glide, 1.0f)
        .part (0, PartParameterId::glideType, 0.0f)
        .part (0, PartParameterId::glitchMode, 1.0f)
        .part (0, PartParameterId::velocityToTime, 1.0f); // glide below velocity 128
    return patch;
}

// Returns the voice's index, or -1. The first match in the active list wins. Released voices have
// key state 0 and sustained ones 255, so neither is found under its key.
int findVoiceOfKey (Morrow& engine, int key)
{
    for (int a = 0; a < MorrowProbe (engine).activeVoiceCount(); ++a)
        if (MorrowProbe (engine).activeVoiceKeyState (a) == key)
            return MorrowProbe (engine).activeVoiceIndex (a);
    return -1;
}
} // namespace

TEST (EngineMidi, ALegatoNoteContinuesTheHeldVoice)
{
    SineEngine e (legatoPatch());
    ASSERT_EQ (e.probe().programType(), 14);
    e.harness.midi ({ midi_status::noteOn, 60, 100 });
    e.renderBlocks (20); // well past the chord window
    const int first = findVoiceOfKey (e.engine(), 60);
    ASSERT_GE (first, 0);

    e.harness.midi ({ midi_status::noteOn, 64, 90 });
    // No block has been rendered since the second key: the old voice and its successor are both
    // active while one fades into the other.
    ASSERT_EQ (e.probe().activeVoiceCount(), 2);
    // The held voice is taken over: it carries the new key, counts as released and fades out.
    const MorrowVoice& old = e.probe().voice (first);
    EXPECT_LT (old.fade.fadeRate, 0.0f);
    // Key 60 is still held down, but no voice stands for it any more.
    EXPECT_EQ (findVoiceOfKey (e.engine(), 60), -1);
    e.renderBlocks (1);
    const int next = findVoiceOfKey (e.engine(), 64);
    ASSERT_GE (next, 0);
    EXPECT_NE (next, first);
    EXPECT_TRUE (e.probe().voice (next).bookkeeping.legatoFlag);
    // The second key was struck with 90; the 100 is what the first note passed on.
    EXPECT_EQ (e.probe().voice (next).bookkeeping.legatoVelocity, 100); // the source's velocity
}

TEST (EngineMidi, KeysStruckTogetherAreAChordNotALegato)
{
    SineEngine e (legatoPatch());
    e.harness.midi ({ midi_status::noteOn, 60, 100 });
    // No block between the two keys, so the second falls within the chord window. The legato test
    // above renders 20 blocks to get past it.
    e.harness.midi ({ midi_status::noteOn, 64, 100 });
    e.renderBlocks (1);
    ASSERT_EQ (e.probe().activeVoiceCount(), 2);
    EXPECT_GE (findVoiceOfKey (e.engine(), 60), 0);
    EXPECT_GE (findVoiceOfKey (e.engine(), 64), 0);
    EXPECT_FALSE (e.probe().voice (findVoiceOfKey (e.engine(), 64)).bookkeeping.legatoFlag);
}

// Expression sets every part's working level to its level at the new gain, in the parts that play, and leaves
// the Effect parts' alone.
TEST (EngineMidi, ExpressionMovesTheLevelOfEveryPartThatIsNotAnEffectPart)
{
    SineEngine e (vantor::harness::sinePatch (3));
    installProbe (e.engine(), 1, probeAddOne);
    e.renderBlocks (1);
    std::vector<float> before;
    for (int i = 0; i < Morrow::partCount; ++i)
        before.push_back (e.engine().element (i).settings().get (PartFloat::workingLevel));
    e.harness.midi ({ midi_status::controlChange, 11, 64 });
    // The engine's formula has to be repeated step by step because the levels are compared
    // exactly. For 64 the gain is about 0.504 squared, or 0.254. At 127 both small additions
    // vanish in float rounding, so full expression is a gain of exactly 1.
    const float normalised = 64.0f / 127.0f + 1e-8f;
    const float gain = normalised * normalised + 1e-8f;
    int following = 0;
    for (int i = 0; i < Morrow::partCount; ++i)
    {
        const MorrowElement& part = e.engine().element (i);
        if (part.kind() == MorrowElement::effectKind)
            EXPECT_EQ (part.settings().get (PartFloat::workingLevel), before[static_cast<std::size_t> (i)]) << i;
        else
        {
            ++following;
            EXPECT_EQ (part.settings().get (PartFloat::workingLevel), gain * part.settings().get (PartFloat::level)) << i;
        }
    }
    // Guards the loop itself: if no part took the else branch, the level check would pass without
    // having run.
    EXPECT_EQ (following, 2);
}

// Expression back at full, in the level too: after the controllers are reset (as hosts send when they stop), and
// after a new preparation (a host's restart or new rate), which sets the expression controller back to full.
TEST (EngineMidi, AFadedExpressionComesBackToFullLevelWhenTheControllersAreResetOrTheEngineIsPrepared)
{
    // Level in dB of the last 4096 samples, which leaves out the time the level takes to settle.
    // The tiny addend keeps the logarithm finite: silence reads -240 dB.
    const auto lateLevel = [] (const std::vector<float>& x)
    { return 20.0f * std::log10 (rms (x, x.size() - 4096) + 1e-12f); };
    for (const bool prepared : { false, true })
    {
        SCOPED_TRACE (prepared ? "prepared again" : "controllers reset");
        SineEngine e;
        e.harness.midi ({ midi_status::noteOn, 69, 100 });
        const auto full = e.renderBlocks (40);
        // Expression 12 gives a gain of about (12 / 127) squared = 0.0089, or -41 dB, well past
        // the 30 dB asked for below.
        e.harness.midi ({ midi_status::controlChange, midi_controller::expression, 12 });
        const auto faded = e.renderBlocks (40);
        if (prepared)
        {
            e.harness.prepare (rate, block);
            e.harness.midi ({ midi_status::noteOn, 69, 100 }); // a preparation ends every voice
        }
        else
            e.harness.midi ({ midi_status::controlChange, midi_controller::resetAllControllers, 0 });
        const auto reset = e.renderBlocks (40);

        // If the full note were inaudible, the two comparisons after it would say nothing, so the
        // test stops here.
        ASSERT_GT (lateLevel (full), -40.0f);
        EXPECT_LT (lateLevel (faded), lateLevel (full) - 30.0f);
        EXPECT_NEAR (lateLevel (reset), lateLevel (full), 0.1f) << "dB";
        for (int i = 0; i < Morrow::partCount; ++i)
        {
            const MorrowElement& part = e.engine().element (i);
            if (part.kind() != MorrowElement::effectKind)
            {
                // Exact, since a gain of 1 must leave the level unchanged; a rest of the old
                // expression would show here even where the ear and the 0.1 dB above miss it.
                EXPECT_EQ (part.settings().get (PartFloat::workingLevel), part.settings().get (PartFloat::level)) << i;
            }
        }
    }
}

TEST (EngineMidi, ResetAllControllersLiftsThePedalAndReleasesTheNotesItHeld)
{
    SineEngine e;
    e.harness.midi ({ midi_status::controlChange, midi_controller::sustain, 127 });
    e.harness.midi ({ midi_status::noteOn, 69, 100 });
    e.harness.midi ({ midi_status::noteOn, 72, 100 });
    e.renderBlocks (4);
    e.harness.midi ({ midi_status::noteOff, 69, 0 });
    e.renderBlocks (4);
    ASSERT_EQ (e.probe().activeVoiceCount(), 2);

    // The key still held sounds on; the one only the pedal held is released.
    e.harness.midi ({ midi_status::controlChange, midi_controller::resetAllControllers, 0 });
    e.renderBlocks (400);
    EXPECT_EQ (e.probe().activeVoiceCount(), 1);
    // The note-off now ends the second voice, which shows that the pedal is up for later releases
    // too and not just for the note it was holding.
    e.harness.midi ({ midi_status::noteOff, 72, 0 });
    const auto released = e.renderBlocks (400);
    EXPECT_EQ (e.probe().activeVoiceCount(), 0);
    EXPECT_LT (rms (released, released.size() - block), 1e-5f);
}
