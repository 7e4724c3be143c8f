// Cost of a voice per output sample, by render kind: one voice on its own, and the sample kinds also as
// a group of four voices rendered together (as the engine renders its voices).
//   build/bench/vantor_voice_bench [--benchmark_filter=...]
// The items/s figure counts voice-samples (one voice, one output frame).

#include "content/writer/ArchiveWriter.h"
#include "content/writer/BankWriter.h"
#include "content/writer/ItemPayloads.h"
#include "engine/ContentItemKey.h"
#include "engine/PartDispatchId.h"
#include "engine/PartParameterId.h"
#include "engine/MorrowContent.h"
#include "engine/parts/MorrowElement.h"
#include "engine/parts/MorrowSharedState.h"
#include "engine/voices/MorrowVoice.h"
#include "engine/voices/VoiceInternals.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using P = PartParameterId;
using D = PartDispatchId;

namespace
{
// Length of the test sample in frames; `block` is the number of frames asked for in one render
// call.
constexpr int frames = 20000;
constexpr int block = 256;

// A content manager that hands the voice one zone and one sample item.
class BenchContent final : public MorrowContent
{
public:
    // Ignores its arguments, so whatever key or bank the voice asks for, it gets the fixture's
    // zone and item instead of the loaded archive's. The item stays owned by this object.
    const ZoneRecord* findZone (int, int, int, int, const ContentBlock*) const override { return &zone; }
    ContentBlock* getSampleData (int, int, int) const override { return item.get(); }

    ZoneRecord zone {};
    std::unique_ptr<ContentBlock> item;
};

// Stands in for the engine when a voice looks up its modulation cells.
class Link final : public VoiceEngineLink
{
public:
    const float* sourceCell (int id, MorrowVoice& v) override
    {
        // The voice's own cell wins. An id it does not have falls back to one shared value that
        // stays 0, so engine-wide sources add no movement to the measurement.
        const float* cell = v.voiceSourceCell (id);
        return cell != nullptr ? cell : &engineValue;
    }
    float* destinationCell (int id, MorrowVoice& v) override { return v.destinationCell (id); }
    bool otherWeightedKeyHeld (const MorrowElement&, int) const override { return false; }
    float engineValue = 0.0f;
};

// The sample formats makeItem can build; together with the filter type they steer which render
// kind the voice picks.
enum class Item
{
    int16Mono,
    int16Stereo,
    compressedMono,
    compressedStereo,
    floatStereo
};

// Builds the bytes of one sample item of `frames` frames. The integer and float formats go through
// the writer's functions, while the compressed one is put together by hand below.
Bytes makeItem (Item kind)
{
    const bool stereo = kind == Item::int16Stereo || kind == Item::compressedStereo || kind == Item::floatStereo;
    const int channels = stereo ? 2 : 1;
    if (kind == Item::int16Mono || kind == Item::int16Stereo)
    {
        std::vector<std::int16_t> words;
        // A sine with a period of about 511 values. The peak of 12000 stays well inside the 16-bit
        // range.
        for (int k = 0; k < frames * channels; ++k)
            words.push_back (static_cast<std::int16_t> (12000.0 * std::sin (0.0123 * k)));
        return makeSampleInt16 (channels, 44100, words);
    }
    if (kind == Item::floatStereo)
    {
        std::vector<float> values;
        for (int k = 0; k < frames * channels; ++k)
            values.push_back (static_cast<float> (0.4 * std::sin (0.0123 * k)));
        return makeSampleFloat (channels, 44100, values);
    }
    // Compressed: rate = B + 2A with A + B frames; small steps of alternating sign that raise the decoder's
    // shift (a quarter of them), lower it (half) or keep it, in a scattered order, as real items do.
    const std::int32_t rate = 30000;
    Bytes out = { 64, 64, 64, 64 };
    // Solves the two equations above: A = rate - frames = 10000 and B = 2 * frames - rate = 10000.
    // Check: A + B = 20000 frames and B + 2A = 30000. A change of `frames` must keep both numbers
    // from going negative.
    putI32 (out, rate - frames);
    putI32 (out, 2 * frames - rate);
    out.push_back (static_cast<std::uint8_t> (channels));
    out.push_back (0);
    out.push_back (8);
    out.push_back (8);
    for (int i = 0; i < 64 * channels; ++i)
        putI32 (out, (8 << 24) | 0x200000);
    for (int k = 0; k < frames * channels; ++k)
    {
        // The sign flips after every two values: k = 0 and 1 give +1, k = 2 and 3 give -1.
        const int sign = (k / 2) % 2 == 0 ? 1 : -1;
        // The product wraps at 32 bits and its top two bits give a choice from 0 to 3, scattered
        // but the same in every run. k = 0, 1, 2, 3 give the choices 0, 2, 0, 3.
        const auto choice = (static_cast<std::uint32_t> (k) * 2654435761u) >> 30;
        // Choices 1 and 2 share the last branch, which makes that the half. With the signs above,
        // k = 0, 1, 2, 3 become the bytes 202, 84, 182 and 24; every possible result fits in a
        // byte.
        const int byte = choice == 0 ? 192 + 10 * sign : choice == 3 ? 64 + 40 * sign : 64 + 20 * sign;
        out.push_back (static_cast<std::uint8_t> (byte));
    }
    return out;
}

// What distinguishes one sample benchmark from another. The registrations at the end of the file
// pair each combination with the render kind it must lead to.
struct Setup
{
    Item item;
    int filterType; // the part's "Mode"
    bool processing; // clipper and both EQ bands on
    int programType = 0; // 11: the lean compressed stereo kind
};

// A complete sounding voice on a sample, with all it depends on. The context, the LFO table and
// the part hold addresses of members, so a fixture must stay where it was constructed and not be
// copied or moved.
class VoiceFixture
{
public:
    // Writes a tiny archive, loads it, sets the part's parameters and runs the loading steps. Only
    // then does it fill in the zone and item that BenchContent hands out, and start the voice on
    // them.
    explicit VoiceFixture (const Setup& setup, int key = 67) : part (&content, nullptr, &shared, 1)
    {
        // The part needs a loaded zone set of its own; the zone and sample come from BenchContent.
        BankWriter bank (contentKindSample);
        // Eight silent frames are enough, because this sample only gives the part something to
        // load and is not what the voice plays.
        const int s = bank.addSample (makeSampleInt16 (1, 44100, std::vector<std::int16_t> (8, 0)));
        ZoneListEntry zone;
        zone.sampleIndex = s;
        zone.endFrame = 8;
        bank.addItem ("Bench", "", makeZoneList ({ zone }));
        ArchiveWriter archive;
        archive.addEntry (BankWriter::entryName ("Banks", 1, "Bench"), bank.build());
        // The process id keeps two benchmark programs running at the same time from writing the
        // same file. Fixtures within one process can share the name, as each removes its file
        // before its constructor ends.
        const auto path = std::filesystem::temp_directory_path()
                          / ("vantor-voice-bench-" + std::to_string (::getpid()) + ".big");
        archive.writeTo (path.string());
        content.loadArchive (path.string(), false);

        part.setSampleRate (44100.0f);
        part.setParameter (toInt (P::mute), 0.0f);
        // Choices are set as (index + 0.5) / span, which aims at the middle of a step so that
        // rounding cannot tip it into a neighbour. Here 2.5 / 15.9 stands for index 2; the bank
        // below uses 1.5 for the bank written as number 1, and the wave 0.5 for its first item.
        part.setParameter (toInt (P::elementType), 2.5f / 15.9f);
        part.setParameter (storedIdOf (D::sampleBank), 1.5f / 128.9f);
        part.setParameter (storedIdOf (D::sampleWave), 0.5f / 128.9f);
        part.setParameter (toInt (P::filterMode), (static_cast<float> (setup.filterType) + 0.5f) / 15.9f);
        part.setParameter (toInt (P::cutoff), 0.6f);
        part.setParameter (toInt (P::outputLevel), 0.7f);
        if (setup.processing)
            for (P id : { P::clipOn, P::eq1On, P::eq2On })
                part.setParameter (toInt (id), 1.0f);
        // Loading advances in steps, so it is driven by hand here. The file is removed only after
        // the last pass, because a step may still need to read it.
        for (int pass = 0; pass < 8; ++pass)
        {
            bool more = false;
            int loaded = 0, pending = 0;
            content.loadStep (more, loaded, pending);
        }
        std::filesystem::remove (path);

        content.item = ContentBlock::make (0);
        const Bytes bytes = makeItem (setup.item);
        // The block is made at the exact size of the item before the bytes are copied into it.
        content.item = ContentBlock::make (bytes.size());
        std::memcpy (content.item->data(), bytes.data(), bytes.size());
        content.zone.flags = 60;
        content.zone.sampleIndex = 1;
        // The end and the loop length are both the full 20000 frames, so the loop spans the whole
        // sample. One trip through it takes about 78 blocks at one source frame per output frame,
        // far fewer than a timed run may render.
        content.zone.endFrame = frames;
        content.zone.loopLength = frames; // loops for ever
        content.zone.levelFactor = 1.0f; // the voices sound: the kinds with the silent-frame rule skip silent frames

        // An LFO table of zeros keeps the pitch still. The table below points into this vector's
        // storage, so the vector must not be resized afterwards.
        lfo.assign (1024, 0.0f);
        table.values = lfo.data();
        table.size = static_cast<int> (lfo.size());
        context.link = &link;
        context.shared = &shared;
        context.firstPart = &part;
        // The base and the total offset share one variable that stays 0, so the key alone sets the
        // pitch.
        context.basePitchOffset = &pitchOffset;
        context.totalPitchOffset = &pitchOffset;
        context.globalLfo = &table;
        context.programType = setup.programType;

        // The voice is claimed for the part before it is started on it.
        voice.claim (part, 100, 1, 1);
        VoiceStartRequest request;
        request.key = key;
        request.midiVelocity = 100;
        request.velocity = 0.55f;
        // A constructor cannot return the outcome, so it is kept for the render functions to check
        // before they time anything.
        started = voice.start (part, context, request);
    }

    // The part is constructed with the addresses of the content and the shared state, so these two
    // must stay declared before it: members are built in this order and destroyed in reverse.
    BenchContent content;
    MorrowSharedState shared;
    MorrowElement part;
    Link link;
    MorrowVoice voice;
    VoiceStartContext context;
    VoiceLfoTable table;
    std::vector<float> lfo;
    float pitchOffset = 0.0f;
    bool started = false;
};

// A synthesising part (FM, Wavetable, Drawbar, Analog) on writer-made tables.
struct SynthSetup
{
    // One of MorrowElement's kind constants; it decides which of the parameter blocks in
    // SynthFixture apply.
    int partKind;
    int oscillatorChoice; // the wavetable part's "Num Osc" choice; the analog part's variant (bit 0 the
        // ladder, bit 1 a second oscillator)
};

// The counterpart of VoiceFixture for parts that compute their sound. It uses the real content
// manager, so the tables come from the archive itself and nothing is swapped in after loading. It
// holds addresses of its own members too and must stay in place.
class SynthFixture
{
public:
    // Both table banks are written whatever the part kind, so one constructor serves all four
    // kinds, and only the parameters differ.
    explicit SynthFixture (const SynthSetup& setup) : part (&content, nullptr, &shared, 1)
    {
        std::vector<std::vector<float>> waves;
        for (int w = 0; w < 128; ++w)
        {
            std::vector<float> wave (2048);
            // 0.00306796 is 2 pi / 2048, so each wave holds exactly one period and joins up at its
            // ends. The second term is the third harmonic, and the sum stays within 0.8.
            for (int i = 0; i < 2048; ++i)
                wave[static_cast<std::size_t> (i)] = static_cast<float> (0.6 * std::sin (0.00306796 * i)
                                                                         + 0.2 * std::sin (0.00920388 * i));
            waves.push_back (wave);
        }
        BankWriter tables (contentKindWavetable);
        tables.addItem ("Bench", "", makeWavetable (waves));
        std::vector<std::vector<std::int16_t>> wheels;
        for (int k = 0; k < 12; ++k)
        {
            std::vector<std::int16_t> wave (8 * 4096);
            // Eight sines are interleaved: i / 8 is the position and i % 8 the column, each column
            // running at twice the frequency of the one before. For i = 19 the position is 2 and
            // the column 3, so the sine is taken at 0.0015 * 16.
            for (std::size_t i = 0; i < wave.size(); ++i)
                wave[i] = static_cast<std::int16_t> (9000.0
                                                     * std::sin (0.0015 * static_cast<double> ((i / 8) << (i % 8))));
            wheels.push_back (wave);
        }
        BankWriter organs (contentKindDrawbar);
        organs.addItem ("Bench", "", makeToneWheelTable (0.0f, wheels));
        ArchiveWriter archive;
        archive.addEntry (BankWriter::entryName ("Banks", 2, "Tables"), tables.build());
        archive.addEntry (BankWriter::entryName ("Banks", 3, "Organs"), organs.build());
        const auto path = std::filesystem::temp_directory_path()
                          / ("vantor-synth-bench-" + std::to_string (::getpid()) + ".big");
        archive.writeTo (path.string());
        content.loadArchive (path.string(), false);

        part.setSampleRate (44100.0f);
        part.setParameter (toInt (P::mute), 0.0f);
        part.setParameter (toInt (P::elementType), (static_cast<float> (setup.partKind) + 0.5f) / 15.9f);
        // The steps match the numbers the banks were written under above: 3 for the organs and 2
        // for the wavetables.
        part.setParameter (18, (setup.partKind == MorrowElement::drawbarKind ? 3.5f : 2.5f) / 128.9f);
        part.setParameter (19, 0.5f / 128.9f);
        if (setup.partKind == MorrowElement::wavetableKind)
        {
            // The choice is again set to mid-step: 2 becomes 2.5 / 5.9, about 0.42.
            part.setParameter (30, (static_cast<float> (setup.oscillatorChoice) + 0.5f) / 5.9f);
            part.setParameter (32, 0.5f); // "Detune"
            part.setParameter (31, 0.5f); // "Spread"
        }
        if (setup.partKind == MorrowElement::drawbarKind)
        {
            for (int id = 25; id <= 33; ++id)
                part.setParameter (id, 0.6f); // every drawbar at level 5
            part.setParameter (21, 1.0f); // "Percussion"
        }
        if (setup.partKind == MorrowElement::analogKind)
        {
            // Bit 0 of the variant sets the filter switch and bit 1 the level of the second
            // oscillator further down, so the values 0 to 3 cover all four combinations.
            const bool ladder = (setup.oscillatorChoice & 1) != 0;
            part.setParameter (17, ladder ? 1.0f : 0.0f); // "Filter"
            // Id 19 was already written above for the table kinds. This block has to come later,
            // or the analog part would lose its wave setting.
            part.setParameter (19, 0.5f / 7.9f); // "Wave" "Saw Sync"
            part.setParameter (toInt (P::wave), 0.4f); // synced
            part.setParameter (21, 0.8f); // "Osc1 Mix"
            part.setParameter (28, 1.5f / 7.9f); // "Osc3 Wave" "Square"
            part.setParameter (29, 0.5f); // "Osc3 Mix"
            part.setParameter (30, 0.5f); // "Sub Osc"
            part.setParameter (31, 0.1f); // "Noise"
            // A level of zero stands for no second oscillator; the registrations expect a
            // different render kind for each case.
            part.setParameter (33, (setup.oscillatorChoice & 2) != 0 ? 0.5f : 0.0f); // "Osc2 Mix"
            part.setParameter (27, 2.5f / 7.9f); // "Osc2 Wave" "Sqr PWM"
            part.setParameter (toInt (P::resonance), 0.5f);
        }
        if (setup.partKind == MorrowElement::fmKind)
        {
            // Both modulators get a depth above zero so that they take part in the sound being
            // timed.
            part.setParameter (20, 0.3f); // modulator 1 "Depth"
            part.setParameter (28, 0.3f); // modulator 2 "Depth"
        }
        part.setParameter (toInt (P::filterMode), 2.5f / 15.9f);
        part.setParameter (toInt (P::cutoff), 0.6f);
        part.setParameter (toInt (P::outputLevel), 0.7f);
        // The parameters are set before these passes, and the archive is removed only after them,
        // as in VoiceFixture.
        for (int pass = 0; pass < 8; ++pass)
        {
            bool more = false;
            int loaded = 0, pending = 0;
            content.loadStep (more, loaded, pending);
        }
        std::filesystem::remove (path);

        lfo.assign (1024, 0.0f);
        table.values = lfo.data();
        table.size = static_cast<int> (lfo.size());
        context.link = &link;
        context.shared = &shared;
        context.firstPart = &part;
        context.basePitchOffset = &pitchOffset;
        context.totalPitchOffset = &pitchOffset;
        context.globalLfo = &table;

        voice.claim (part, 100, 1, 1);
        VoiceStartRequest request;
        request.key = 67;
        request.midiVelocity = 100;
        request.velocity = 0.55f;
        started = voice.start (part, context, request);
    }

    // As in VoiceFixture, the content and the shared state must be declared before the part that
    // is given their addresses.
    MorrowContent content;
    MorrowSharedState shared;
    MorrowElement part;
    Link link;
    MorrowVoice voice;
    VoiceStartContext context;
    VoiceLfoTable table;
    std::vector<float> lfo;
    float pitchOffset = 0.0f;
    bool started = false;
};

// Works with either fixture, as both offer `started` and `voice`. The fixture is built before the
// timed loop, so loading and starting do not count.
template <typename Fixture, typename SetupType>
void renderWith (benchmark::State& state, SetupType setup, int expectedKind)
{
    Fixture f (setup);
    // Without this check, a voice that picked another kind would have its cost reported under the
    // wrong name.
    if (! f.started || f.voice.renderKind != expectedKind)
    {
        state.SkipWithError ("the voice did not start with the expected render kind");
        return;
    }
    // Room for two channels of one block.
    std::vector<float> bus (2 * block, 0.0f);
    for (auto _ : state)
    {
        f.voice.render (bus.data(), block);
        // The pointer is made to escape and memory is marked as touched, so the compiler has to
        // carry out the writes to the bus in each pass.
        benchmark::DoNotOptimize (bus.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * block);
}

// A plain function name for BENCHMARK_CAPTURE, which builds the benchmark's name from it, as in
// renderVoice/kind17_int16_mono.
void renderVoice (benchmark::State& state, Setup setup, int expectedKind)
{
    renderWith<VoiceFixture> (state, setup, expectedKind);
}

void renderSynth (benchmark::State& state, SynthSetup setup, int expectedKind)
{
    renderWith<SynthFixture> (state, setup, expectedKind);
}

// Four voices of one kind on different keys, rendered as one group.
// `build`: the lane loops' build the group runs (the one chosen at load, or the plain one).
enum class LaneBuild
{
    chosen,
    plain
};

// `count` voices of one kind on different keys, rendered as one group.
void renderGroupOf (benchmark::State& state, int count, Setup setup, int expectedKind, LaneBuild build)
{
    // Held by pointer because a growing vector would otherwise move the fixtures and break the
    // addresses inside them.
    std::vector<std::unique_ptr<VoiceFixture>> fixtures;
    // `count` must not exceed maxGroup.
    MorrowVoice* voices[MorrowVoice::maxGroup] = {};
    for (int k = 0; k < count; ++k)
    {
        // Spreads the keys over less than 20 semitones so the lanes read the sample at different
        // speeds. Four voices get 60, 65, 70 and 75; eight get 60, 62, 65, 67, 70, 72, 75 and 77.
        fixtures.push_back (std::make_unique<VoiceFixture> (setup, 60 + (20 * k) / count));
        voices[k] = &fixtures.back()->voice;
        // Every voice has to have the expected kind, since the group is rendered as one. Leaving
        // here is fine for the build choice, which has not been touched yet.
        if (! fixtures.back()->started || voices[k]->renderKind != expectedKind)
        {
            state.SkipWithError ("the voices did not start with the expected render kind");
            return;
        }
    }
    std::vector<float> bus (2 * block, 0.0f);
    // This choice belongs to the whole program rather than to a voice, so it is put back after the
    // loop; otherwise the benchmarks that follow would run the plain build.
    voice_detail::chooseWideLaneLoops (build == LaneBuild::chosen);
    for (auto _ : state)
    {
        MorrowVoice::renderGroup (voices, count, bus.data(), block, block);
        benchmark::DoNotOptimize (bus.data());
        benchmark::ClobberMemory();
    }
    voice_detail::chooseWideLaneLoops (true);
    // Counts each voice's frames separately, so the figure compares directly with that of a single
    // voice.
    state.SetItemsProcessed (state.iterations() * block * count);
}

void renderGroupOfFour (benchmark::State& state, Setup setup, int expectedKind, LaneBuild build = LaneBuild::chosen)
{
    renderGroupOf (state, 4, setup, expectedKind, build);
}

// Eight voices: one loop of eight lanes in the wide build, two of four in the plain one.
void renderGroupOfEight (benchmark::State& state, Setup setup, int expectedKind, LaneBuild build = LaneBuild::chosen)
{
    renderGroupOf (state, 8, setup, expectedKind, build);
}
} // namespace

// The last argument is the render kind the setup must lead to. The label only names the benchmark
// and is not checked against it.
BENCHMARK_CAPTURE (renderVoice, kind17_int16_mono, Setup { Item::int16Mono, 2, false }, 17);
BENCHMARK_CAPTURE (renderVoice, kind22_int16_stereo, Setup { Item::int16Stereo, 2, false }, 22);
// Differs from the line before only in the filter type, 1 instead of 2, which is enough to change
// the kind.
BENCHMARK_CAPTURE (renderVoice, kind21_int16_stereo_4pole, Setup { Item::int16Stereo, 1, false }, 21);
BENCHMARK_CAPTURE (renderVoice, kind22_int16_stereo_clip_eq, Setup { Item::int16Stereo, 2, true }, 22);
BENCHMARK_CAPTURE (renderVoice, kind23_float_stereo, Setup { Item::floatStereo, 2, false }, 23);
BENCHMARK_CAPTURE (renderVoice, kind2_compressed_mono, Setup { Item::compressedMono, 0, false }, 2);
BENCHMARK_CAPTURE (renderVoice, kind16_compressed_mono_low, Setup { Item::compressedMono, 2, false }, 16);
BENCHMARK_CAPTURE (renderVoice, kind19_compressed_stereo_4pole, Setup { Item::compressedStereo, 1, false }, 19);
BENCHMARK_CAPTURE (renderVoice, kind20_compressed_stereo, Setup { Item::compressedStereo, 2, false }, 20);
// The same item and filter as kind 20; program type 11 alone makes the difference.
BENCHMARK_CAPTURE (renderVoice, kind24_compressed_stereo_lean, Setup { Item::compressedStereo, 2, false, 11 }, 24);
BENCHMARK_CAPTURE (renderGroupOfFour, kind17_int16_mono, Setup { Item::int16Mono, 2, false }, 17);
BENCHMARK_CAPTURE (renderGroupOfFour, kind22_int16_stereo, Setup { Item::int16Stereo, 2, false }, 22);
BENCHMARK_CAPTURE (renderGroupOfFour, kind21_int16_stereo_4pole, Setup { Item::int16Stereo, 1, false }, 21);
BENCHMARK_CAPTURE (renderGroupOfFour, kind23_float_stereo, Setup { Item::floatStereo, 2, false }, 23);
BENCHMARK_CAPTURE (renderGroupOfFour, kind2_compressed_mono, Setup { Item::compressedMono, 1, false }, 2);
BENCHMARK_CAPTURE (renderGroupOfFour, kind16_compressed_mono_low, Setup { Item::compressedMono, 2, false }, 16);
BENCHMARK_CAPTURE (renderGroupOfFour, kind19_compressed_stereo_4pole, Setup { Item::compressedStereo, 1, false }, 19);
BENCHMARK_CAPTURE (renderGroupOfFour, kind20_compressed_stereo, Setup { Item::compressedStereo, 2, false }, 20);
BENCHMARK_CAPTURE (renderGroupOfFour, kind24_compressed_stereo_lean, Setup { Item::compressedStereo, 2, false, 11 }, 24);
// Paired with the chosen-build run of the same setup above, to show what the wide lane loops gain.
BENCHMARK_CAPTURE (renderGroupOfFour, kind17_int16_mono_plain_build, Setup { Item::int16Mono, 2, false }, 17,
                   LaneBuild::plain);
BENCHMARK_CAPTURE (renderGroupOfFour, kind19_compressed_stereo_4pole_plain_build,
                   Setup { Item::compressedStereo, 1, false }, 19, LaneBuild::plain);
BENCHMARK_CAPTURE (renderGroupOfEight, kind17_int16_mono, Setup { Item::int16Mono, 2, false }, 17);
BENCHMARK_CAPTURE (renderGroupOfEight, kind22_int16_stereo, Setup { Item::int16Stereo, 2, false }, 22);
BENCHMARK_CAPTURE (renderGroupOfEight, kind19_compressed_stereo_4pole, Setup { Item::compressedStereo, 1, false }, 19);
BENCHMARK_CAPTURE (renderGroupOfEight, kind17_int16_mono_plain_build, Setup { Item::int16Mono, 2, false }, 17,
                   LaneBuild::plain);
BENCHMARK_CAPTURE (renderSynth, kind1_drawbar, SynthSetup { MorrowElement::drawbarKind, 0 }, 1);
BENCHMARK_CAPTURE (renderSynth, kind4_phase_modulation, SynthSetup { MorrowElement::fmKind, 0 }, 4);
BENCHMARK_CAPTURE (renderSynth, kind32_wavetable_single, SynthSetup { MorrowElement::wavetableKind, 0 }, 32);
// Three and nine oscillators share kind 33 and differ only in the choice, 2 or 5; the single
// oscillator has a kind of its own.
BENCHMARK_CAPTURE (renderSynth, kind33_wavetable_three, SynthSetup { MorrowElement::wavetableKind, 2 }, 33);
BENCHMARK_CAPTURE (renderSynth, kind33_wavetable_nine, SynthSetup { MorrowElement::wavetableKind, 5 }, 33);
BENCHMARK_CAPTURE (renderSynth, kind5_analog, SynthSetup { MorrowElement::analogKind, 0 }, 5);
// The analog variants with a ladder, a second oscillator or both have negative kinds, from -2 to
// -4.
BENCHMARK_CAPTURE (renderSynth, kind_minus2_analog_ladder, SynthSetup { MorrowElement::analogKind, 1 }, -2);
BENCHMARK_CAPTURE (renderSynth, kind_minus3_analog_dual, SynthSetup { MorrowElement::analogKind, 2 }, -3);
BENCHMARK_CAPTURE (renderSynth, kind_minus4_analog_dual_ladder, SynthSetup { MorrowElement::analogKind, 3 }, -4);
