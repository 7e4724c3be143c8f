// What the plug-in tells its host, when and from where, through each built binary: every call into a VST3 host comes
// on the thread the host drives the controller from or inside the host's own call (with the host's run loop, and at
// the host's next call without one); a new tail is told every time and only when the host does not have it; a
// program or chunk the VST2 host handed over is never announced back; and a change a VST3 host places inside a block
// (the client's fast path for it) is heard from its sample.

#include "tests/host/SoundingInstance.h"
#include "tests/support/MessagePump.h"
#include "tools/vantor-host/Vst2HostCalls.h"
#include "tools/vantor-host/Vst3HostedPlugin.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vantor::test
{
namespace
{
constexpr double kNoticeRate = 48000.0;
constexpr int kNoticeBlock = 512;
constexpr int kSpringReverbRow = 62, kReverbTimeRow = 64, kDelayRow = 54, kDelayFeedbackRow = 57;

// Silent blocks for `seconds` of audio, as fast as they render.
void renderSilentSeconds (host::HostedPlugin& plugin, double seconds)
{
    juce::AudioBuffer<float> buffer (2, kNoticeBlock);
    juce::MidiBuffer midi;
    for (int block = 0; block < (int) (seconds * kNoticeRate / kNoticeBlock) + 1; ++block)
    {
        buffer.clear();
        plugin.process (buffer, midi);
    }
}

// Silent blocks with a turn of the host's message loop (its run loop) after each, and `hostCall` (a call a host
// makes into the plug-in now and then), until `done` or the limit.
bool renderSilenceUntil (host::HostedPlugin& plugin, const std::function<bool()>& done,
                         const std::function<void()>& hostCall = {}, int limitMs = 8000)
{
    juce::AudioBuffer<float> buffer (2, kNoticeBlock);
    juce::MidiBuffer midi;
    return pumpMessagesUntil (
        [&]
        {
            buffer.clear();
            plugin.process (buffer, midi);
            pumpPendingMessages (5);
            if (hostCall)
                hostCall();
            return done();
        },
        limitMs);
}

std::string listed (const juce::StringArray& calls)
{
    return calls.joinIntoString (", ").toStdString();
}

// --- Calls into a VST3 host: on its thread or inside its call -------------------------------------------------

struct ThreadCase
{
    const char* name;
    bool hostOffersRunLoop;
};

class HostThreadRule : public ::testing::TestWithParam<ThreadCase>
{
};

// A new tail arises on the plug-in's own message thread (its tick, once nothing sounds). The host hears of it on the
// thread that drives the controller: at a tick of the run loop it offers, or else at its next call into the
// controller.
TEST_P (HostThreadRule, ANoticeFromThePlugInsOwnThreadReachesTheHostOnItsThread)
{
    auto plugin = loadBuiltPlugin (BuiltFormat::vst3);
    ASSERT_NE (plugin, nullptr);
    auto* vst3 = dynamic_cast<host::Vst3HostedPlugin*> (plugin.get());
    ASSERT_NE (vst3, nullptr);
    if (! GetParam().hostOffersRunLoop)
        vst3->offerNoRunLoop();
    const auto before = plugin->processingChangeCount();
    ASSERT_TRUE (before.has_value());

    plugin->prepare (kNoticeRate, kNoticeBlock, false);
    plugin->setParameterValue (kSpringReverbRow, 1.0f);
    renderSilentSeconds (*plugin, 7.0);

    const auto hostCall = [vst3, runLoop = GetParam().hostOffersRunLoop]
    {
        if (! runLoop)
            vst3->controllerValues();
    };
    EXPECT_TRUE (renderSilenceUntil (
        *plugin, [&] { return plugin->processingChangeCount() > before; }, hostCall))
        << "the host never heard of the new tail";
    EXPECT_TRUE (plugin->callsFromElsewhere().isEmpty()) << listed (plugin->callsFromElsewhere());
}

INSTANTIATE_TEST_SUITE_P (Vst3, HostThreadRule,
                          ::testing::Values (ThreadCase { "WithTheHostsRunLoop", true },
                                             ThreadCase { "AtTheHostsNextCall", false }),
                          [] (const auto& row) { return std::string (row.param.name); });

// --- Tail notices: every change told, nothing the host already has ---------------------------------------------

class TailNotices : public BuiltPluginTest
{
};

// Seven changes of the tail in a row, each told to the host once nothing sounds. (The delay goes off before the
// reverb comes on: the reverb rings on what reaches it, and a long delay's echoes outlast what it adds.)
TEST_P (TailNotices, EveryChangeOfTheTailIsToldToTheHost)
{
    VANTOR_REQUIRE_INSTRUMENT_PARAMETERS();
    int cathedral = -1;
    for (int i = 0; i < plugin->numPrograms(); ++i)
        if (plugin->programName (i) == "Spring Cathedral")
            cathedral = i;
    ASSERT_GE (cathedral, 0) << "no factory program \"Spring Cathedral\"";

    const struct
    {
        const char* change;
        int row; // -1: the program
        float value;
    } steps[] = { { "Delay on", kDelayRow, 1.0f },
                  { "Delay feedback up", kDelayFeedbackRow, 0.6f },
                  { "Delay feedback down", kDelayFeedbackRow, 0.5f },
                  { "Delay off", kDelayRow, 0.0f },
                  { "Spring Reverb on", kSpringReverbRow, 1.0f },
                  { "Reverb Time up", kReverbTimeRow, 0.8f },
                  { "program Spring Cathedral", -1, (float) cathedral } };

    plugin->prepare (kNoticeRate, kNoticeBlock, false);
    plugin->setParameterValue (kDelayFeedbackRow, 0.5f);
    renderSilentSeconds (*plugin, 0.1);

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.change);
        const auto tailBefore = plugin->tailSeconds();
        const auto notices = plugin->processingChangeCount();
        ASSERT_TRUE (notices.has_value());

        if (step.row < 0)
            plugin->selectProgram ((int) step.value);
        else
            plugin->setParameterValue (step.row, step.value);
        renderSilentSeconds (*plugin, 0.1);
        const auto tailAfter = plugin->tailSeconds();
        ASSERT_NE (tailAfter, tailBefore) << "the step changes no tail";

        // Whatever rings dies away (a finite tail), then the notice comes at the plug-in's next tick.
        renderSilentSeconds (*plugin, std::isfinite (tailAfter) ? std::min (tailAfter, 30.0) + 0.5 : 0.5);
        EXPECT_TRUE (renderSilenceUntil (*plugin, [&] { return plugin->processingChangeCount() > *notices; }))
            << "the tail went from " << tailBefore << " s to " << tailAfter << " s untold";
    }
}

// A project reopened with a reverb on: the host reads the tail when it prepares the instance, and is told nothing
// afterwards (a VST3 host that honours the notice would deactivate and re-activate the plug-in after each load).
TEST_P (TailNotices, NothingIsToldOfTheTailTheHostReadWhenItPrepared)
{
    VANTOR_REQUIRE_INSTRUMENT_PARAMETERS();
    juce::MemoryBlock project;
    {
        auto saved = loadBuiltPlugin (GetParam());
        ASSERT_NE (saved, nullptr);
        saved->setParameterValue (kSpringReverbRow, 1.0f);
        saved->prepare (kNoticeRate, kNoticeBlock, false);
        renderSilentSeconds (*saved, 0.1);
        project = saved->stateChunk();
    }

    ASSERT_TRUE (plugin->setStateChunk (project.getData(), project.getSize()).value_or (true));
    const auto notices = plugin->processingChangeCount();
    ASSERT_TRUE (notices.has_value());
    plugin->prepare (kNoticeRate, kNoticeBlock, false);
    EXPECT_GT (plugin->tailSeconds(), 1.0) << "the reverb came back with the project";

    // Long enough for the plug-in's ticks (20 a second) to have run many times.
    for (int turn = 0; turn < 20; ++turn)
    {
        renderSilentSeconds (*plugin, 0.05);
        pumpPendingMessages (20);
    }
    EXPECT_EQ (plugin->processingChangeCount(), notices);
}

VANTOR_INSTANTIATE_FOR_BUILT_FORMATS (TailNotices);

// --- What a VST2 host handed over is not announced back -------------------------------------------------------

// The host's thread that hands the program or the chunk over.
enum class HandOverThread
{
    message, // the host's message thread (the test's, which plays nothing)
    worker, // a thread of the host's own that plays nothing either
    audio, // the thread that plays the blocks: a program chosen there applies in the audio
};

struct HandOverCase
{
    const char* name;
    bool program;
    bool chunk;
    HandOverThread thread;
};

class Vst2HandOver : public ::testing::TestWithParam<HandOverCase>
{
};

// A host that reopens a session sets the program, then the chunk (Ardour 7 does), and takes a display update after
// either for an edit of the program it loaded. None comes, inside the calls or after them, from whichever thread the
// host hands them over (a program chosen in the audio is announced at the plug-in's next tick, on its own thread).
TEST_P (Vst2HandOver, NoDisplayUpdateFollowsAProgramOrChunkTheHostSet)
{
    const auto& handOver = GetParam();
    auto plugin = loadBuiltPlugin (BuiltFormat::vst2);
    ASSERT_NE (plugin, nullptr);
    ASSERT_GE (plugin->numPrograms(), 4);
    plugin->selectProgram (3);
    const auto chunk = plugin->stateChunk();
    plugin->selectProgram (0);

    // The audio thread is the one that plays the blocks; the others play none.
    std::optional<std::thread> audioThread;
    std::atomic<bool> playing { true };
    std::atomic<int> handOversAsked { 0 }, handOversDone { 0 };
    const auto handOverOnThisThread = [&]
    {
        if (handOver.program)
            plugin->selectProgramAsHost (3);
        if (handOver.chunk)
            plugin->setStateChunk (chunk.getData(), chunk.getSize());
    };
    if (handOver.thread == HandOverThread::audio)
    {
        plugin->prepare (kNoticeRate, kNoticeBlock, false);
        audioThread.emplace (
            [&]
            {
                juce::AudioBuffer<float> buffer (2, kNoticeBlock);
                juce::MidiBuffer midi;
                while (playing.load())
                {
                    buffer.clear();
                    plugin->process (buffer, midi);
                    if (handOversAsked.load() > handOversDone.load())
                    {
                        handOverOnThisThread();
                        handOversDone.fetch_add (1);
                    }
                    std::this_thread::sleep_for (std::chrono::milliseconds (2));
                }
            });
    }
    pumpPendingMessages (300);
    const auto before = host::vst2HostCalls (*plugin);
    ASSERT_TRUE (before.has_value());

    switch (handOver.thread)
    {
        case HandOverThread::message: handOverOnThisThread(); break;
        case HandOverThread::worker: std::thread (handOverOnThisThread).join(); break;
        case HandOverThread::audio:
            handOversAsked.fetch_add (1);
            EXPECT_TRUE (pumpMessagesUntil ([&] { return handOversDone.load() > 0; }, 5000));
            break;
    }
    // Long enough for many of the plug-in's ticks (20 a second), which announce a program chosen in the audio.
    pumpPendingMessages (500);
    playing.store (false);
    if (audioThread)
        audioThread->join();

    EXPECT_EQ (host::vst2HostCalls (*plugin)->displayUpdates, before->displayUpdates);
    if (handOver.program)
    {
        EXPECT_EQ (plugin->currentProgram(), 3);
    }
}

INSTANTIATE_TEST_SUITE_P (
    Vst2, Vst2HandOver,
    ::testing::Values (HandOverCase { "Program", true, false, HandOverThread::message },
                       HandOverCase { "Chunk", false, true, HandOverThread::message },
                       HandOverCase { "ProgramThenChunk", true, true, HandOverThread::message },
                       HandOverCase { "ProgramFromAHostWorker", true, false, HandOverThread::worker },
                       HandOverCase { "ChunkFromAHostWorker", false, true, HandOverThread::worker },
                       HandOverCase { "ProgramOnTheAudioThread", true, false, HandOverThread::audio },
                       HandOverCase { "ChunkOnTheAudioThread", false, true, HandOverThread::audio }),
    [] (const auto& row) { return std::string (row.param.name); });

// --- The VST3 client's fast paths -----------------------------------------------------------------------------

constexpr int kFastBlock = 256;

// A held chord rendered straight through the component, with an "Ensemble" change (the model switch) at `offset` of
// block `changeBlock` when that is not negative.
StereoRender chordWithEnsembleChange (int changeBlock, int offset, int blocks)
{
    SoundingInstance p (BuiltFormat::vst3, kNoticeRate, kFastBlock);
    if (! p.isReady())
        return {};
    auto* vst3 = dynamic_cast<host::Vst3HostedPlugin*> (&*p);
    const auto ensemble = p->findParameter ("Ensemble");
    if (vst3 == nullptr || ensemble < 0)
        return {};
    const auto id = (Steinberg::Vst::ParamID) p->describeParameter (ensemble).id.getLargeIntValue();
    p->prepare (kNoticeRate, kFastBlock, false);

    StereoRender out;
    juce::AudioBuffer<float> audio (2, kFastBlock);
    for (int block = 0; block < blocks; ++block)
    {
        juce::MidiBuffer midi;
        if (block == 0)
            for (const int note : { 48, 55, 64, 72 })
                midi.addEvent (noteOn (note), 0);
        std::vector<host::Vst3HostedPlugin::InputChange> changes;
        if (block == changeBlock)
            changes.push_back ({ id, offset, p->parameterValue (ensemble) > 0.5f ? 0.0 : 1.0 });
        if (! vst3->processOnComponent (audio, midi, changes))
            return {};
        out.left.insert (out.left.end(), audio.getReadPointer (0), audio.getReadPointer (0) + kFastBlock);
        out.right.insert (out.right.end(), audio.getReadPointer (1), audio.getReadPointer (1) + kFastBlock);
    }
    return out;
}

// A host that places the switch at a sample inside a block hears the new model from that sample, not from the
// block's start (JUCE's own hosting places every change at sample 0, so this host places it itself).
TEST (Vst3FastPaths, AnEnsembleChangeInsideABlockIsHeardWhereTheHostPlacedIt)
{
    constexpr int changeBlock = 60, offset = 200, blocks = 80;
    const auto unswitched = chordWithEnsembleChange (-1, 0, blocks);
    const auto switched = chordWithEnsembleChange (changeBlock, offset, blocks);
    ASSERT_EQ (unswitched.size(), blocks * kFastBlock);
    ASSERT_EQ (switched.size(), blocks * kFastBlock);

    // Where the two renders part audibly: by more than -100 dBFS (rounding in the shared mix stays far below).
    const float audible = juce::Decibels::decibelsToGain (-100.0f, -200.0f);
    int landing = 0;
    while (landing < switched.size()
           && std::abs (switched.left[(size_t) landing] - unswitched.left[(size_t) landing]) <= audible
           && std::abs (switched.right[(size_t) landing] - unswitched.right[(size_t) landing]) <= audible)
        ++landing;

    const int placed = changeBlock * kFastBlock + offset;
    EXPECT_GE (landing, placed) << "the switch sounds " << placed - landing << " frames before the host placed it";
    EXPECT_LT (landing, (changeBlock + 1) * kFastBlock) << "the switch is not heard in the block that carried it";
}

// A state the host restores on a thread of its own names another program than the one the host's controller
// shows: the controller's program value changes away from the host's thread, so it reaches the host as an output
// change of the next block (the client's walk over the changed values), and nothing calls the host from there.
TEST (Vst3FastPaths, AValueSetAwayFromTheHostsThreadReachesTheHostAsAnOutputChange)
{
    auto plugin = loadBuiltPlugin (BuiltFormat::vst3);
    ASSERT_NE (plugin, nullptr);
    auto* vst3 = dynamic_cast<host::Vst3HostedPlugin*> (plugin.get());
    ASSERT_NE (vst3, nullptr);
    ASSERT_GE (plugin->numPrograms(), 4);
    constexpr int chosen = 3;
    plugin->selectProgram (chosen);
    const auto state = plugin->stateChunk();
    plugin->selectProgram (0);
    vst3->controllerValues(); // the host's own controller, showing program 0
    const auto programId = vst3->programParameterId();
    ASSERT_TRUE (programId.has_value());
    plugin->prepare (kNoticeRate, kFastBlock, false);
    ASSERT_TRUE (vst3->processTakingOutputChanges (kFastBlock));

    bool taken = false;
    std::thread hostWorker ([&] { taken = vst3->setComponentStateOnly (state); });
    hostWorker.join();
    ASSERT_TRUE (taken);
    const auto changes = vst3->processTakingOutputChanges (kFastBlock);
    ASSERT_TRUE (changes.has_value());
    ASSERT_EQ (changes->count (*programId), 1u) << "the program's value did not reach the host";
    EXPECT_NEAR (changes->at (*programId), (double) chosen / (plugin->numPrograms() - 1), 1.0e-6);

    pumpPendingMessages (100);
    EXPECT_TRUE (plugin->callsFromElsewhere().isEmpty()) << listed (plugin->callsFromElsewhere());
}
} // namespace
} // namespace vantor::test
