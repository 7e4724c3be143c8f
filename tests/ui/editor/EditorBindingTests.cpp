// The editor over the real instrument and its shipped page: values the user enters on the page reach the
// host as one gesture each, and host changes move the control. The test's thread is the message thread; the
// audio thread is the test's own driver.
#include "tests/shell/harness/InstrumentHarness.h"
#include "tests/ui/editor/EditorTestSupport.h"
#include "ui/editor/AudioProcessorEditorSynthWrappers.h"
#include "ui/pages/ComponentFactory.h"
#include "ui/pages/PageBuilder.h"
#include "ui/widgets/ConnectableEditNumberSlider.h"
#include "ui/widgets/TouchConnectableButton.h"
#include "ui/widgets/TouchConnectableKnob.h"
#include "ui/widgets/TouchConnectableSlider.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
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

namespace
{
// One control of the page as the test works it: its name, what the user does to it, and the value it shows.
struct Control
{
    juce::String name;
    std::function<void()> edit;
    std::function<double()> shown;
};

std::vector<Control> controlsOf (juce::Component& page)
{
    std::vector<Control> controls;

    std::vector<ConnectableEditNumberSlider*> fields;
    collect (page, fields);
    for (auto* field : fields)
    {
        auto* slider = &field->getSlider();
        controls.push_back ({ "field " + slider->getName(),
                              [slider]
                              {
                                  const auto target = slider->getValue() != slider->getMinimum() ? slider->getMinimum()
                                                                                                 : slider->getMaximum();
                                  slider->enterText (juce::String (target));
                              },
                              [slider] { return (double) slider->getValue(); } });
    }

    std::vector<TouchConnectableButton*> buttons;
    collect (page, buttons);
    for (auto* button : buttons)
    {
        auto* toggle = &button->getButton();
        controls.push_back ({ "button " + button->getName(), [toggle] { toggle->flip(); },
                              [toggle] { return toggle->value.get() ? 1.0 : 0.0; } });
    }

    // Knobs and sliders are worked as a finger does it: pressed on their touch target, dragged over their
    // whole drag length towards the far end of the range, lifted.
    const auto slide = [] (juce::Component& owner, TouchSliderWithOverlay<double, double>& control)
    {
        auto* target = control.getTouchTarget();
        const auto towardsTop = control.getProportion() < 0.5;
        const auto length = (float) control.getDragLengthInPixels();
        const auto horizontal = control.getOrientation() == TouchSlider::horizontalDrag;
        const auto move = horizontal ? juce::Point<float> (towardsTop ? length : -length, 0.0f)
                                     : juce::Point<float> (0.0f, towardsTop ? -length : length);
        auto& surface = target != nullptr ? static_cast<juce::Component&> (*target) : owner;
        auto& processor = target != nullptr ? target->processor : control.getGestures();
        const auto from = surface.getLocalBounds().toFloat().getCentre();
        const auto down = surface.localPointToGlobal (from).toInt();
        processor.handlePress (TouchEvent::at (surface, from, 0, down));
        processor.handleDrag (TouchEvent::at (surface, from + move, 0, down));
        processor.handleRelease (TouchEvent::at (surface, from + move, 0, down));
    };

    std::vector<TouchConnectableKnob*> knobs;
    collect (page, knobs);
    for (auto* knob : knobs)
    {
        // A knob of an unused slot is bound to no parameter and hidden; there is nothing to play.
        if (! knob->getHandle().isValid())
            continue;
        auto* control = &knob->getControl();
        controls.push_back ({ "knob " + knob->getHandle().getName(), [knob, control, slide] { slide (*knob, *control); },
                              [control] { return control->value.get(); } });
    }

    std::vector<TouchConnectableSlider*> sliders;
    collect (page, sliders);
    for (auto* slider : sliders)
    {
        auto* control = &slider->getControl();
        controls.push_back ({ "slider " + slider->getName(), [slider, control, slide] { slide (*slider, *control); },
                              [control] { return control->value.get(); } });
    }

    return controls;
}

// The record kinds of the page's definitions that the factory still builds as null components, with how
// many records of each kind the definitions hold.
std::map<juce::String, int> kindsWithoutWidget (const DefinitionsMap& definitions)
{
    std::map<juce::String, int> kinds;
    for (const auto& [name, entry] : definitions)
        for (const auto& child : entry.first.components)
            if (! hasWidgetCreator (child.data.index()))
                ++kinds[typeNameOf (child.data)];
    return kinds;
}
} // namespace

// The page's local store reaches the data model once the page is built: a local value is live and kept.
TEST_F (EditorOverTheInstrument, ThePageStoreEntersTheDataModelWithThePage)
{
    auto element = editor->getDataModel().getElement ("Local/2/Volume");
    ASSERT_NE (element, nullptr);
    EXPECT_TRUE (element->isValid());
    element->setValue (1.0);
    EXPECT_EQ (editor->getDataModel().getElement ("Local/2/Volume")->getValue(), 1.0);
}

TEST_F (EditorOverTheInstrument, ControlsReachTheHostAsOneGestureAndFollowIt)
{
    ASSERT_NE (editor->getAdapter(), nullptr);
    ASSERT_NE (editor->getPage(), nullptr);

    const auto controls = controlsOf (editor->getPage()->getContent());
    ASSERT_FALSE (controls.empty());
    RecordProperty ("controls_worked", (int) controls.size());

    std::set<int> reached;
    for (const auto& control : controls)
    {
        SCOPED_TRACE (control.name);

        HostRecorder host (processor());
        control.edit();
        roundTrip();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return host.count (HostRecorder::Event::end) >= 1; }));
        roundTrip();

        const auto events = host.events();
        ASSERT_FALSE (events.empty());
        const auto index = events.front().index;
        EXPECT_EQ (events.front().kind, HostRecorder::Event::begin);
        EXPECT_EQ (host.count (HostRecorder::Event::begin), 1);
        EXPECT_EQ (host.count (HostRecorder::Event::end), 1);
        EXPECT_GE (host.count (HostRecorder::Event::valueChange, index), 1);
        for (const auto& e : events)
        {
            if (e.kind != HostRecorder::Event::processorChange)
            {
                EXPECT_EQ (e.index, index) << "one parameter per control";
            }
        }
        reached.insert (index);

        // The host moves the parameter to the other end of its range; the control follows.
        auto& parameter = *processor().getParameters()[index];
        const auto before = control.shown();
        const auto hostValue = parameter.getValue() > 0.5f ? 0.0f : 1.0f;
        audio->runOnAudioThread (
            [&]
            {
                parameter.setValue (hostValue);
                parameter.sendValueChangedMessageToListeners (hostValue);
            });
        roundTrip();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return control.shown() != before; })) << "the host's change moves it";
    }

    EXPECT_EQ (reached.size(), controls.size()) << "each control drives its own parameter";
}

TEST_F (EditorOverTheInstrument, KnobsAndSlidersOfTheShippedPageAreLiveWidgets)
{
    ASSERT_NE (editor->getPage(), nullptr);
    auto& page = editor->getPage()->getContent();

    std::vector<TouchConnectableKnob*> knobs;
    collect (page, knobs);
    EXPECT_FALSE (knobs.empty());

    for (const std::size_t kind : { std::size_t (13), std::size_t (14), std::size_t (19) })
        EXPECT_TRUE (hasWidgetCreator (kind)) << "record kind " << kind;

    const auto description = buildPageDescription (juce::File (VANTOR_SKIN_FOLDER).getChildFile ("GUI-Popout.json"),
                                                   1.0f);
    ASSERT_NE (description.getDefinitions(), nullptr);
    const auto unbuilt = kindsWithoutWidget (*description.getDefinitions());

    juce::String listed;
    for (const auto& [kind, count] : unbuilt)
        listed << kind << " x" << count << "; ";
    RecordProperty ("kinds_still_null", listed.toStdString());

    for (const auto* built : { "Knob", "Knob Overlay", "Slider" })
        EXPECT_EQ (unbuilt.count (built), 0u) << built << " is still a null component";

    std::vector<ConnectableNullComponent*> nulls;
    collect (page, nulls);
    EXPECT_EQ (nulls.empty(), unbuilt.empty()) << "kinds still null: " << listed;
}
