// The editor's adapter and the parameter element over the real processor with its queues; the host's audio
// thread is a thread of the test that renders one block whenever asked, the test's own thread is the
// message thread.
#include "tests/shell/harness/InstrumentHarness.h"
#include "tests/ui/editor/EditorTestSupport.h"
#include "ui/editor/EditorPluginAdapter.h"
#include "ui/model/PluginWrapperElement.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <latch>
#include <thread>

using vantor::harness::InstrumentHarness;
using namespace vantor::test;

namespace
{
constexpr int kEnsembleRow = 0; // two steps
constexpr int kViolaVolRow = 2; // continuous
constexpr int kFormantRow = 30; // 25 steps

// Nothing moves by itself here: queued writes run when a test asks for an audio pass, and what
// they report reaches the editor's side when it asks for a message pass. That lets a test look at
// the state between two steps, such as a write that is queued but not yet made.
class EditorBinding : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (harness.settle());
        audio = std::make_unique<AudioPassDriver> (processor());
        adapter = std::make_unique<EditorPluginAdapter> (unowned (processor()), processor().getQueues());
        messagePass();
    }

    void TearDown() override
    {
        // The adapter was built on the processor and its queues, so it goes while the harness, a
        // member, still holds them. A test may already have reset either pointer itself; resetting
        // an empty one does nothing.
        adapter.reset();
        audio.reset();
    }

    VantorProcessor& processor() { return harness.processor(); }
    // The index must be that of a real parameter: JUCE's array answers null for one out of range,
    // and this dereferences it. Tests of invalid indexes therefore ask the adapter or an element
    // instead.
    juce::AudioProcessorParameter& parameter (int index) { return *processor().getParameters()[index]; }

    // What the queue runner does every 50 ms on the message thread.
    void messagePass() { processor().getQueueRunner().timerCallback(); }
    // Audio pass, message pass, twice: a write reaches the host and its echo comes back.
    void roundTrip()
    {
        for (int i = 0; i < 2; ++i)
        {
            // The audio pass comes first because it carries out the writes the editor queued; the
            // message pass after it can then deliver what those writes reported.
            audio->pass();
            messagePass();
        }
    }

    std::shared_ptr<PluginWrapperElement> element (int index)
    {
        // The element gets the adapter as a raw pointer. The tests keep elements in locals, so
        // they are gone before TearDown destroys the adapter.
        return std::make_shared<PluginWrapperElement> (processor().getQueues(), adapter.get(), index);
    }

    // Host automation as the plug-in formats deliver it: the value, then the processor's listeners.
    void automate (int index, float value)
    {
        audio->runOnAudioThread (
            [&]
            {
                // In JUCE, setValue alone tells no listener, so the second call is what makes the
                // change heard. It calls the listeners on the calling thread, hence both run on
                // the audio thread.
                parameter (index).setValue (value);
                parameter (index).sendValueChangedMessageToListeners (value);
            });
    }

    InstrumentHarness harness;
    std::unique_ptr<AudioPassDriver> audio;
    std::unique_ptr<EditorPluginAdapter> adapter;
};
} // namespace

TEST_F (EditorBinding, KnobTurnReachesTheHostAsOneGesture)
{
    HostRecorder host (processor());
    auto knob = element (kViolaVolRow);
    CountingListener heard;
    knob->addListener (&heard);

    knob->setGestureActive (true);
    for (const float v : { 0.2f, 0.4f, 0.6f })
    {
        knob->setValue (v);
        EXPECT_FLOAT_EQ ((float) knob->getValue(), v) << "the element shows the value at once";
        roundTrip();
    }
    // No round trip follows this value, so it is still queued when the knob is let go. This is the
    // case in which an end could overtake the last value; the count of 0 below shows that it has
    // not been sent early.
    knob->setValue (0.8);
    knob->setGestureActive (false);
    EXPECT_EQ (host.count (HostRecorder::Event::end), 0) << "the end follows the last value";

    roundTrip();
    // The end is deferred and may come later than the passes, so the message loop runs until it is
    // there. The round trip after it gives a late value or a second end the chance to show up in
    // the record.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return host.count (HostRecorder::Event::end) == 1; }));
    roundTrip();

    const auto events = host.events();
    ASSERT_FALSE (events.empty());
    EXPECT_EQ (events.front().kind, HostRecorder::Event::begin);
    EXPECT_EQ (host.count (HostRecorder::Event::begin), 1);
    EXPECT_EQ (host.count (HostRecorder::Event::end), 1);
    std::vector<float> values;
    bool ended = false;
    for (const auto& e : events)
    {
        if (e.kind == HostRecorder::Event::valueChange && e.index == kViolaVolRow)
        {
            EXPECT_FALSE (ended) << "a value after the end: " << e.value;
            values.push_back (e.value);
        }
        // The flag is set after the check above, so a value is reported as late only if an end
        // stood before it in the record.
        ended = ended || e.kind == HostRecorder::Event::end;
    }
    EXPECT_EQ (values, (std::vector<float> { 0.2f, 0.4f, 0.6f, 0.8f }));
    EXPECT_FLOAT_EQ (parameter (kViolaVolRow).getValue(), 0.8f);
    EXPECT_FLOAT_EQ ((float) knob->getValue(), 0.8f);
    // Four calls of setValue make four notifications. An echo from the host that was taken for a
    // new value would push the count above 4.
    EXPECT_EQ (heard.values, 4) << "the editor's own echo changes nothing it shows";
}

// A grab before the host heard the end of the one before carries on as the same gesture; a press that changes
// nothing announces none.
TEST_F (EditorBinding, SecondGrabBeforeTheEndIsTheSameGestureAndAnEmptyPressIsNone)
{
    HostRecorder host (processor());
    auto knob = element (kViolaVolRow);
    knob->setGestureActive (true);
    knob->setValue (0.3);
    roundTrip();
    // Release and new grab follow each other with no pass and no message loop between them, so the
    // end of the first hold is still pending when the second begins and has to be withdrawn.
    knob->setGestureActive (false);
    knob->setGestureActive (true); // grabbed again at once
    knob->setValue (0.35);
    roundTrip();
    EXPECT_EQ (host.count (HostRecorder::Event::end), 0) << "still held";
    knob->setGestureActive (false);
    roundTrip();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return host.count (HostRecorder::Event::end) == 1; }));
    EXPECT_EQ (host.count (HostRecorder::Event::begin), 1);

    knob->setGestureActive (true);
    // The parameter already stands at 0.35, so this press changes nothing. The two value changes
    // counted below are the 0.3 and the 0.35 from before, and begin and end stay at one each.
    knob->setValue (0.35);
    knob->setGestureActive (false);
    roundTrip();
    roundTrip();
    EXPECT_EQ (host.count (HostRecorder::Event::begin), 1) << "no change, no gesture";
    EXPECT_EQ (host.count (HostRecorder::Event::end), 1);
    EXPECT_EQ (host.count (HostRecorder::Event::valueChange, kViolaVolRow), 2);
}

TEST_F (EditorBinding, HostAutomationReachesTheElementOnTheMessageThread)
{
    auto knob = element (kViolaVolRow);
    struct ThreadCheckingListener final : ElementListener
    {
        int onMessageThread = 0, elsewhere = 0;
        void elementChanged (ElementPtr) override
        {
            (juce::MessageManager::getInstance()->isThisTheMessageThread() ? onMessageThread : elsewhere)++;
        }
    } heard;
    knob->addListener (&heard);

    // By the time the check below runs, the automation has called the processor's listeners on the
    // audio thread and a block has been rendered, yet the element must not have been told. Only
    // the message pass may do that.
    automate (kViolaVolRow, 0.25f);
    audio->pass();
    EXPECT_EQ (heard.onMessageThread + heard.elsewhere, 0) << "nothing is told before the message thread runs";
    messagePass();
    EXPECT_EQ (heard.onMessageThread, 1);
    EXPECT_EQ (heard.elsewhere, 0);
    EXPECT_FLOAT_EQ ((float) knob->getValue(), 0.25f);
}

TEST_F (EditorBinding, StateRestoreReachesEditorListenersOnTheMessageThreadOnly)
{
    struct Listener final : PluginWrapperListener
    {
        // Atomic because processorChanged runs with the audio pass, while the test reads the
        // counts from its own thread.
        std::atomic<int> audioSide { 0 }, messageThread { 0 }, messageThreadCallsOffThread { 0 };
        void processorChanged (PluginWrapper*) override { ++audioSide; }
        void processorChangedOnMessageThread (PluginWrapper*) override
        {
            ++messageThread;
            if (! juce::MessageManager::getInstance()->isThisTheMessageThread())
                ++messageThreadCallsOffThread;
        }
    } listener;
    adapter->add (listener, true);
    auto knob = element (kViolaVolRow);
    CountingListener heard;
    knob->addListener (&heard);

    // The state is saved at 0.3 and the parameter then moved to 0.8, so reading 0.3 later proves
    // that the restore took effect. Both are bare setValue calls that notify no listener, so they
    // add nothing to the counts.
    parameter (kViolaVolRow).setValue (0.3f);
    juce::MemoryBlock state;
    adapter->getStateInformation (state);
    parameter (kViolaVolRow).setValue (0.8f);

    adapter->setStateInformation (state);
    // Checked before any pass has run: a restore made on the message thread has told the listener
    // and the element by the time the call returns. The audio-side notification is the part that
    // waits for a pass.
    EXPECT_GE (listener.messageThread.load(), 1);
    EXPECT_GE (heard.everything, 1) << "the element re-reads everything";
    EXPECT_FLOAT_EQ ((float) knob->getValue(), 0.3f);
    audio->pass();
    EXPECT_GE (listener.audioSide.load(), 1) << "the audio-side notification runs with the audio pass";
    EXPECT_EQ (listener.messageThreadCallsOffThread.load(), 0);

    // A change the processor reports on the audio thread still reaches the editor on the message thread.
    const int before = listener.messageThread.load();
    // Here the report starts on the audio thread, so the count must stand still until the message
    // pass and then rise by exactly one.
    audio->runOnAudioThread ([&] { processor().updateHostDisplay(); });
    EXPECT_EQ (listener.messageThread.load(), before);
    messagePass();
    EXPECT_EQ (listener.messageThread.load(), before + 1);
    EXPECT_EQ (listener.messageThreadCallsOffThread.load(), 0);
}

// The instance tells the host a new tail length as a change of latency: the editor's elements are not read
// again, so a list's open menu and a held control stay as they are. A change of the parameters still is one.
TEST_F (EditorBinding, AChangeOfLatencyAloneLeavesTheElementsAsTheyAre)
{
    struct Listener final : PluginWrapperListener
    {
        std::atomic<int> audioSide { 0 }, messageThread { 0 };
        void processorChanged (PluginWrapper*) override { ++audioSide; }
        void processorChangedOnMessageThread (PluginWrapper*) override { ++messageThread; }
    } listener;
    adapter->add (listener, true);
    auto knob = element (kViolaVolRow);
    CountingListener heard;
    knob->addListener (&heard);

    processor().updateHostDisplay (juce::AudioProcessor::ChangeDetails().withLatencyChanged (true));
    roundTrip();
    EXPECT_EQ (listener.audioSide.load(), 0);
    EXPECT_EQ (listener.messageThread.load(), 0);
    EXPECT_EQ (heard.everything, 0) << "the element is not read again";

    // The latency flag is set again, this time with a parameter change beside it. A latency flag
    // therefore must not suppress the notification; it is left out only when latency is all that
    // changed.
    processor().updateHostDisplay (
        juce::AudioProcessor::ChangeDetails().withLatencyChanged (true).withParameterInfoChanged (true));
    roundTrip();
    EXPECT_EQ (listener.audioSide.load(), 1);
    EXPECT_EQ (listener.messageThread.load(), 1);
    EXPECT_EQ (heard.everything, 1) << "a change of the parameters reaches the element";
    knob->removeListener (&heard);
    adapter->remove (listener);
}

TEST_F (EditorBinding, TypedTextsAndSetValuesStayInsideTheRange)
{
    // Numbers beyond the range 0 to 1 take the nearer end, so 1.7 gives 1 and -0.2 gives 0. A text
    // without a number reads as 0 here.
    const struct
    {
        const char* text;
        float value;
    } texts[] = { { "1.7", 1.0f }, { "-0.2", 0.0f }, { "0.25", 0.25f }, { "nonsense", 0.0f } };
    for (const auto& t : texts)
        EXPECT_FLOAT_EQ (adapter->getParameterValueForText (kViolaVolRow, t.text), t.value) << t.text;

    auto knob = element (kViolaVolRow);
    // The order matters: 0.5 comes last because the check after the loop expects to find the
    // parameter still there.
    for (const auto& t : { std::pair { 1.7, 1.0f }, std::pair { -0.2, 0.0f }, std::pair { 0.5, 0.5f } })
    {
        knob->setValue (t.first);
        EXPECT_FLOAT_EQ ((float) knob->getValue(), t.second);
        roundTrip();
        EXPECT_FLOAT_EQ (parameter (kViolaVolRow).getValue(), t.second) << t.first;
    }

    // NaN compares false with both ends of a range, so limiting by comparison alone does not stop
    // it. The write must be dropped, which leaves the 0.5 of the last round.
    knob->setValue (std::nan (""));
    roundTrip();
    EXPECT_FLOAT_EQ (parameter (kViolaVolRow).getValue(), 0.5f) << "a value that is not a number writes nothing";
}

TEST_F (EditorBinding, IncrementsFollowTheParameterSteps)
{
    // A parameter with n steps has n - 1 gaps between 0 and 1, so 25 steps give 1/24 and two steps
    // give 1, for the fine and the coarse increment alike. Only the continuous one tells fine from
    // coarse.
    const struct
    {
        int index;
        double fine, coarse;
    } cases[] = {
        { kViolaVolRow, 0.001, 0.01 },
        { kFormantRow, 1.0 / 24.0, 1.0 / 24.0 },
        { kEnsembleRow, 1.0, 1.0 },
        { 71, 1.0, 1.0 }, // not a parameter
    };
    for (const auto& c : cases)
    {
        auto e = element (c.index);
        EXPECT_DOUBLE_EQ (e->getIncrement (0), c.fine) << c.index;
        EXPECT_DOUBLE_EQ (e->getIncrement (1), c.coarse) << c.index;
    }
}

TEST_F (EditorBinding, InvalidIndexesAnswerNeutrally)
{
    for (const int index : { -1, 71, 5000 })
    {
        EXPECT_FALSE (adapter->isValidParameterIndex (index));
        EXPECT_TRUE (adapter->getParameterName (index).isEmpty()) << index;
        EXPECT_TRUE (adapter->getParameterText (index).isEmpty()) << index;
        EXPECT_TRUE (adapter->getParameterTextForValue (index, 0.5f).isEmpty()) << index;
        EXPECT_FALSE (adapter->isParameterAutomatable (index));
        EXPECT_EQ (adapter->getParameterValue (index), 0.0f);

        auto e = element (index);
        EXPECT_FALSE (e->isValid());
        EXPECT_TRUE (e->getName().isEmpty());
        EXPECT_EQ (e->getValueRange(), ElementRange {});
        // The write to an invalid element must vanish: the value read back is 0, not the 0.5 just
        // set.
        e->setValue (0.5);
        EXPECT_EQ (e->getValue(), 0.0);
    }
    // A valid index as the counterpart, so that the empty names above cannot come from an adapter
    // that answers empty to everything.
    EXPECT_EQ (adapter->getParameterName (kViolaVolRow), "Viola Vol");
    EXPECT_EQ (element (kViolaVolRow)->getName(), "Viola Vol");
}

TEST (EditorPluginAdapter, WithoutProcessorEverythingIsNeutral)
{
    // The adapter takes the queues even without a processor. They are declared first so that they
    // outlive it.
    PerThreadQueues queues (64);
    EditorPluginAdapter adapter (nullptr, queues);
    EXPECT_FALSE (adapter.hasInstance());
    EXPECT_EQ (adapter.getNumParameters(), 0);
    EXPECT_EQ (adapter.getNumPrograms(), 0);
    EXPECT_TRUE (adapter.getProgramName (3).isEmpty());
    EXPECT_TRUE (adapter.getPluginName().isEmpty());
    EXPECT_TRUE (adapter.getPluginDescription().name.isEmpty());
    // These calls return nothing to check; they have to come back without touching the null
    // instance. The zero calls in flight at the end show that none of them left work in a queue.
    adapter.setCurrentProgram (1);
    adapter.setParameterValueNotifyingHost (0, 0.5f);
    adapter.setParameterValue (0, 0.5f);
    adapter.beginParameterGesture (0);
    adapter.endParameterGesture (0);
    EXPECT_EQ (adapter.createEditorIfNeeded(), nullptr);
    EXPECT_EQ (adapter.getCallsInFlight(), 0);
}

TEST_F (EditorBinding, PendingGestureEndOutlivesNoAdapter)
{
    HostRecorder host (processor());
    adapter->beginParameterGesture (kViolaVolRow);
    adapter->endParameterGestureDeferred (kViolaVolRow);
    // The deferred end is still pending here. The count is checked straight after the reset with
    // no pass between, so the end has to be sent while the adapter is being destroyed.
    adapter.reset();
    EXPECT_EQ (host.count (HostRecorder::Event::end), 1) << "the host is not left with an open gesture";
    roundTrip(); // the queued end request is gone with the adapter
    EXPECT_EQ (host.count (HostRecorder::Event::end), 1);
}

TEST_F (EditorBinding, CallsQueuedForADestroyedAdapterNeverRun)
{
    const float before = parameter (kViolaVolRow).getValue();
    adapter->setParameterValueOnAudioThread (kViolaVolRow, 0.125f);
    // The write is only queued so far, as no audio pass has run. The pass after the reset is the
    // one that would have carried it out.
    EXPECT_EQ (adapter->getCallsInFlight(), 1);
    adapter.reset();
    audio->pass();
    EXPECT_FLOAT_EQ (parameter (kViolaVolRow).getValue(), before);
}

TEST_F (EditorBinding, FullAudioQueueNeverBlocksTheAudioThread)
{
    auto knob = element (kViolaVolRow);
    CountingListener heard;
    knob->addListener (&heard);
    const float hostValue = parameter (kViolaVolRow).getValue();

    // Fill the audio locking queue while no audio pass runs. Once the host has been silent for longer than the
    // watchdog allows (on a slow machine, the steps before this one), the stand-in audio thread runs a pass for
    // every call posted and drains the queue: a host block brings the host back, and the queue is filled once the
    // stand-in has stopped.
    auto& queue = processor().getQueues().getAudioQueue();
    audio->pass();
    while (processor().getAudioThread().getDummyThread().isThreadRunning())
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    // The capacity bounds the number of tries, so the loop ends even if the queue does not fill.
    // The writes go to another parameter than the one under test, whose value and notifications
    // stay undisturbed.
    for (std::size_t i = 0; i < queue.getCapacity() && ! queue.isFull(); ++i)
        adapter->setParameterValueOnAudioThread (kFormantRow, 0.5f);
    ASSERT_TRUE (queue.isFull());

    // Host automation on the audio thread, the one thread that drains that queue: it returns at once.
    automate (kViolaVolRow, 0.75f);
    // The audio thread cannot wait for room in a queue that it alone empties; it would wait for
    // itself. The notification is dropped and counted instead.
    EXPECT_GE (adapter->getDroppedNotifications(), 1);

    // A write the queue refuses is not shown as if it had been made.
    knob->setValue (0.9);
    // The notification of 0.75 may have been dropped, so the element can't rely on having been
    // told: after the refusal it has to read the value from the plug-in.
    EXPECT_FLOAT_EQ ((float) knob->getValue(), 0.75f) << "the element shows the plug-in's value again";
    EXPECT_EQ (heard.values, 1);
    EXPECT_NE (hostValue, 0.9f);

    audio->pass();
    messagePass();
    EXPECT_FALSE (queue.isFull());
    knob->setValue (0.4);
    roundTrip();
    EXPECT_FLOAT_EQ (parameter (kViolaVolRow).getValue(), 0.4f);
}

TEST_F (EditorBinding, DestroyingTheElementCancelsItsQueuedWrite)
{
    const float before = parameter (kViolaVolRow).getValue();
    auto knob = element (kViolaVolRow);
    // The new value lies at least 0.4 from the current one (0.6 gives 0.1, 0.5 gives 0.9), so a
    // write that got through could not pass for an unchanged value.
    knob->setValue (before > 0.5f ? 0.1 : 0.9);
    // The adapter stays alive here, so the queued write has to be cancelled by the end of the
    // element itself.
    knob.reset();
    roundTrip();
    EXPECT_FLOAT_EQ (parameter (kViolaVolRow).getValue(), before);
}

TEST (EditorPluginAdapterHost, Vst3HostHearsEveryValueAgainAfterAProgramChange)
{
    for (const auto type : { juce::AudioProcessor::wrapperType_VST3, juce::AudioProcessor::wrapperType_VST })
    {
        // JUCE reads this type when a processor is constructed, so it must be set before the
        // harness is made. It is put back to undefined right after, so that processors made later
        // do not inherit it.
        juce::AudioProcessor::setTypeOfNextNewPlugin (type);
        InstrumentHarness harness;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        ASSERT_TRUE (harness.settle());
        auto& p = harness.processor();
        ASSERT_EQ (p.wrapperType, type);

        EditorPluginAdapter adapter (unowned (p), p.getQueues());
        HostRecorder host (p);
        adapter.setCurrentProgram (0);
        const int count = p.getParameters().size();
        if (type == juce::AudioProcessor::wrapperType_VST3)
        {
            // The wait looks at the total, which repeated reports of one parameter could also
            // reach; the loop below therefore checks that each parameter was reported exactly
            // once.
            ASSERT_TRUE (pumpMessagesUntil ([&] { return host.count (HostRecorder::Event::valueChange) >= count; }));
            for (int i = 0; i < count; ++i)
                EXPECT_EQ (host.count (HostRecorder::Event::valueChange, i), 1) << i;
        }
        else
        {
            // Silence can't be waited for, so the message loop gets 100 ms in which an unwanted
            // report could arrive.
            pumpMessagesFor (100);
            EXPECT_EQ (host.count (HostRecorder::Event::valueChange), 0);
        }
    }
}

TEST_F (EditorBinding, AudioPassesAndEditorWritesRunTogether)
{
    // Without this there would be two threads able to call processBlock on the same processor.
    audio.reset(); // this test drives the audio thread itself
    auto knob = element (kViolaVolRow);
    auto other = element (kFormantRow);
    CountingListener heard;
    knob->addListener (&heard);
    other->addListener (&heard);

    std::atomic<bool> stop { false };
    // Both threads wait here for each other, so the editor's writes do not run out before the
    // audio thread has started.
    std::latch started (2);
    std::thread audioThread (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 64);
            juce::MidiBuffer midi;
            started.arrive_and_wait();
            for (int block = 0; ! stop.load(); ++block)
            {
                processor().processBlock (buffer, midi);
                if (block % 3 == 0)
                {
                    // Gives the 25 steps as k/24: block 27 gives 2/24. Only every third block
                    // automates, but as 3 and 25 share no factor, all steps come up in the course
                    // of 75 blocks.
                    const float v = (float) (block % 25) / 24.0f;
                    parameter (kFormantRow).setValue (v);
                    parameter (kFormantRow).sendValueChangedMessageToListeners (v);
                }
            }
            processor().processBlock (buffer, midi); // delivers what the last automation reported
        });

    started.arrive_and_wait();
    for (int i = 0; i < 400; ++i)
    {
        // True for one round in 50 and false in the next, so the 400 rounds make eight short
        // grabs, and most values are written with no gesture held.
        knob->setGestureActive (i % 50 == 0);
        knob->setValue ((double) (i % 100) / 100.0);
        messagePass();
    }
    knob->setValue (0.42);
    // Let the last write travel: audio passes keep running until the host has it.
    const bool arrived = pumpMessagesUntil (
        [&]
        {
            messagePass();
            return std::abs (parameter (kViolaVolRow).getValue() - 0.42f) < 1.0e-6f;
        });
    stop = true;
    audioThread.join();

    // The host's last value reaches the element through the queue and the message loop, however busy the machine.
    const float formant = parameter (kFormantRow).getValue();
    pumpMessagesUntil (
        [&]
        {
            messagePass();
            return (float) other->getValue() == formant;
        });

    EXPECT_TRUE (arrived);
    EXPECT_FLOAT_EQ ((float) knob->getValue(), 0.42f);
    EXPECT_FLOAT_EQ ((float) other->getValue(), formant) << "the element ends on the host's last value";
}
