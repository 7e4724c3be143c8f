// The editor over the real instrument and its shipped page: values the user enters on the page reach the
// host as one gesture each, and host changes move the control. The test's thread is the message thread; the
// audio thread is the test's own driver.
#include "tests/shell/harness/InstrumentHarness.h"
#include "tests/ui/editor/EditorTestSupport.h"
#include "ui/editor/AudioProcessorEditorSynthWrappers.h"
#include "ui/pages/PageBuilder.h"
#include "ui/widgets/ConnectableEditNumberSlider.h"

#include <gtest/gtest.h>

#include <set>

using vantor::harness::InstrumentHarness;
using namespace vantor::test;

namespace
{
// The instance as the editor sees it: its queues, nothing stored, no presets.
class QueuesOnlyEnvironment : public EditorEnvironment
{
public:
    explicit QueuesOnlyEnvironment (PerThreadQueues& q) : queues (q) {}

    double readGuiScale() override { return 1.0; }
    void writeGuiScale (double) override {}
    juce::String getUserGuideBaseAddress() override { return {}; }
    juce::String getUpdateFeedBaseAddress() override { return {}; }
    void clearUpdateInfo() override {}
    bool remindLater() override { return false; }
    bool hasPresetList() override { return false; }
    bool presetFileExists (int) override { return false; }
    void rescanPresets() override {}
    void setCurrentPresetName (const juce::String&) override {}
    juce::File getPresetFolder() override { return {}; }
    std::optional<juce::String> loadPresetFile (const juce::File&) override { return std::nullopt; }
    std::optional<juce::String> savePresetFile (const juce::File&) override { return std::nullopt; }
    PerThreadQueues* getQueues() override { return &queues; }

private:
    PerThreadQueues& queues;
};

template <typename Widget>
void collect (juce::Component& parent, std::vector<Widget*>& out)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* widget = dynamic_cast<Widget*> (child))
            out.push_back (widget);
        collect (*child, out);
    }
}

struct EditorOverTheInstrument : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE (harness.settle());
        audio = std::make_unique<AudioPassDriver> (processor());
        editor = std::make_unique<AudioProcessorEditorSynthWrappers> (
            processor(), buildPageDescription (juce::File (VANTOR_SKIN_FOLDER).getChildFile ("GUI-Popout.json"), 1.0f),
            std::make_unique<QueuesOnlyEnvironment> (processor().getQueues()), 1.0f);
        messagePass();
    }

    void TearDown() override
    {
        editor.reset();
        audio.reset();
    }

    VantorProcessor& processor() { return harness.processor(); }
    void messagePass() { processor().getQueueRunner().timerCallback(); }
    void roundTrip()
    {
        for (int i = 0; i < 2; ++i)
        {
            audio->pass();
            messagePass();
        }
    }

    InstrumentHarness harness;
    std::unique_ptr<AudioPassDriver> audio;
    std::unique_ptr<AudioProcessorEditorSynthWrappers> editor;
};
} // namespace

TEST_F (EditorOverTheInstrument, NumberFieldsReachTheHostAsOneGestureAndFollowIt)
{
    ASSERT_NE (editor->getAdapter(), nullptr);
    ASSERT_NE (editor->getPage(), nullptr);

    std::vector<ConnectableEditNumberSlider*> fields;
    collect (editor->getPage()->getContent(), fields);
    ASSERT_FALSE (fields.empty());

    std::set<int> reached;
    for (auto* field : fields)
    {
        auto& slider = field->getSlider();
        EXPECT_TRUE (field->isVisible()) << "an unbound field hides: " << slider.getName();

        HostRecorder host (processor());
        const auto target = slider.getValue() != slider.getMinimum() ? slider.getMinimum() : slider.getMaximum();
        slider.enterText (juce::String (target));
        roundTrip();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return host.count (HostRecorder::Event::end) >= 1; })) << slider.getName();
        roundTrip();

        const auto events = host.events();
        ASSERT_FALSE (events.empty());
        const auto index = events.front().index;
        EXPECT_EQ (events.front().kind, HostRecorder::Event::begin) << slider.getName();
        EXPECT_EQ (host.count (HostRecorder::Event::begin), 1) << slider.getName();
        EXPECT_EQ (host.count (HostRecorder::Event::end), 1) << slider.getName();
        EXPECT_GE (host.count (HostRecorder::Event::valueChange, index), 1) << slider.getName();
        for (const auto& e : events)
        {
            if (e.kind != HostRecorder::Event::processorChange)
            {
                EXPECT_EQ (e.index, index) << "one parameter per field: " << slider.getName();
            }
        }
        EXPECT_FLOAT_EQ (slider.getValue(), target) << slider.getName();
        reached.insert (index);

        // The host moves it back to where it was in the middle of its range.
        auto& parameter = *processor().getParameters()[index];
        const auto before = slider.getValue();
        const auto hostValue = parameter.getValue() > 0.5f ? 0.0f : 1.0f;
        audio->runOnAudioThread (
            [&]
            {
                parameter.setValue (hostValue);
                parameter.sendValueChangedMessageToListeners (hostValue);
            });
        roundTrip();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return slider.getValue() != before; }))
            << "the host's change moves " << slider.getName();
    }

    EXPECT_EQ (reached.size(), fields.size()) << "each field drives its own parameter";
}
