// Switches while the instrument plays, through the built plug-in in both formats and in the modes hosts render in:
// at the pace of real time, offline, as fast as they can without saying so, and at 14 times real time without
// saying whether they render offline (a VST2 host answering the process-level query with 0). A switch arrives as
// a host sends it: the "Ensemble" row set between blocks on the audio thread (VST3: with the next process call's
// parameter changes), a program chosen by the host (VST3: the program-change parameter, which JUCE's hosting
// hands over with the next process call's parameter changes; VST2: effSetProgram between blocks on the audio
// thread), the same VST3 choice reaching the edit controller on the host's message thread just as the audio thread
// starts the block that carries it (JUCE's hosting tells the controller from a timer there), a MIDI program change in the block's events, the "Split/Dual" row, a section switched on, or the
// Tinctor switched off while its vinyl stage and flutter draw their noise.
//
// Where the new sound starts: the render leaves the render without the switch in the block of the request, and
// not before. What it sounds like: after the switch the sound is that of the new setting (its octave-band
// spectrum is near a render that had the new setting from the start, and away from the old one), whether the
// chord was held across the switch or struck after it. Bounces: two offline renders of the same switch are bit
// for bit the same, and a render at 14 times real time that does not say it is offline equals them. Held keys:
// not a sample pair of digital silence, no 1 ms dip deeper than 6 dB below the quieter of the steady sounds
// around the switch, and no sample step beyond the steady sound's.

#include "tests/host/HostModes.h"
#include "tests/support/AudioMeasures.h"
#include "tests/support/MessagePump.h"
#include "dsp/common/Fft.h"

#include <array>
#include <atomic>
#include <chrono>
#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// The names of this file keep to a namespace of their own: the suite's unity build joins it with other tables.
namespace vantor::test::switches_while_playing
{
namespace
{
constexpr double rate = 48000.0;
constexpr int block = 256;
constexpr int requestBlock = 94; // about 0.5 s in: the held chord stands at its level
constexpr int request = requestBlock * block;
constexpr int total = (int) (1.5 * rate);
constexpr int strikeOffset = 32; // a chord struck after the switch: within the block of the request

constexpr int ensembleRow = 0;
constexpr int violinRow = 5; // a section of the upper keys
constexpr int splitDualRow = 25;
constexpr int tinctorRow = 42, vinylDistRow = 45, vinylNoiseRow = 46, flutterRow = 47;

// The program held before the switch and the one switched to: they differ in model and sections (a chord held
// across this change fell silent), and neither draws random noise or flutter.
constexpr int programFrom = 2, programTo = 0;

const std::array chordKeys { 36, 43, 48, 55, 64, 72 };

enum class Way
{
    ensembleRow,
    programByHost,
    programByHostBothThreads, // VST3 only
    midiProgramChange,
    splitDual,
    sectionOn,
    tinctorOff
};

enum class Keys
{
    heldChord, // held from the start, across the switch, to the end
    struckAfter // no key down at the switch; the chord is struck just after it, in the same block
};

struct SwitchCase
{
    BuiltFormat format;
    HostMode mode;
    Way way;
    Keys keys;
};

std::string wayName (Way way, BuiltFormat format)
{
    switch (way)
    {
        case Way::ensembleRow: return "EnsembleRow";
        case Way::programByHost: return format == BuiltFormat::vst3 ? "ProgramParameter" : "EffSetProgram";
        case Way::programByHostBothThreads: return "ProgramParameterOnBothThreads";
        case Way::midiProgramChange: return "MidiProgramChange";
        case Way::splitDual: return "SplitDual";
        case Way::sectionOn: return "SectionOn";
        case Way::tinctorOff: return "TinctorOff";
    }
    return "Unknown";
}

std::string switchCaseName (const ::testing::TestParamInfo<SwitchCase>& info)
{
    const auto& c = info.param;
    return std::string (c.format == BuiltFormat::vst3 ? "VST3_" : "VST2_") + hostModeName (c.mode) + "_"
           + wayName (c.way, c.format) + (c.keys == Keys::heldChord ? "_HeldChord" : "_StruckAfter");
}

bool choosesProgram (Way way)
{
    return way == Way::programByHost || way == Way::programByHostBothThreads || way == Way::midiProgramChange;
}

// The setting before the switch, made before the host prepares the instance.
void setUpBefore (host::HostedPlugin& p, Way way)
{
    if (choosesProgram (way))
        p.selectProgram (programFrom);
    else if (way == Way::sectionOn)
        p.setParameterValue (violinRow, 0.0f);
    else if (way == Way::tinctorOff)
        for (const auto& [row, value] : { std::pair (tinctorRow, 1.0f), std::pair (vinylDistRow, 0.35f),
                                          std::pair (vinylNoiseRow, 0.3f), std::pair (flutterRow, 0.8f) })
            p.setParameterValue (row, value);
}

// The switch as the host makes it between blocks (a MIDI program change travels with the block's events instead).
void applySwitch (host::HostedPlugin& p, Way way)
{
    switch (way)
    {
        case Way::ensembleRow: p.setParameterValue (ensembleRow, 0.0f); break;
        case Way::programByHost:
        case Way::programByHostBothThreads:
        case Way::midiProgramChange: p.selectProgram (programTo); break;
        case Way::splitDual: p.setParameterValue (splitDualRow, 1.0f); break;
        case Way::sectionOn: p.setParameterValue (violinRow, 1.0f); break;
        case Way::tinctorOff: p.setParameterValue (tinctorRow, 0.0f); break;
    }
}

enum class Variant
{
    switched, // the switch at the block of the request
    unswitched, // the same music without it
    newFromStart // the new setting made before prepare
};

std::vector<TimedEvent> musicOf (Way way, Keys keys, Variant variant)
{
    std::vector<TimedEvent> events;
    if (variant == Variant::switched && way == Way::midiProgramChange)
        events.push_back ({ request, juce::MidiMessage::programChange (1, programTo) });
    const int strike = keys == Keys::heldChord ? 0 : request + strikeOffset;
    for (const int key : chordKeys)
        events.push_back ({ strike, noteOn (key, 100) });
    return events;
}

// A host's call on its message thread that starts just before the audio thread goes on to its next block, as a host's
// user interface or a timer there meets the audio: `startDuringBlock` (audio thread) posts the call, waits until the
// message thread has begun it, and leaves it 0.2 ms before returning to the block; `waitUntilDone` (message thread,
// after the render) lets the call finish before the instance goes.
class MessageThreadCall
{
public:
    void startDuringBlock (std::function<void()> call)
    {
        juce::MessageManager::callAsync (
            [state = state, call = std::move (call)]
            {
                state->store (1);
                call();
                state->store (2);
            });
        while (state->load() == 0)
            std::this_thread::yield();
        std::this_thread::sleep_for (std::chrono::microseconds (200));
    }

    void waitUntilDone() const
    {
        pumpMessagesUntil ([this] { return state->load() != 1; }, 10000);
    }

private:
    // 0: not begun; 1: under way; 2: done.
    std::shared_ptr<std::atomic<int>> state = std::make_shared<std::atomic<int>> (0);
};

StereoRender renderVariant (BuiltFormat format, HostMode mode, Way way, Keys keys, Variant variant)
{
    auto p = loadBuiltPlugin (format);
    if (p == nullptr)
        return {};
    setUpBefore (*p, way);
    if (variant == Variant::newFromStart)
        applySwitch (*p, way);
    prepareAsHost (*p, mode, format, rate, block);
    const bool switchesBetweenBlocks = variant == Variant::switched && way != Way::midiProgramChange;
    MessageThreadCall controllerHears;
    auto out = renderOnAudioThread (
        *p, mode, format, rate, total, fixedBlocks (block), musicOf (way, keys, variant),
        [&] (int start, int)
        {
            if (! switchesBetweenBlocks || start != request)
                return;
            applySwitch (*p, way);
            // The controller hears of it on the message thread as the block starts.
            if (way == Way::programByHostBothThreads)
                controllerHears.startDuringBlock (
                    [&plugin = *p]
                    { plugin.selectProgramAsHost (programTo, host::HostedPlugin::ChoiceThread::hostOwnThread); });
        });
    controllerHears.waitUntilDone();
    p->release();
    return out;
}

// Offline renders are the same in every run (the table checks it): the cases share them.
const StereoRender& offlineRender (BuiltFormat format, Way way, Keys keys, Variant variant)
{
    static std::map<std::tuple<BuiltFormat, Way, Keys, Variant>, StereoRender> cache;
    const auto key = std::tuple (format, way, keys, variant);
    auto found = cache.find (key);
    if (found == cache.end())
        found = cache.emplace (key, renderVariant (format, HostMode::offline, way, keys, variant)).first;
    return found->second;
}

// The octave-band spectrum of the two channels' mean from `from` to the end.
std::vector<double> spectrumFrom (const StereoRender& r, int from)
{
    std::vector<float> mid ((size_t) (r.size() - from));
    for (size_t i = 0; i < mid.size(); ++i)
        mid[i] = 0.5f * (r.left[(size_t) from + i] + r.right[(size_t) from + i]);
    return octaveBandLevels (mid.data(), (int) mid.size(), rate);
}

// How far apart two spectra are: the mean difference in dB over the bands where either sounds.
double spectralDistance (const std::vector<double>& a, const std::vector<double>& b)
{
    double sum = 0.0;
    int bands = 0;
    for (size_t i = 0; i < std::min (a.size(), b.size()); ++i)
        if (std::max (a[i], b[i]) > -90.0)
        {
            sum += std::abs (a[i] - std::max (b[i], -120.0));
            ++bands;
        }
    return bands > 0 ? sum / bands : 0.0;
}

double stereoRms (const StereoRender& r, int from, int count)
{
    const double left = rmsOf (r.left.data() + from, count), right = rmsOf (r.right.data() + from, count);
    return std::sqrt (0.5 * (left * left + right * right));
}

// The quietest 1 ms of a stretch (windows stepped by a quarter millisecond): a chord's own level moves that much
// within its waves' beats.
double quietestMillisecond (const StereoRender& r, int from, int to)
{
    const int window = (int) (0.001 * rate), hop = window / 4;
    double quietest = 1.0e30;
    for (int i = from; i + window <= to; i += hop)
        quietest = std::min (quietest, stereoRms (r, i, window));
    return quietest;
}

// How deep the sound dips through a switch: its quietest 1 ms from `from` to `to`, in dB against the quieter of the
// steady sounds before `from` and from `steadyAfter` on (each stretch's own quietest 1 ms, so that a chord's beats
// are no dip).
struct DipMeasure
{
    double deepestDb = 0.0;
    double steadyBeforeDb = 0.0, steadyAfterDb = 0.0;
};

DipMeasure dipAround (const StereoRender& r, int from, int to, int steadyAfter, int steadyLength)
{
    const double before = quietestMillisecond (r, from - steadyLength, from);
    const double after = quietestMillisecond (r, steadyAfter, steadyAfter + steadyLength);
    return { decibels (quietestMillisecond (r, from, to)) - decibels (std::min (before, after)), decibels (before),
             decibels (after) };
}

// The fine spectrum of the two channels' mean, in dB against its strongest bin and no lower than -80 dB: one
// Hann-windowed frame of 32768 samples from `from`, the bins from 40 Hz to 6 kHz. The two models play the same
// partials at nearly the same levels, one with detuned copies around each and one clean: the octave bands barely
// tell them apart, the skirts between the partials do.
std::vector<double> fineSpectrumFrom (const StereoRender& r, int from)
{
    constexpr int frame = 32768;
    std::vector<std::complex<double>> data ((size_t) frame);
    for (int i = 0; i < frame && from + i < r.size(); ++i)
    {
        const double window = 0.5 - 0.5 * std::cos (6.283185307179586 * i / frame);
        data[(size_t) i] = { window * 0.5 * (r.left[(size_t) (from + i)] + r.right[(size_t) (from + i)]), 0.0 };
    }
    fftInPlace (data, -1);
    const double binWidth = rate / frame;
    std::vector<double> levels;
    for (int k = (int) (40.0 / binWidth); k < (int) (6000.0 / binWidth); ++k)
        levels.push_back (decibels (std::abs (data[(size_t) k])));
    const double strongest = *std::max_element (levels.begin(), levels.end());
    for (auto& level : levels)
        level = std::max (level - strongest, -80.0);
    return levels;
}

// The mean difference in dB between two fine spectra.
double fineDistance (const std::vector<double>& a, const std::vector<double>& b)
{
    double sum = 0.0;
    for (size_t i = 0; i < std::min (a.size(), b.size()); ++i)
        sum += std::abs (a[i] - b[i]);
    return a.empty() ? 0.0 : sum / (double) std::min (a.size(), b.size());
}

class SwitchWhilePlaying : public ::testing::TestWithParam<SwitchCase>
{
};

TEST_P (SwitchWhilePlaying, TheNewSoundStartsAtTheRequestAndHeldKeysCarryOn)
{
    const auto& c = GetParam();
    if (choosesProgram (c.way))
    {
        // The programs' own settings: no noise or flutter drawn at random, and the switch changes the model. Both
        // formats list the same programs; VST2 shows a program's values as soon as it is selected.
        auto probe = loadBuiltPlugin (BuiltFormat::vst2);
        ASSERT_NE (probe, nullptr);
        ASSERT_GT (probe->numPrograms(), std::max (programFrom, programTo));
        float model[2] {};
        for (const int i : { 0, 1 })
        {
            const int program = i == 0 ? programFrom : programTo;
            probe->selectProgram (program);
            model[i] = probe->parameterValue (ensembleRow);
            const bool tinctor = probe->parameterValue (tinctorRow) >= 0.5f;
            EXPECT_FALSE (tinctor
                          && (probe->parameterValue (vinylNoiseRow) > 0.0f || probe->parameterValue (flutterRow) > 0.0f))
                << "program " << program << " draws noise or flutter at random";
        }
        EXPECT_NE (model[0] >= 0.5f, model[1] >= 0.5f) << "the two programs play the same model";
    }

    const auto switched = renderVariant (c.format, c.mode, c.way, c.keys, Variant::switched);
    const auto unswitched = c.mode == HostMode::offline
                                ? offlineRender (c.format, c.way, c.keys, Variant::unswitched)
                                : renderVariant (c.format, c.mode, c.way, c.keys, Variant::unswitched);
    const auto& fromStart = offlineRender (c.format, c.way, c.keys, Variant::newFromStart);
    ASSERT_EQ (switched.size(), total);
    ASSERT_EQ (unswitched.size(), total);
    ASSERT_EQ (fromStart.size(), total);
    const int measureFrom = request + (int) (0.3 * rate); // the chord stands in the new setting
    ASSERT_GT (decibels (stereoRms (unswitched, measureFrom, total - measureFrom)), -40.0) << "the chord sounds";

    // Where the new sound starts: in the block of the request, and not before.
    const int differs = firstDifferingFrame (switched, unswitched);
    if (differs < total)
        std::cout << "[ MEASURE  ] the render leaves the unswitched one " << 1000.0 * (differs - request) / rate
                  << " ms after the request\n";
    else
        std::cout << "[ MEASURE  ] the render never leaves the unswitched one\n";
    EXPECT_GE (differs, request) << "the renders differ before the switch: the host mode does not repeat";
    EXPECT_LT (differs, request + block) << "the switch lands " << 1000.0 * (differs - request) / rate
                                         << " ms after the block of the request";

    // What it sounds like afterwards: the new setting's fine spectrum rather than the old one's (the octave bands
    // are shown too: they tell the sections and keyboard modes apart, hardly the models).
    const auto heard = fineSpectrumFrom (switched, measureFrom);
    const auto newSound = fineSpectrumFrom (fromStart, measureFrom),
               oldSound = fineSpectrumFrom (unswitched, measureFrom);
    const double apart = fineDistance (newSound, oldSound);
    const double fromNew = fineDistance (heard, newSound), fromOld = fineDistance (heard, oldSound);
    std::cout << "[ MEASURE  ] after the switch the fine spectrum is " << fromNew << " dB from the new setting's and "
              << fromOld << " dB from the old one's (the two " << apart << " dB apart); the octave bands "
              << spectralDistance (spectrumFrom (switched, measureFrom), spectrumFrom (fromStart, measureFrom))
              << " dB and "
              << spectralDistance (spectrumFrom (switched, measureFrom), spectrumFrom (unswitched, measureFrom))
              << " dB\n";
    ASSERT_GT (apart, 1.0) << "the two settings sound alike in this music: the comparison means nothing";
    EXPECT_LT (fromNew, fromOld) << "after the switch the sound is the old setting's";

    // Bounces: the same switch offline twice is bit for bit the same, and a host that runs ahead of real time
    // without saying it is offline (at any speed, saying real time or nothing) gets the bounce.
    if (c.mode == HostMode::offline)
    {
        const auto again = renderVariant (c.format, c.mode, c.way, c.keys, Variant::switched);
        const int bounceDiffers = firstDifferingFrame (switched, again);
        EXPECT_EQ (bounceDiffers, total) << "two bounces of the same switch differ from "
                                         << 1000.0 * bounceDiffers / rate << " ms";
    }
    else if (c.mode != HostMode::paced)
    {
        const int fromBounce = firstDifferingFrame (switched, offlineRender (c.format, c.way, c.keys, Variant::switched));
        EXPECT_EQ (fromBounce, total) << "the render differs from the offline bounce from "
                                      << 1000.0 * fromBounce / rate << " ms";
    }

    if (c.keys != Keys::heldChord)
        return;

    // Held keys carry on: no digital silence, no dip, no click.
    const int gap = longestDigitalSilence (switched, (int) (0.1 * rate));
    const int steadyLength = (int) (0.2 * rate), crossing = measureFrom - request;
    const auto dip = dipAround (switched, request, request + crossing, measureFrom, steadyLength);
    const auto ownDip = dipAround (unswitched, request, request + crossing, measureFrom, steadyLength);
    std::cout << "[ MEASURE  ] longest digital silence " << gap << " frames; deepest 1 ms dip " << dip.deepestDb
              << " dB (steady " << dip.steadyBeforeDb << " dB before, " << dip.steadyAfterDb
              << " dB after; the unswitched render's own " << ownDip.deepestDb << " dB)\n";
    ASSERT_GE (ownDip.deepestDb, -6.0) << "the chord dips that far by itself: the measure means nothing";
    EXPECT_LE (gap, 1) << "frames of digital silence in a row while keys are held";
    EXPECT_GT (dip.steadyAfterDb, -60.0) << "the held chord stops at the switch";
    EXPECT_GE (dip.deepestDb, -6.0) << "the held chord dips at the switch";
    for (const auto* channel : { &switched.left, &switched.right })
    {
        const float* x = channel->data();
        const float steadyStep = std::max (largestStep (x, request - steadyLength, request),
                                           largestStep (x, measureFrom, measureFrom + steadyLength));
        const float step = largestStep (x, request, request + crossing);
        std::cout << "[ MEASURE  ] largest step through the switch " << step / steadyStep
                  << " times the steady sound's\n";
        EXPECT_LE (step, 1.5f * steadyStep) << "a click at the switch";
    }
}

// A sanitizer build cannot keep real time, and renders many times slower: it plays the held chords of the offline and
// the unsaid fast modes for the "Ensemble" row and the host's program choice, which cross the same threads.
// (GCC names both sanitizers with a macro; clang 14 names only AddressSanitizer so, and ThreadSanitizer as a feature.)
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr bool underSanitizer = true;
#elif defined(__has_feature)
constexpr bool underSanitizer = __has_feature (thread_sanitizer) || __has_feature (address_sanitizer);
#else
constexpr bool underSanitizer = false;
#endif

std::vector<SwitchCase> switchCases()
{
    std::vector<SwitchCase> cases;
    for (const auto format : { BuiltFormat::vst3, BuiltFormat::vst2 })
        for (const auto mode : { HostMode::paced, HostMode::offline, HostMode::unpaced, HostMode::fast14x })
            for (const auto way : { Way::ensembleRow, Way::programByHost, Way::programByHostBothThreads,
                                    Way::midiProgramChange, Way::splitDual, Way::sectionOn, Way::tinctorOff })
                for (const auto keys : { Keys::heldChord, Keys::struckAfter })
                {
                    if (way == Way::programByHostBothThreads && format != BuiltFormat::vst3)
                        continue;
                    // Real time matters where keys are held: the chord struck after the switch is the fast modes'.
                    if (mode == HostMode::paced && keys != Keys::heldChord)
                        continue;
                    if (underSanitizer
                        && (keys != Keys::heldChord || (mode != HostMode::offline && mode != HostMode::fast14x)
                            || (way != Way::ensembleRow && way != Way::programByHost
                                && way != Way::programByHostBothThreads)))
                        continue;
                    cases.push_back ({ format, mode, way, keys });
                }
    return cases;
}

INSTANTIATE_TEST_SUITE_P (Hosts, SwitchWhilePlaying, ::testing::ValuesIn (switchCases()), switchCaseName);

// A VST2 host that chooses a program on a thread of its own while its audio thread plays (a host's user interface):
// the program lands whole between two blocks, however the two threads meet (the audio thread applies it at the
// start of a block). The bounce equals, bit for bit, the same
// choice made on the audio thread before the block where the bounce first leaves the render without it (which block
// that is depends on when the host's thread gets there), never a block that plays part of the old program's values
// and part of the new. A switch at -1: none.
StereoRender renderVst2ProgramChoice (int switchAt, bool onMessageThread)
{
    auto p = loadBuiltPlugin (BuiltFormat::vst2);
    if (p == nullptr)
        return {};
    setUpBefore (*p, Way::programByHost);
    prepareAsHost (*p, HostMode::offline, BuiltFormat::vst2, rate, block);
    MessageThreadCall hostChooses;
    auto out = renderOnAudioThread (*p, HostMode::offline, BuiltFormat::vst2, rate, total, fixedBlocks (block),
                                    musicOf (Way::programByHost, Keys::heldChord, Variant::unswitched),
                                    [&] (int start, int)
                                    {
                                        if (start != switchAt)
                                            return;
                                        if (onMessageThread)
                                            hostChooses.startDuringBlock ([&plugin = *p]
                                                                          { plugin.selectProgram (programTo); });
                                        else
                                            p->selectProgram (programTo);
                                    });
    hostChooses.waitUntilDone();
    p->release();
    return out;
}

TEST (ProgramChoiceBesideTheAudio, AVst2HostsOwnThreadsChoiceLandsWholeBetweenTwoBlocks)
{
    const auto unchosen = renderVst2ProgramChoice (-1, false);
    ASSERT_EQ (unchosen.size(), total);
    for (int round = 0; round < 3; ++round)
    {
        const auto chosen = renderVst2ProgramChoice (request, true);
        ASSERT_EQ (chosen.size(), total);
        const int leaves = firstDifferingFrame (chosen, unchosen);
        ASSERT_LT (leaves, total) << "the program never landed";
        EXPECT_GE (leaves, request) << "the bounce changed before the host chose";
        const int landing = leaves / block * block;
        const auto whole = renderVst2ProgramChoice (landing, false);
        const int apart = firstDifferingFrame (chosen, whole);
        std::cout << "[ MEASURE  ] round " << round << ": the program lands " << 1000.0 * (landing - request) / rate
                  << " ms after the request; the bounce leaves the same choice made before that block from "
                  << 1000.0 * apart / rate << " ms\n";
        EXPECT_EQ (apart, total) << "the program landed in the middle of a block";
    }
}

// A section that rings (the Delay with high feedback, the Spring Reverb at its longest) turned off under a chord
// and on again: it comes back from silence. Back on after the keys were let go and a rest, nothing of the chord
// played before comes back (not above -90 dBFS, where the section left on still rings above it); back on under a
// new chord, the output is the new chord's alone (within -90 dBFS of the same switches with no earlier chord) and
// the switch does not click; off and on again within the crossing, the held chord carries on without a jump.
enum class Return
{
    afterRest,
    underNewChord,
    withinCrossing
};

struct ReturnCase
{
    BuiltFormat format;
    const char* section; // the section's switch row
    Return back;
};

constexpr int returnTotal = (int) (3.0 * rate);
constexpr int keysUp = (int) (0.6 * rate);
constexpr int newChordAt = (int) (1.5 * rate);
constexpr int backAfterRest = (int) (2.0 * rate) / block * block;
constexpr double inaudibleDb = -90.0;
const std::array newChordKeys { 41, 53, 60, 69 };

std::string returnCaseName (const ::testing::TestParamInfo<ReturnCase>& info)
{
    const auto& c = info.param;
    const char* back = c.back == Return::afterRest       ? "AfterRest"
                       : c.back == Return::underNewChord ? "UnderNewChord"
                                                         : "WithinCrossing";
    return std::string (c.format == BuiltFormat::vst3 ? "VST3_" : "VST2_")
           + (std::string (c.section) == "Delay" ? "Delay_" : "SpringReverb_") + back;
}

int backAt (Return back)
{
    return back == Return::withinCrossing ? request + block : backAfterRest;
}

// The section set to ring, the chord (if `firstChord`) from the start, let go unless the section returns within
// its crossing, a new chord held from before the return when it returns under one, and the section switched off at
// the request and on again (if `switches`).
StereoRender renderReturn (const ReturnCase& c, bool firstChord, bool switches)
{
    auto p = loadBuiltPlugin (c.format);
    if (p == nullptr)
        return {};
    const bool delay = std::string (c.section) == "Delay";
    const std::vector<std::pair<const char*, float>> ringing =
        delay ? std::vector<std::pair<const char*, float>> { { "Delay", 1.0f },
                                                             { "Del Feedback", 0.75f },
                                                             { "Del Mix", 0.5f } }
              : std::vector<std::pair<const char*, float>> { { "Spring Reverb", 1.0f },
                                                             { "Reverb Time", 1.0f },
                                                             { "Reverb Mix", 0.5f } };
    for (const auto& [name, value] : ringing)
    {
        const int row = p->findParameter (name);
        EXPECT_GE (row, 0) << name;
        p->setParameterValue (row, value);
    }
    const int switchRow = p->findParameter (c.section);
    prepareAsHost (*p, HostMode::offline, c.format, rate, block);
    std::vector<TimedEvent> events;
    for (const int key : chordKeys)
        if (firstChord)
        {
            events.push_back ({ 0, noteOn (key, 100) });
            if (c.back != Return::withinCrossing)
                events.push_back ({ keysUp, noteOff (key) });
        }
    if (c.back == Return::underNewChord)
        for (const int key : newChordKeys)
            events.push_back ({ newChordAt, noteOn (key, 100) });
    const int back = backAt (c.back);
    auto out = renderOnAudioThread (*p, HostMode::offline, c.format, rate, returnTotal, fixedBlocks (block), events,
                                    [&] (int start, int)
                                    {
                                        if (switches && (start == request || start == back))
                                            p->setParameterValue (switchRow, start == request ? 0.0f : 1.0f);
                                    });
    p->release();
    return out;
}

float peakFrom (const StereoRender& r, int from)
{
    return std::max (peakOf (r.left.data() + from, r.size() - from), peakOf (r.right.data() + from, r.size() - from));
}

class SectionBackOn : public ::testing::TestWithParam<ReturnCase>
{
};

TEST_P (SectionBackOn, StartsFromSilenceWithoutAClick)
{
    const auto& c = GetParam();
    const int back = backAt (c.back);
    const auto switched = renderReturn (c, true, true);
    ASSERT_EQ (switched.size(), returnTotal);
    const int steadyLength = (int) (0.2 * rate), crossing = (int) (0.3 * rate);

    if (c.back == Return::afterRest)
    {
        const auto keptOn = renderReturn (c, true, false);
        ASSERT_EQ (keptOn.size(), returnTotal);
        const double left = decibels (peakFrom (switched, back)), ringing = decibels (peakFrom (keptOn, back));
        std::cout << "[ MEASURE  ] from the return on: peak " << left << " dBFS (the section left on: " << ringing
                  << " dBFS)\n";
        ASSERT_GT (ringing, inaudibleDb)
            << "the section left on no longer rings at the return: the measure means nothing";
        EXPECT_LE (left, inaudibleDb) << "what the section heard before it was turned off comes back";
        return;
    }

    if (c.back == Return::underNewChord)
    {
        const auto newAlone = renderReturn (c, false, true);
        ASSERT_EQ (newAlone.size(), returnTotal);
        ASSERT_GT (decibels (peakFrom (newAlone, back)), -40.0) << "the new chord sounds";
        float largest = 0.0f;
        for (int i = back; i < returnTotal; ++i)
            largest = std::max ({ largest, std::fabs (switched.left[(size_t) i] - newAlone.left[(size_t) i]),
                                  std::fabs (switched.right[(size_t) i] - newAlone.right[(size_t) i]) });
        std::cout << "[ MEASURE  ] from the return on, the earlier chord adds " << decibels (largest) << " dBFS\n";
        EXPECT_LE (decibels (largest), inaudibleDb) << "what the section heard before it was turned off comes back";
    }

    // The return (or the switch off and on again) against the steady sound around it.
    const int from = c.back == Return::withinCrossing ? request : back;
    for (const auto* channel : { &switched.left, &switched.right })
    {
        const float* x = channel->data();
        const float steadyStep = std::max (largestStep (x, from - steadyLength, from),
                                           largestStep (x, from + crossing, from + crossing + steadyLength));
        const float step = largestStep (x, from, from + crossing);
        std::cout << "[ MEASURE  ] largest step through the return " << step / steadyStep
                  << " times the steady sound's\n";
        EXPECT_LE (step, 1.5f * steadyStep) << "a click at the return";
    }
    if (c.back == Return::withinCrossing)
    {
        const auto dip = dipAround (switched, request, request + crossing, request + crossing, steadyLength);
        EXPECT_GE (dip.deepestDb, -6.0) << "the held chord dips at the switches";
    }
}

std::vector<ReturnCase> returnCases()
{
    // A sanitizer build plays the Delay's return after a rest alone.
    std::vector<ReturnCase> cases;
    for (const auto format : { BuiltFormat::vst3, BuiltFormat::vst2 })
        for (const char* section : { "Delay", "Spring Reverb" })
            for (const auto back : { Return::afterRest, Return::underNewChord, Return::withinCrossing })
                if (! underSanitizer || (std::string (section) == "Delay" && back == Return::afterRest))
                    cases.push_back ({ format, section, back });
    return cases;
}

INSTANTIATE_TEST_SUITE_P (Sections, SectionBackOn, ::testing::ValuesIn (returnCases()), returnCaseName);
} // namespace
} // namespace vantor::test::switches_while_playing
