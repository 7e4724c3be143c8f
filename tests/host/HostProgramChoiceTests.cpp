// A program or a state the host hands over through each built binary, as hosts do it, and what the plug-in answers:
// no edit, no dirty mark, and a request to read the values again where the host can take it. This source runs in
// two suites: an ordinary host, and one whose executable's name the plug-in (as JUCE does) takes for Ardour's, the
// host that holds a lock through the calls that load a program or a preset.

#include "tests/host/HostedPluginFixture.h"
#include "tests/support/MessagePump.h"
#include "tools/vantor-host/Vst3HostedPlugin.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

namespace vantor::test
{
namespace
{
// Whether the plug-in in this process takes its host for the one that holds a lock through its calls.
bool hostHoldsLockThroughItsCalls()
{
    return juce::PluginHostType().isArdour();
}

class HostProgramChoice : public BuiltPluginTest
{
};

// A host that loads a program from its own list hears no edit back (a host takes one for the user changing
// the preset it has just loaded), is not told its project changed, and then shows the program by its listed name.
// A host marks the program as loaded when its call returns and takes a later re-read request for an edit of it.
// VST2 is told nothing (the host set the program and reads the values itself); VST3 is asked to re-read the values
// within its call, except in the host that holds a lock through that call (there the request comes after it).
TEST_P (HostProgramChoice, AProgramTheHostChoosesComesBackWithoutEditsAndByItsListedName)
{
    VANTOR_REQUIRE_INSTRUMENT_PARAMETERS();
    const auto count = plugin->numPrograms();
    ASSERT_GE (count, 8);
    using Thread = host::HostedPlugin::ChoiceThread;

    const struct
    {
        int program;
        Thread thread;
    } choices[] = { { 3, Thread::pluginMessageThread },
                    { count - 1, Thread::hostOwnThread },
                    { 7, Thread::pluginMessageThread },
                    { 5, Thread::hostOwnThread },
                    { 0, Thread::pluginMessageThread } };

    for (const auto& choice : choices)
    {
        SCOPED_TRACE (testing::Message() << "program " << choice.program
                                         << (choice.thread == Thread::hostOwnThread ? ", host's own thread"
                                                                                    : ", plug-in's message thread"));
        plugin->selectProgramAsHost (choice.program, choice.thread);
        // The state chunk carries the plug-in's current program after its magic; VST3 may answer through the
        // message loops.
        const auto currentProgram = [this]
        {
            const auto chunk = plugin->stateChunk();
            return chunk.getSize() < 8
                       ? -1
                       : (int) juce::ByteOrder::littleEndianInt (static_cast<const char*> (chunk.getData()) + 4);
        };
        EXPECT_TRUE (pumpMessagesUntil ([&] { return currentProgram() == choice.program; }, 5000));
        pumpPendingMessages (300);

        const auto answer = plugin->answerSinceHostSelection();
        EXPECT_EQ (answer.programEdits, 0);
        EXPECT_EQ (answer.parameterEdits, 0);
        EXPECT_FALSE (answer.markedDirty);
        if (GetParam() == BuiltFormat::vst2)
        {
            EXPECT_EQ (answer.valueRereadsDuringChoice, 0);
            EXPECT_EQ (answer.valueRereadsAfterChoice, 0);
        }
        else
        {
            if (hostHoldsLockThroughItsCalls())
            {
                EXPECT_EQ (answer.valueRereadsDuringChoice, 0);
                EXPECT_GE (answer.valueRereadsAfterChoice, 1);
            }
            else
            {
                EXPECT_GE (answer.valueRereadsDuringChoice, 1);
                EXPECT_EQ (answer.valueRereadsAfterChoice, 0);
            }
            // No program is named back: the plug-in would do that from its own message thread, where a host's
            // handler rebuilding its program list races with the host's own thread.
            EXPECT_EQ (answer.programNamed, -1);
        }
        EXPECT_EQ (plugin->currentProgramName(), plugin->programName (choice.program));
    }
}

VANTOR_INSTANTIATE_FOR_BUILT_FORMATS (HostProgramChoice);

// A VST3 host that restores a state hands the component state to the controller too, and is asked to re-read the
// values within that call. The host that holds a lock through the call which its handler of the request takes (it
// hung for good when the request came inside the call) is asked once the call has returned.
TEST (Vst3ComponentState, TheHostIsAskedToReadTheValuesAgainWhereItCanTakeTheRequest)
{
    auto plugin = loadBuiltPlugin (BuiltFormat::vst3);
    ASSERT_NE (plugin, nullptr);
    auto* vst3 = dynamic_cast<host::Vst3HostedPlugin*> (plugin.get());
    ASSERT_NE (vst3, nullptr);

    plugin->selectProgram (4);
    const auto state = plugin->stateChunk();
    ASSERT_FALSE (state.isEmpty());
    plugin->selectProgram (0);
    vst3->setComponentStateAsHost (state);
    if (! hostHoldsLockThroughItsCalls())
    {
        EXPECT_GE (plugin->answerSinceHostSelection().valueRereadsDuringChoice, 1);
        return;
    }
    EXPECT_EQ (plugin->answerSinceHostSelection().valueRereadsDuringChoice, 0);
    EXPECT_TRUE (
        pumpMessagesUntil ([&] { return plugin->answerSinceHostSelection().valueRereadsAfterChoice >= 1; }, 5000));
}

// In the host that holds a lock through its program choice and counts values it reads again as edits of its preset
// (Ardour 7), a program it chooses through the program parameter reaches it as the output changes of the next
// process call, every value as the controller now holds it, and it is asked to read the values again only once it
// has taken those; a host that makes no process call is asked all the same. Any other host is asked within its call
// and handed no values.
TEST (Vst3HostProgramChoice, TheValuesReachTheHostAsOutputChangesBeforeItIsAskedToReadThemAgain)
{
    auto plugin = loadBuiltPlugin (BuiltFormat::vst3);
    ASSERT_NE (plugin, nullptr);
    auto* vst3 = dynamic_cast<host::Vst3HostedPlugin*> (plugin.get());
    ASSERT_NE (vst3, nullptr);
    ASSERT_GE (plugin->numPrograms(), 8);
    constexpr int blockSize = 256;
    plugin->prepare (48000.0, blockSize, false);
    const auto rereads = [&] { return plugin->answerSinceHostSelection().valueRereadsAfterChoice; };

    if (! hostHoldsLockThroughItsCalls())
    {
        ASSERT_TRUE (vst3->processTakingOutputChanges (blockSize));
        plugin->selectProgramAsHost (5, host::HostedPlugin::ChoiceThread::hostOwnThread);
        EXPECT_GE (plugin->answerSinceHostSelection().valueRereadsDuringChoice, 1);
        const auto carried = vst3->processTakingOutputChanges (blockSize);
        ASSERT_TRUE (carried);
        EXPECT_TRUE (carried->empty()) << carried->size() << " values handed out";
        return;
    }

    for (const bool hostProcesses : { true, false })
    {
        SCOPED_TRACE (hostProcesses ? "the host processes" : "the host makes no process call");
        ASSERT_TRUE (vst3->processTakingOutputChanges (blockSize));
        pumpPendingMessages (50);

        plugin->selectProgramAsHost (hostProcesses ? 5 : 3, host::HostedPlugin::ChoiceThread::hostOwnThread);
        const auto held = vst3->controllerValues();
        ASSERT_GT (held.size(), 70u);

        if (! hostProcesses)
        {
            EXPECT_TRUE (pumpMessagesUntil ([&] { return rereads() >= 1; }, 3000));
            continue;
        }

        pumpPendingMessages (40);
        EXPECT_EQ (rereads(), 0) << "asked before a block carried the values";

        const auto carried = vst3->processTakingOutputChanges (blockSize);
        ASSERT_TRUE (carried);
        int missing = 0, different = 0;
        for (const auto& [id, value] : held)
        {
            const auto found = carried->find (id);
            missing += found == carried->end() ? 1 : 0;
            different += found != carried->end() && std::abs (found->second - value) > 1.0e-6 ? 1 : 0;
        }
        EXPECT_EQ (missing, 0);
        EXPECT_EQ (different, 0);

        pumpPendingMessages (40);
        EXPECT_EQ (rereads(), 0) << "asked before the host ran a block after the one that carried the values";

        for (int block = 0; block < 10 && rereads() == 0; ++block)
        {
            ASSERT_TRUE (vst3->processTakingOutputChanges (blockSize));
            pumpPendingMessages (20);
        }
        EXPECT_GE (rereads(), 1) << "never asked to read the values again";
        EXPECT_EQ (plugin->answerSinceHostSelection().valueRereadsDuringChoice, 0);
        EXPECT_EQ (plugin->answerSinceHostSelection().parameterEdits, 0);

        // Carried once: the next block hands the host nothing.
        const auto after = vst3->processTakingOutputChanges (blockSize);
        ASSERT_TRUE (after);
        EXPECT_TRUE (after->empty()) << after->size() << " values handed out again";
    }
}

} // namespace
} // namespace vantor::test
