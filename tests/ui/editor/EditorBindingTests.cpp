// The editor over the real instrument and its shipped page: values the user enters on the page reach the
// host as one gesture each, and host changes move the control. The test's thread is the message thread; the
// audio thread is the test's own driver.
#include "tests/shell/harness/InstrumentHarness.h"
#include "tests/ui/editor/EditorTestSupport.h"
#include "ui/editor/AudioProcessorEditorSynthWrappers.h"
#include "ui/pages/ComponentFactory.h"
#include "ui/pages/ImageLoadingPool.h"
#include "ui/pages/PageBuilder.h"
#include "ui/widgets/ConnectableEditNumberSlider.h"
#include "ui/widgets/TouchConnectableButton.h"
#include "ui/widgets/TouchConnectableComboBox.h"
#include "ui/widgets/TouchConnectableKnob.h"
#include "ui/widgets/TouchConnectableSlider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

using vantor::harness::InstrumentHarness;
using namespace vantor::test;

namespace
{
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

    // Runs `edit` and checks that the control moved and that the host heard one gesture on one parameter;
    // then the host moves that parameter to the other end of its range, and `shown` must follow. Answers
    // the parameter's index, or -1 when a check stopped it.
    int expectOneGestureAndFollowing (const std::function<void()>& edit, const std::function<double()>& shown)
    {
        int reachedIndex = -1;
        [&]
        {
            HostRecorder host (processor());
            const auto beforeEdit = shown();
            edit();
            roundTrip();
            ASSERT_TRUE (pumpMessagesUntil ([&] { return host.count (HostRecorder::Event::end) >= 1; }))
                << "the change reaches the host";
            roundTrip();
            EXPECT_NE (shown(), beforeEdit) << "the control moved";

            // The instance may tell the host of a change of its own (a new tail length) at any time: the
            // control's gesture is what the host hears of its parameters, and it starts with its begin.
            const auto events = host.events();
            const auto first = std::find_if (events.begin(), events.end(),
                                             [] (const HostRecorder::Event& e)
                                             { return e.kind != HostRecorder::Event::processorChange; });
            ASSERT_NE (first, events.end());
            const auto index = first->index;
            EXPECT_EQ (first->kind, HostRecorder::Event::begin);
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
            reachedIndex = index;

            // The host moves the parameter to the other end of its range; the control follows.
            auto& parameter = *processor().getParameters()[index];
            const auto before = shown();
            const auto hostValue = parameter.getValue() > 0.5f ? 0.0f : 1.0f;
            audio->runOnAudioThread (
                [&]
                {
                    parameter.setValue (hostValue);
                    parameter.sendValueChangedMessageToListeners (hostValue);
                });
            roundTrip();
            ASSERT_TRUE (pumpMessagesUntil ([&] { return shown() != before; })) << "the host's change moves it";
        }();
        return reachedIndex;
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
        reached.insert (expectOneGestureAndFollowing (control.edit, control.shown));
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

namespace
{
// The mouse as the window system delivers it: events handed to the editor's window at points of its
// components, with times that move on by themselves.
class WindowMouse
{
public:
    explicit WindowMouse (juce::Component& windowToUse) : window (windowToUse) {}

    void press (juce::Component& c, juce::Point<float> at) { send (c, at, juce::ModifierKeys::leftButtonModifier, 30); }
    void moveTo (juce::Component& c, juce::Point<float> at)
    {
        send (c, at, juce::ModifierKeys::leftButtonModifier, 30);
    }
    void release (juce::Component& c, juce::Point<float> at) { send (c, at, {}, 30); }

    void click (juce::Component& c) { click (c, c.getLocalBounds().toFloat().getCentre()); }
    void click (juce::Component& c, juce::Point<float> at)
    {
        press (c, at);
        release (c, at);
    }

    // Pressed at the centre, moved by `by` in `steps` equal moves, let go there.
    void drag (juce::Component& c, juce::Point<float> by, int steps = 6)
    {
        const auto from = c.getLocalBounds().toFloat().getCentre();
        press (c, from);
        for (int i = 1; i <= steps; ++i)
            moveTo (c, from + by * ((float) i / (float) steps));
        release (c, from + by);
    }

    // A pause the window system would see between two gestures: no double click joins them.
    void pause() { time += 2000; }

private:
    void send (juce::Component& c, juce::Point<float> at, juce::ModifierKeys buttons, int afterMs)
    {
        auto* peer = window.getPeer();
        ASSERT_NE (peer, nullptr);
        time += afterMs;
        const auto inWindow = window.getLocalPoint (&c, at);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inWindow, buttons,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                time);
    }

    juce::Component& window;
    juce::int64 time = juce::Time::currentTimeMillis();
};

// One row of the table: a control of the page, what the mouse does to it, and what it shows.
struct MouseRow
{
    juce::String name;
    std::function<void (WindowMouse&)> work;
    std::function<double()> shown;
};

// Every control of the page, worked with the mouse as a player does it.
std::vector<MouseRow> mouseRowsOf (GuiScriptablePage& page, juce::Component& window)
{
    std::vector<MouseRow> rows;
    auto& content = page.getContent();

    // Number fields: dragged up (or down at the top of their range) over 24 pixels.
    std::vector<ConnectableEditNumberSlider*> fields;
    collect (content, fields);
    for (auto* field : fields)
    {
        auto* slider = &field->getSlider();
        rows.push_back ({ "field " + slider->getName(),
                          [slider] (WindowMouse& mouse)
                          {
                              const auto up = slider->getValue() < slider->getMaximum();
                              mouse.drag (*slider, { 0.0f, up ? -24.0f : 24.0f });
                          },
                          [slider] { return (double) slider->getValue(); } });
    }

    // Switches: clicked.
    std::vector<TouchConnectableButton*> buttons;
    collect (content, buttons);
    for (auto* button : buttons)
    {
        auto* toggle = &button->getButton();
        rows.push_back ({ "switch " + button->getName(), [button] (WindowMouse& mouse) { mouse.click (*button); },
                          [toggle] { return toggle->value.get() ? 1.0 : 0.0; } });
    }

    // Knobs and sliders: pressed and dragged over their whole drag length towards the far end.
    const auto slide = [] (WindowMouse& mouse, juce::Component& owner, TouchSliderWithOverlay<double, double>& control)
    {
        const auto towardsTop = control.getProportion() < 0.5;
        const auto length = (float) control.getDragLengthInPixels() + 4.0f;
        const auto horizontal = control.getOrientation() == TouchSlider::horizontalDrag;
        mouse.drag (owner, horizontal ? juce::Point<float> (towardsTop ? length : -length, 0.0f)
                                      : juce::Point<float> (0.0f, towardsTop ? -length : length));
    };

    std::vector<TouchConnectableKnob*> knobs;
    collect (content, knobs);
    for (auto* knob : knobs)
    {
        if (! knob->getHandle().isValid())
            continue;
        auto* control = &knob->getControl();
        rows.push_back ({ "knob " + knob->getHandle().getName(),
                          [knob, control, slide] (WindowMouse& mouse) { slide (mouse, *knob, *control); },
                          [control] { return control->value.get(); } });
    }

    std::vector<TouchConnectableSlider*> sliders;
    collect (content, sliders);
    for (auto* slider : sliders)
    {
        auto* control = &slider->getControl();
        rows.push_back ({ "slider " + slider->getName(),
                          [slider, control, slide] (WindowMouse& mouse) { slide (mouse, *slider, *control); },
                          [control] { return control->value.get(); } });
    }

    // List choices: a double click opens the menu over the page, a click on another row chooses it.
    std::vector<TouchConnectableComboBox*> boxes;
    collect (content, boxes);
    for (auto* wrapper : boxes)
    {
        auto* box = &wrapper->getBox();
        // The choice of an effect that has none is bound to no parameter and hidden; there is nothing to play.
        if (box->getNumItems() == 0)
            continue;
        auto* host = &page.getMenuHost();
        rows.push_back (
            { "list " + box->getListName(),
              [box, host, win = &window] (WindowMouse& mouse)
              {
                  mouse.click (*box);
                  mouse.click (*box);
                  ASSERT_TRUE (host->isMenuOpen()) << "a double click opens the menu";
                  auto& overlay = host->getOverlay();
                  auto& viewport = overlay.getViewport();
                  ASSERT_TRUE (pumpMessagesUntil (
                      [&] { return ! juce::Desktop::getInstance().getAnimator().isAnimating (&viewport); }));

                  static bool pictured = false;
                  if (! std::exchange (pictured, true))
                  {
                      const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile ("artefacts");
                      folder.createDirectory();
                      juce::FileOutputStream out (folder.getChildFile ("editor-menu.png"));
                      out.setPosition (0);
                      out.truncate();
                      juce::PNGImageFormat().writeImageToStream (win->createComponentSnapshot (win->getLocalBounds()),
                                                                 out);
                  }

                  auto& list = overlay.getList();
                  ASSERT_GE (list.getNumRows(), 2);
                  // The row of the current choice is scrolled to the top; its neighbour is in view too.
                  const int current = (int) box->getValue() - 1;
                  const int row = current + 1 < list.getNumRows() ? current + 1 : current - 1;
                  mouse.click (list, list.getRowBounds (row).toFloat().getCentre());
                  EXPECT_FALSE (host->isMenuOpen()) << "a choice closes the menu";
              },
              [box] { return (double) box->getValue(); } });
    }

    return rows;
}
} // namespace

// Every control of the shipped page, worked through the editor's window with the mouse: the host hears
// each change as one gesture on the control's own parameter, and the control follows the host.
TEST_F (EditorOverTheInstrument, EveryControlWorksWithTheMouseAsOneGestureAndFollowsTheHost)
{
    ASSERT_NE (editor->getPage(), nullptr);
    editor->setTopLeftPosition (0, 0);
    editor->addToDesktop (0);
    editor->setVisible (true);
    pumpMessagesFor (50);

    // The title stands at the top left of the page, light on the dark header.
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
    int titlePixels = 0;
    for (int y = 35 + 8; y < 35 + 36; ++y)
        for (int x = 20; x < 140; ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.6f)
                ++titlePixels;
    EXPECT_GT (titlePixels, 60) << "the title is drawn";

    const auto rows = mouseRowsOf (*editor->getPage(), *editor);
    EXPECT_EQ ((int) rows.size(), 71);
    EXPECT_EQ ((int) rows.size(), processor().getParameters().size()) << "every parameter has its control";

    WindowMouse mouse (*editor);
    std::set<int> reached;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        mouse.pause();

        reached.insert (expectOneGestureAndFollowing ([&] { row.work (mouse); }, [&] { return row.shown(); }));
    }

    EXPECT_EQ (reached.size(), rows.size()) << "each control drives its own parameter";
    editor->removeFromDesktop();
}

namespace
{
// The threads of this process that carry `name`.
int threadsNamed (const juce::String& name)
{
    int count = 0;
    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        if (task.getChildFile ("comm").loadFileAsString().trim() == name)
            ++count;
    return count;
}
} // namespace

// The image workers start with the first page an editor builds, not with the instance: a process that
// never opens an editor has none. Run in a fresh process of its own, where no editor was built before.
TEST (ImageLoading, TheWorkersStartWithTheFirstEditorNotWithTheInstance)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (
        {
            InstrumentHarness harness;
            if (! harness.settle())
                std::_Exit (3);
            const auto name = juce::String (ThreadPool::imageLoadingThreadName);
            if (threadsNamed (name) != 0)
                std::_Exit (1);

            AudioProcessorEditorSynthWrappers editor (
                harness.processor(),
                buildPageDescription (juce::File (VANTOR_SKIN_FOLDER).getChildFile ("GUI-Popout.json"), 1.0f),
                std::make_unique<QueuesOnlyEnvironment> (harness.processor().getQueues()), 1.0f);
            std::_Exit (threadsNamed (name) > 0 ? 0 : 2);
        },
        ::testing::ExitedWithCode (0), "");
}

// Choosing a preset in the top bar goes through the editor's adapter, which has a VST3 host read every
// value again after the program change.
TEST (EditorPresetBar, AChosenPresetReachesAVst3HostWithEveryValue)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
    InstrumentHarness harness;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    ASSERT_EQ (harness.processor().wrapperType, juce::AudioProcessor::wrapperType_VST3);
    ASSERT_TRUE (harness.settle());

    auto& processor = harness.processor();
    AudioPassDriver audio (processor);
    AudioProcessorEditorSynthWrappers editor (
        processor, buildPageDescription (juce::File (VANTOR_SKIN_FOLDER).getChildFile ("GUI-Popout.json"), 1.0f),
        std::make_unique<QueuesOnlyEnvironment> (processor.getQueues(), true), 1.0f);

    HostRecorder host (processor);
    editor.selectPreset (0);
    const auto parameters = processor.getParameters().size();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return host.count (HostRecorder::Event::valueChange) >= parameters; }))
        << "the host heard " << host.count (HostRecorder::Event::valueChange) << " of " << parameters << " values";
}
