// Voices rendered as a group (shared loops, filters in vector lanes) add to the bus exactly what they add
// when they render one after the other, and draw the same random numbers: with the plain build of the lane
// loops, and with the wide build where the processor has it.
#include "dsp/common/Random.h"
#include "engine/PartDispatchId.h"
#include "engine/voices/VoiceInternals.h"
#include "tests/engine/voices/VoiceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>

using namespace voice_test;

namespace
{
// The sample items the voices play: every data format, mono and stereo.
enum class Item
{
    // Each enumerator is a key of the test's `items` map, which the cases read with at(): one
    // without an entry there throws instead of playing something else.
    int16Mono,
    int16Stereo,
    compressedMono,
    compressedStereo,
    floatMono,
    floatStereo
};

// The tables below fill this by position, so the order of the fields is part of their meaning: {
// 62 } changes the key alone, { 67, 2, 45 } adds a start delay, and { 60, 2, 0, 8 } reaches the
// LFO wave. A new field belongs at the end, or the values already written move to the wrong place.
struct VoiceSetup
{
    int key = 60;
    int filterType = 2; // "Low 12"
    int startDelay = 0;
    int lfoWave = -1; // the voice LFO's waveform setting, or untouched
    // Counted from the start of rendering: 300 with blocks of 128 frames falls inside the third
    // block (frames 256 to 383), so the re-pitch has to happen in the middle of a render call.
    int repitchAt = -1; // a pending legato re-pitch after this many frames
    bool forceMono = false;
    int programType = 0;
};

// One row of the table in the first test: the setups of the voices, in the order they stand in the
// group, and the item they share. oneShot comes last with a default, so the looped rows leave it
// out.
struct GroupCase
{
    const char* name;
    Item item;
    std::vector<VoiceSetup> voices;
    // Frames per render call. 128 and 77 do not divide the 24000 frames of a run, so those runs
    // end in a shorter block of 64 or 53 frames.
    int block;
    int kind; // the render kind of the first voice
    bool oneShot = false; // else the whole sample loops
};

// Builds a rig, starts its one voice and hands over a note that is ready to render. Two calls with
// the same arguments give two voices in the same state, which is what the comparison of the two
// ways to render rests on. Returns null when the note does not start, so callers check before they
// use it.
std::unique_ptr<VoiceRig> makeRig (const Bytes& sample, int frames, const VoiceSetup& setup, int seed, bool oneShot)
{
    // The rig stays at one heap address while the vectors that hold it grow: renderVoices takes
    // pointers to the voices inside the rigs.
    auto rig = std::make_unique<VoiceRig> (48000.0f);
    // The last argument is the loop length: the whole sample, or 0 for a one-shot that runs to its
    // end.
    rig->setZones ({ zone (rig->addSample (sample), 60, frames, oneShot ? 0 : frames) });
    // The half puts the setting in the middle of its step: type 2 becomes 2.5 / 15.9 = 0.157, and
    // times 15.9 that is 2.5 again, so float rounding cannot tip it into type 1 or 3.
    rig->set (PartParameterId::filterMode, (static_cast<float> (setup.filterType) + 0.5f) / 15.9f);
    rig->set (storedIdOf (PartDispatchId::forceMono), setup.forceMono ? 1.0f : 0.0f);
    rig->set (PartParameterId::resonance, 0.6f); // resonance: the filter recursion shapes the sound
    rig->set (PartParameterId::cutoff, 0.45f); // cutoff
    if (setup.lfoWave >= 0)
        rig->set (PartParameterId::lfo3Wave, (static_cast<float> (setup.lfoWave) + 0.5f) / 15.9f);
    rig->context.programType = setup.programType;
    // Seeded directly before the start, so the random numbers drawn by the start depend on the
    // seed argument and not on what earlier rigs have used up.
    seedRandom (static_cast<std::uint32_t> (seed));
    if (! rig->play (setup.key, 100, setup.startDelay))
        return nullptr;
    // Written after play, because the start leaves a rate of its own in this field.
    if (setup.lfoWave >= 0)
        rig->voice.lfos.lfoRate = 0.3f; // a new random value every few control ticks (until the settings change)
    // Fills in the pending re-pitch by hand, as if a legato note two keys higher had arrived. It
    // follows play so that it lands in a voice that is already sounding.
    if (setup.repitchAt >= 0)
    {
        rig->voice.repitchCountdown = setup.repitchAt;
        rig->voice.pending.note = static_cast<float> (setup.key + 2);
        rig->voice.pending.cents = 0;
        rig->voice.pending.velocity = 90;
        rig->voice.pending.mode = 0;
    }
    return rig;
}

// Renders `frames` frames of every rig's voice, one by one or as one group, with a cutoff change midway.
std::vector<float> renderVoices (std::vector<std::unique_ptr<VoiceRig>>& rigs, bool asGroup, int frames, int block)
{
    // Interleaved stereo, two floats per frame, and zeroed because the voices add to what is
    // there.
    std::vector<float> bus (static_cast<std::size_t> (2 * frames), 0.0f);
    std::vector<MorrowVoice*> voices;
    for (auto& rig : rigs)
        voices.push_back (&rig->voice);
    // Both ways of rendering begin at the same point of the shared random sequence, whatever the
    // rigs drew when they were built. That also makes the order of the two calls in the test
    // irrelevant.
    seedRandom (1234);
    for (int at = 0; at < frames; at += block)
    {
        // The window is one block long and `at` moves in steps of one block, so exactly one pass
        // changes the cutoff. With 24000 frames and blocks of 128 that is the pass at frame 12032,
        // the first multiple of 128 from 12000 on.
        if (at >= frames / 2 && at < frames / 2 + block)
            for (auto& rig : rigs)
                rig->set (PartParameterId::cutoff, 0.6f);
        // Cuts the last block to what is left, so that no voice writes past the end of the bus.
        const int n = std::min (block, frames - at);
        float* out = bus.data() + 2 * at;
        // Both branches go block by block. Without the group, the first voice finishes its block
        // before the second begins, so random numbers are drawn in voice order within a block;
        // renderGroup has to keep to that order as well.
        if (asGroup)
            MorrowVoice::renderGroup (voices.data(), static_cast<int> (voices.size()), out, n, n);
        else
            for (MorrowVoice* v : voices)
                v->render (out, n);
    }
    return bus;
}

// The builds of the lane loops this processor runs (the wide one where it has it); the load-time choice
// comes back when the test ends.
struct LaneLoopBuilds
{
    // The choice of loops is global to the process. Restoring it in a destructor also covers a
    // test that leaves early through a failed ASSERT.
    ~LaneLoopBuilds() { voice_detail::chooseWideLaneLoops (true); }

    // The plain loops come first in both lists, and the wide ones are tried in addition to them,
    // not in their place.
    std::vector<bool> wide = voice_detail::wideLaneLoopsAvailable() ? std::vector<bool> { false, true }
                                                                    : std::vector<bool> { false };
};
} // namespace

// For each case, two sets of rigs are built with equal seeds. One set renders voice by voice, the
// other as a group, and then both the bus and the state left in the voices must agree. The
// reference is the voice's own render and not a stored result, so a change that alters the sound
// of both paths alike still passes.
TEST (VoiceGroup, RendersBitForBitWhatTheVoicesRenderOneByOne)
{
    // 0.2 seconds at 48 kHz. At key 60 the loop goes round two and a half times in a run of 24000
    // frames, and a one-shot at that key ends before the cutoff changes.
    constexpr int sampleFrames = 9600;
    std::vector<float> left (sampleFrames), right (sampleFrames), interleaved;
    for (int i = 0; i < sampleFrames; ++i)
    {
        // 0.0785 radians per frame is about 600 Hz at 48 kHz, and 0.0523 on the right about 400
        // Hz. Pitch, level and phase differ between the channels, so a group that swapped or
        // merged them would not match.
        left[static_cast<std::size_t> (i)] = 0.5f * static_cast<float> (std::sin (0.0785 * i));
        right[static_cast<std::size_t> (i)] = 0.4f * static_cast<float> (std::sin (0.0523 * i + 1.0));
        // The float item takes the two channels frame by frame, while the encoder below takes them
        // as separate vectors.
        interleaved.push_back (left[static_cast<std::size_t> (i)]);
        interleaved.push_back (right[static_cast<std::size_t> (i)]);
    }
    const std::map<Item, Bytes> items {
        { Item::int16Mono, makeSampleInt16 (1, 48000, sineInt16 (sampleFrames, 0.0125, 0.5)) },
        { Item::int16Stereo, makeSampleInt16 (2, 48000, sineInt16 (sampleFrames, 0.0125, 0.5, 2)) },
        { Item::compressedMono, encodeCompressed ({ left }, 12000, 0).bytes },
        { Item::compressedStereo, encodeCompressed ({ left, right }, 12000, 0).bytes },
        { Item::floatMono, makeSampleFloat (1, 48000, left) },
        { Item::floatStereo, makeSampleFloat (2, 48000, interleaved) },
    };

    // Key first, then filter type: low24 is key 64 with type 1, mirrored is key 55 with type 6,
    // and delayed is key 67 with type 2 and a start delay of 45.
    const VoiceSetup low12 {}, low24 { 64, 1 }, mirrored { 55, 6 }, delayed { 67, 2, 45 };
    // The zone is set up at key 60, so key 84 is 24 semitones up and reads 2^(24/12) = 4 frames
    // per output frame, and key 91 about 6. Key 79 in the same cases reads about 3.
    const VoiceSetup high { 84 }, higher { 91, 1 }; // increments of 4 and more frames per frame
    // On the 16-bit stereo item this setup is expected to give kind 17, the one the 16-bit mono
    // item gives.
    VoiceSetup mono = low12;
    mono.forceMono = true;
    // Program type 11 is what sets these voices apart: the same item with filter type 2 gives kind
    // 24 here and kind 20 with program type 0.
    const std::vector<VoiceSetup> lean { { 60, 2, 0, -1, -1, false, 11 },
                                         { 63, 2, 0, -1, -1, false, 11 },
                                         { 67, 2, 0, -1, -1, false, 11 },
                                         { 70, 2, 0, -1, -1, false, 11 } };
    // Program type 14 keeps the kind at 20, so these voices are compared in the same sample loops
    // as the ones with program type 0.
    std::vector<VoiceSetup> crossfade;
    for (int key : { 60, 64, 67, 71 })
        crossfade.push_back ({ key, 2, 0, -1, -1, false, 14 });
    const std::vector<VoiceSetup> four { low12, { 62 }, { 65 }, { 69 } };
    const std::vector<VoiceSetup> fourTwoStage { low24, { 59, 1 }, { 71, 1 }, { 48, 1 } };
    // Eight voices: one loop of eight lanes in the wide build, two of four in the plain one.
    const std::vector<VoiceSetup> eight { low12, { 62 }, { 64 }, { 65 }, { 67 }, { 69 }, { 71 }, { 72 } };
    const std::vector<VoiceSetup> eightTwoStage { low24,     { 59, 1 }, { 71, 1 }, { 48, 1 },
                                                  { 53, 1 }, { 57, 1 }, { 62, 1 }, { 66, 1 } };
    // The delays all differ, so the voices do not reach their control ticks at the same frame. The
    // case adds blocks of 77 frames, which moves the block borders against the ticks as well.
    const std::vector<VoiceSetup> eightPhasesApart { { 60, 2, 5 },  { 62, 2, 17 }, { 64, 2, 30 }, { 67, 2, 3 },
                                                     { 69, 2, 11 }, { 71, 2, 0 },  { 72, 2, 24 }, { 74, 2, 8 } };
    // The first voice draws random numbers: the others run as four, two and one.
    const std::vector<VoiceSetup> eightFirstOnItsOwn { { 60, 2, 0, 8 }, { 62 }, { 64 }, { 65 },
                                                       { 67 },          { 69 }, { 71 }, { 72 } };
    // Keys 79 to 96 read from about 3 to 8 frames per output frame, so the lanes advance through
    // the sample at very different speeds. `higher` also brings a second filter type into the
    // group.
    const std::vector<VoiceSetup> eightHigh { high, { 86 }, { 79 }, { 96 }, higher, { 88 }, { 81 }, { 93 } };
    const std::vector<VoiceSetup> eightMixedTaps { low12, low24,     mirrored,  { 72, 1 },
                                                   low24, { 59, 1 }, { 66, 1 }, { 50, 1 } };
    // The kind in each row belongs to its first voice and follows from the item, the filter type
    // and the program type. The compressed mono item, for instance, gives 16 with filter type 2
    // and 2 with type 1, so reordering the voices of a mixed row can change the number it needs.
    const GroupCase cases[] = {
        { "four low-pass voices in lanes", Item::int16Mono, four, 128, 17 },
        { "four two-stage low-pass voices", Item::int16Mono, fourTwoStage, 128, 17 },
        { "mixed taps fall back to pairs", Item::int16Mono, { low12, low24, { 50 }, { 72, 1 } }, 128, 17 },
        { "a mirrored output", Item::int16Mono, { low12, mirrored, { 62 }, { 66 } }, 100, 17 },
        { "a start delay", Item::int16Mono, { low12, delayed, { 62 }, { 66 } }, 128, 17 },
        { "tick phases apart", Item::int16Mono, { { 60, 2, 5 }, { 62, 2, 17 }, { 64, 2, 30 }, { 67, 2, 3 } }, 77, 17 },
        { "three voices", Item::int16Mono, { low12, { 62 }, { 65 } }, 128, 17 },
        { "compressed voices", Item::compressedMono, four, 128, 16 },
        { "compressed two-stage voices", Item::compressedMono, fourTwoStage, 128, 2 },
        { "random LFOs", Item::int16Mono, { { 60, 2, 0, 8 }, { 62 }, { 64, 2, 0, 9 }, { 65, 2, 0, 7 } }, 128, 17 },
        { "a pending re-pitch", Item::int16Mono, { low12, { 62, 2, 0, -1, 300 }, { 64 }, { 65 } }, 128, 17 },
        { "float voices", Item::floatMono, fourTwoStage, 128, 18 },
        { "high keys read several frames per frame", Item::int16Mono, { high, higher, { 79 }, { 96 } }, 128, 17 },
        { "compressed high keys", Item::compressedMono, { high, { 86 }, { 79 }, { 96 } }, 128, 16 },
        { "one-shots end and hold", Item::int16Mono, { low12, { 66 }, { 72 }, { 55 } }, 128, 17, true },
        { "compressed one-shots stop", Item::compressedMono, { low12, { 66 }, { 72 }, { 55 } }, 128, 16, true },
        { "float one-shots", Item::floatMono, { low12, { 66 }, { 72 }, { 55 } }, 128, 18, true },
        { "a stereo item played mono", Item::int16Stereo, { mono, mono, mono, mono }, 128, 17 },
        { "stereo 16-bit voices", Item::int16Stereo, four, 128, 22 },
        { "stereo 16-bit two-stage voices", Item::int16Stereo, fourTwoStage, 128, 21 },
        { "stereo compressed two-stage voices", Item::compressedStereo, fourTwoStage, 128, 19 },
        { "stereo compressed voices with the silent-frame rule", Item::compressedStereo, four, 128, 20 },
        { "stereo compressed lean voices", Item::compressedStereo, lean, 128, 24 },
        { "stereo float voices", Item::floatStereo, fourTwoStage, 128, 23 },
        { "stereo float low-pass 12 voices", Item::floatStereo, four, 128, 23 },
        { "stereo high keys", Item::int16Stereo, { high, { 86 }, { 79 }, { 96 } }, 128, 22 },
        { "stereo one-shots", Item::compressedStereo, fourTwoStage, 128, 19, true },
        { "stereo compressed high keys", Item::compressedStereo, { high, { 86 }, { 79 }, { 96 } }, 128, 20 },
        { "stereo compressed two-stage high keys", Item::compressedStereo, { higher, { 86, 1 }, { 79, 1 }, low24 }, 128, 19 },
        { "stereo compressed one-shots with the silent-frame rule", Item::compressedStereo, four, 128, 20, true },
        { "stereo compressed lean one-shots", Item::compressedStereo, lean, 128, 24, true },
        { "stereo compressed crossfade voices", Item::compressedStereo, crossfade, 128, 20 },
        { "stereo compressed mixed taps", Item::compressedStereo, { low24, { 59, 1 }, mirrored, { 72, 1 } }, 128, 19 },
        { "stereo mixed taps", Item::floatStereo, { low12, low24, mirrored, { 72, 1 } }, 128, 23 },
        { "eight low-pass voices", Item::int16Mono, eight, 128, 17 },
        { "eight two-stage voices", Item::int16Mono, eightTwoStage, 100, 17 },
        { "eight voices, tick phases apart", Item::int16Mono, eightPhasesApart, 77, 17 },
        { "eight voices, the first on its own", Item::int16Mono, eightFirstOnItsOwn, 128, 17 },
        { "six voices: four and two", Item::int16Mono, { low12, { 62 }, { 64 }, { 65 }, { 67 }, { 69 } }, 128, 17 },
        { "eight one-shots", Item::int16Mono, eight, 128, 17, true },
        { "eight compressed voices", Item::compressedMono, eightTwoStage, 128, 2 },
        { "eight stereo 16-bit voices", Item::int16Stereo, eight, 128, 22 },
        { "eight stereo compressed voices with the silent-frame rule", Item::compressedStereo, eight, 128, 20 },
        { "eight stereo compressed one-shots", Item::compressedStereo, eightTwoStage, 128, 19, true },
        { "eight stereo float voices with mixed taps", Item::floatStereo, eightMixedTaps, 128, 23 },
        { "eight float voices", Item::floatMono, eightTwoStage, 128, 18 },
        { "eight high keys read several frames per frame", Item::int16Mono, eightHigh, 128, 17 },
        { "eight compressed high keys", Item::compressedMono, eightHigh, 128, 16 },
        { "eight compressed one-shots stop", Item::compressedMono, eight, 128, 16, true },
        { "eight stereo 16-bit one-shots", Item::int16Stereo, eightTwoStage, 100, 21, true },
        { "eight stereo compressed high keys", Item::compressedStereo, eightHigh, 77, 20 },
    };
    constexpr int frames = 24000;
    // Lives until the test returns, so its destructor runs after the last case, or right after an
    // ASSERT that fails.
    const LaneLoopBuilds builds;
    for (const bool wide : builds.wide)
        for (const GroupCase& c : cases)
        {
            // Set before the rigs are built, and valid for both sets: the one-by-one reference
            // comes from the same build of the loops as the group it is compared with.
            voice_detail::chooseWideLaneLoops (wide);
            SCOPED_TRACE (wide ? "wide lane loops" : "plain lane loops");
            const Bytes& sample = items.at (c.item);
            // Two sets are needed because rendering moves a voice on: its position, filters and
            // envelopes could not serve for a second run.
            std::vector<std::unique_ptr<VoiceRig>> oneByOne, group;
            for (std::size_t k = 0; k < c.voices.size(); ++k)
            {
                // The seed is k + 1 in both sets: equal within a pair, different from voice to
                // voice. In the row with four equal mono setups the seed is all that can tell the
                // voices apart.
                oneByOne.push_back (makeRig (sample, sampleFrames, c.voices[k], static_cast<int> (k) + 1, c.oneShot));
                group.push_back (makeRig (sample, sampleFrames, c.voices[k], static_cast<int> (k) + 1, c.oneShot));
                // ASSERT leaves the test here, before renderVoices would reach through a null rig.
                ASSERT_NE (oneByOne.back(), nullptr) << c.name;
                ASSERT_NE (group.back(), nullptr) << c.name;
            }
            // Guards the meaning of the row. If a setup began to choose another kind, the two
            // buses could still agree while the loops named by the case went untested.
            EXPECT_EQ (group[0]->voice.renderKind, c.kind) << c.name;
            const auto expected = renderVoices (oneByOne, false, frames, c.block);
            const auto actual = renderVoices (group, true, frames, c.block);

            // Two silent buses would compare as equal, so the reference has to be audible first.
            EXPECT_GT (peak (channel (expected, 0), 0, frames), 0.05f) << c.name; // the voices sound
            float largest = 0.0f;
            // Used for the failure text alone: a tiny value points to a different order of
            // arithmetic, a large one to a wrong sample or a missing voice.
            for (std::size_t i = 0; i < expected.size(); ++i)
                largest = std::max (largest, std::abs (expected[i] - actual[i]));
            // Compares bits, not values: 0.0 and -0.0 count as different here, although == would
            // call them equal.
            EXPECT_EQ (std::memcmp (expected.data(), actual.data(), expected.size() * sizeof (float)), 0)
                << c.name << ": differs by up to " << largest;
            // Equal output does not prove equal state: a voice that has ended or faded may carry a
            // difference that no longer reaches the bus. These checks show that either set could
            // go on rendering from the same place.
            for (std::size_t k = 0; k < c.voices.size(); ++k)
            {
                // With a random wave, this value matches when the voice has drawn the same numbers
                // at the same ticks.
                EXPECT_EQ (oneByOne[k]->voice.lfos.lfo.value, group[k]->voice.lfos.lfo.value)
                    << c.name << ", voice " << k;
                EXPECT_EQ (oneByOne[k]->voice.filter[0].high, group[k]->voice.filter[0].high)
                    << c.name << ", voice " << k;
                EXPECT_EQ (oneByOne[k]->voice.filter[0].low2, group[k]->voice.filter[0].low2)
                    << c.name << ", voice " << k;
                EXPECT_EQ (oneByOne[k]->voice.filter[1].low, group[k]->voice.filter[1].low) << c.name << ", voice " << k;
                // Compared exactly: even a rounding difference in how the lanes advance the
                // position would add up in longer notes.
                EXPECT_EQ (oneByOne[k]->voice.reader.position, group[k]->voice.reader.position)
                    << c.name << ", voice " << k;
                EXPECT_EQ (oneByOne[k]->voice.reader.shift[0], group[k]->voice.reader.shift[0])
                    << c.name << ", voice " << k;
                EXPECT_EQ (oneByOne[k]->voice.reader.shift[1], group[k]->voice.reader.shift[1])
                    << c.name << ", voice " << k;
                EXPECT_EQ (oneByOne[k]->voice.tone.rootPitch, group[k]->voice.tone.rootPitch)
                    << c.name << ", voice " << k;
            }
        }
}

// The sample kinds with a single-stage filter have no loops of their own for the second stage's low-pass
// output: no filter type that chooses such a kind reads it.
TEST (VoiceGroup, SingleStageSampleKindsNeverReadTheSecondStage)
{
    constexpr int frames = 9600;
    std::vector<float> left (frames), interleaved;
    for (int i = 0; i < frames; ++i)
    {
        // One signal for both channels is enough, since nothing is rendered here: the test looks
        // at what the start of the note has chosen.
        left[static_cast<std::size_t> (i)] = 0.5f * static_cast<float> (std::sin (0.0785 * i));
        interleaved.push_back (left[static_cast<std::size_t> (i)]);
        interleaved.push_back (left[static_cast<std::size_t> (i)]);
    }
    const Bytes items[] = {
        makeSampleInt16 (1, 48000, sineInt16 (frames, 0.0125, 0.5)),
        makeSampleInt16 (2, 48000, sineInt16 (frames, 0.0125, 0.5, 2)),
        encodeCompressed ({ left }, 12000, 0).bytes,
        encodeCompressed ({ left, left }, 12000, 0).bytes,
        makeSampleFloat (1, 48000, left),
        makeSampleFloat (2, 48000, interleaved),
    };
    // Serves twice: as the filter for the combinations to check, and as the list of kinds that
    // must have turned up by the end.
    const std::set<int> singleStage { voice_kind::compressedMonoLow, voice_kind::int16Stereo,
                                      voice_kind::compressedStereo, voice_kind::compressedStereoLean };
    std::set<int> seen;
    // Six items, nine filter types, two program types and forceMono on and off make 216 note
    // starts, each in a rig of its own. Program type 11 is among them because the lean kind
    // depends on it.
    for (const Bytes& item : items)
        for (int filterType = 0; filterType <= 8; ++filterType)
            for (const int programType : { 0, 11 })
                for (const bool forceMono : { false, true })
                {
                    VoiceSetup setup;
                    setup.filterType = filterType;
                    setup.programType = programType;
                    setup.forceMono = forceMono;
                    const auto rig = makeRig (item, frames, setup, 1, false);
                    ASSERT_NE (rig, nullptr);
                    const MorrowVoice& v = rig->voice;
                    // The other kinds are free to read the second stage, so they are passed over
                    // without a check.
                    if (! singleStage.contains (v.renderKind))
                        continue;
                    seen.insert (v.renderKind);
                    // Compares addresses: the output pointer says which filter field the voice's
                    // output is taken from, so it can be checked without rendering a frame.
                    EXPECT_NE (v.outputLeft, &v.filter[0].low2)
                        << "kind " << v.renderKind << ", filter type " << filterType;
                    EXPECT_NE (v.outputRight, &v.filter[1].low2)
                        << "kind " << v.renderKind << ", filter type " << filterType;
                }
    // Without this, a kind that no combination reaches would pass unchecked, as the expectations
    // above would not run for it.
    EXPECT_EQ (seen, singleStage);
}

// Random numbers come from one shared sequence. Voices that ran side by side in lanes would take
// theirs in another order than voices rendered one after the other, so the group has to know
// beforehand which of them draw.
TEST (VoiceGroup, RandomLfoShapesAndPendingRepitchesKeepAVoiceOnItsOwn)
{
    const Bytes sample = makeSampleInt16 (1, 48000, sineInt16 (4800, 0.0125, 0.5));
    // The default setup leaves the LFO wave and the re-pitch untouched, so it shows that a voice
    // does not count as drawing by default.
    auto plain = makeRig (sample, 4800, {}, 1, false);
    auto random = makeRig (sample, 4800, { 60, 2, 0, 8 }, 1, false);
    auto repitch = makeRig (sample, 4800, { 60, 2, 0, -1, 10 }, 1, false);
    ASSERT_NE (plain, nullptr);
    ASSERT_NE (random, nullptr);
    ASSERT_NE (repitch, nullptr);
    EXPECT_FALSE (plain->voice.drawsRandomWhileRendering());
    // Checks the premise first: wave setting 8 must really have selected one of the random shapes,
    // which are numbered from randomSteps upwards.
    EXPECT_GE (random->voice.lfos.lfo.shape, MorrowLfo::randomSteps);
    EXPECT_TRUE (random->voice.drawsRandomWhileRendering());
    // This voice has the same LFO as the plain one, so the pending re-pitch alone makes the answer
    // true.
    EXPECT_TRUE (repitch->voice.drawsRandomWhileRendering());
}
