// The built plug-in's editor worked with the mouse in a host's window (real X events, both formats): lists chosen
// by a click on their rows, the order in which the host hears each kind of control's gesture (quiet, and beside
// processors busy with other work), and the dialogs the editor opens, which go with it.
#include "tests/host/EditorInHostWindow.h"
#include "tests/support/MessagePump.h"

#include <X11/keysym.h>

#include <atomic>
#include <functional>
#include <sstream>
#include <thread>

using namespace vantor::test;
using vantor::host::HostedEdit;

namespace
{
// Threads that keep every processor busy while they live.
class CpuLoad
{
public:
    explicit CpuLoad (unsigned threads)
    {
        for (unsigned i = 0; i < threads; ++i)
            workers.emplace_back (
                [this]
                {
                    volatile double x = 1.0;
                    while (! stop.load (std::memory_order_relaxed))
                        x = x * 1.0000001 + 1.0e-9;
                });
    }

    ~CpuLoad()
    {
        stop.store (true);
        for (auto& w : workers)
            w.join();
    }

private:
    std::atomic<bool> stop { false };
    std::vector<std::thread> workers;
};

std::string describe (const std::vector<HostedEdit>& edits)
{
    std::ostringstream out;
    for (const auto& e : edits)
        out << (e.kind == HostedEdit::Kind::begin ? " begin "
                : e.kind == HostedEdit::Kind::end ? " end "
                                                  : " value ")
            << e.parameter << (e.kind == HostedEdit::Kind::value ? "=" + std::to_string (e.value) : std::string());
    return out.str();
}

// The host's record after one action on `parameter`: `gestures` gestures on it and none on any other parameter,
// each one begin, its values, end; no gesture without a value, and no value of its own after its end (a host's
// re-reading of the value it ended on aside).
void expectGestures (const std::vector<HostedEdit>& edits, int parameter, int gestures)
{
    SCOPED_TRACE ("the host heard:" + describe (edits));
    int begun = 0;
    bool open = false, valueInGesture = false;
    std::optional<float> endedOn;
    for (const auto& e : edits)
    {
        if (e.parameter != parameter)
        {
            EXPECT_EQ (e.kind, HostedEdit::Kind::value) << "a gesture on parameter " << e.parameter << ", beneath";
            continue;
        }
        switch (e.kind)
        {
            case HostedEdit::Kind::begin:
                EXPECT_FALSE (open) << "a gesture begun inside another";
                open = true;
                valueInGesture = false;
                ++begun;
                break;
            case HostedEdit::Kind::value:
                if (open)
                {
                    valueInGesture = true;
                    endedOn = e.value;
                }
                else
                {
                    EXPECT_TRUE (endedOn.has_value() && *endedOn == e.value)
                        << "a value outside its gesture: " << e.value;
                }
                break;
            case HostedEdit::Kind::end:
                EXPECT_TRUE (open) << "an end without a begin";
                EXPECT_TRUE (valueInGesture) << "a gesture without a value";
                open = false;
                break;
        }
    }
    EXPECT_FALSE (open) << "a gesture left open";
    EXPECT_EQ (begun, gestures);
}

class EditorMouseInHostWindow : public EditorInHostWindow
{
protected:
    // The number of items of each list control.
    static int itemsOf (const PageControl& control)
    {
        switch (control.parameter)
        {
            case 30: return 25;
            case 43: return 32;
            case 55: return 20;
            default: return 3;
        }
    }

    // Where the open list of `control` shows its item `item` (from 0): the list's panel (426 x 800, a 110 px title
    // strip over a view of 690 px, rows of 80 px) fills the page's height and stands in its middle, and its view
    // starts at the item the control has, as far as the list reaches.
    juce::Point<int> listRow (const PageControl& control, int item)
    {
        const int items = itemsOf (control);
        const int current = juce::roundToInt (plugin->parameterValue (control.parameter) * (float) (items - 1));
        const int viewTop = juce::jlimit (0, std::max (0, items * 80 - 690), current * 80);
        const double s = (editorBounds.height - topBarHeight) / 800.0;
        const double panelX = std::max (0.0, (editorBounds.width / s - 426.0) / 2.0) * s;
        return host->toScreen ({ (int) std::lround (panelX + 213.0 * s),
                                 topBarHeight + (int) std::lround ((110.0 + 80.0 * item - viewTop + 40.0) * s) });
    }

    // Opens the list of a list control with a double click, and waits for its slide-in.
    void openList (const PageControl& control)
    {
        doubleClick (screenPointOf (control));
        run (600);
    }

    // Gives the control its first item by its keys (no gesture when it has it already).
    void chooseFirstItemByKeys (const PageControl& control)
    {
        host->click (screenPointOf (control));
        run (300);
        const auto before = plugin->gestures();
        host->type ("1");
        host->key (XK_Return);
        runForGestures (before, plugin->parameterValue (control.parameter) != 0.0f ? 1 : 0);
        ASSERT_EQ (plugin->parameterValue (control.parameter), 0.0f);
    }

    // A number for the number field that differs from the one it shows.
    juce::String otherNumber (const char* one, const char* other)
    {
        return textOf (numberField.parameter) == one ? other : one;
    }

    // Opens the editor again in a window made anew, as a host does; false when the plug-in shows none.
    bool openEditorInNewWindow()
    {
        host = std::make_unique<HostWindow> (pageWidth, 700);
        editorBounds = plugin->openEditor (host->handle());
        if (editorBounds.isEmpty())
            return false;
        editorOpen = true;
        host->resize (editorBounds.width, editorBounds.height);
        run (500);
        return true;
    }

    void typeIntoNumberField (const juce::String& number)
    {
        doubleClick (screenPointOf (numberField));
        run (600);
        host->type (number);
    }
};
} // namespace

// Every list chosen by the mouse: a click on a row chooses its item in one gesture and reaches nothing beneath; a
// click on the row of the item the list shows closes it with no gesture; a click beside the list closes it, reaches
// nothing beneath (the first section's volume knob lies there), and gives the keys back to the list control.
TEST_P (EditorMouseInHostWindow, AClickOnARowChoosesAndAClickBesideCloses)
{
    const struct
    {
        const char* what;
        int item; // from 0; -1: beside the list
        int gestures;
    } steps[] = {
        { "the second item's row", 1, 1 },
        { "the row of the item shown", 1, 0 },
        { "the third item's row", 2, 1 },
        { "beside the list", -1, 0 },
    };

    for (const auto& control : listControls)
    {
        SCOPED_TRACE ("parameter " + std::to_string (control.parameter));
        chooseFirstItemByKeys (control);

        for (const auto& step : steps)
        {
            SCOPED_TRACE (step.what);
            openList (control);
            const auto valueBefore = plugin->parameterValue (control.parameter);
            const auto before = plugin->gestures();
            const auto from = plugin->edits().size();
            host->click (step.item >= 0 ? listRow (control, step.item) : screenPointOf (knobs[0]));
            runForGestures (before, step.gestures);

            const auto value = plugin->parameterValue (control.parameter);
            if (step.gestures > 0)
                EXPECT_NEAR (value * (float) (itemsOf (control) - 1), (float) step.item, 0.01f) << "the item clicked";
            else
                EXPECT_EQ (value, valueBefore);
            expectGestures (editsSince (from), control.parameter, step.gestures);
        }

        // The list is closed and the control has the keys again: a typed item number chooses.
        const auto before = plugin->gestures();
        host->type ("1");
        host->key (XK_Return);
        runUntilGestureEnded (before);
        EXPECT_EQ (plugin->parameterValue (control.parameter), 0.0f) << "the keys went back to the list control";
    }
}

// Each kind of control as the host hears it: begin, the values, end, in that order, and nothing for a press that
// changes nothing. Quiet, while every processor is busy with other work, and with the host's audio blocks coming
// late (a value reaches the host only through the audio side).
TEST_P (EditorMouseInHostWindow, GesturesEndAfterTheirValuesAndNeverComeEmpty)
{
    const struct
    {
        const char* what;
        PageControl control;
        int gestures;
        std::function<void()> act;
    } actions[] = {
        { "a knob dragged", knobs[0], 1,
          [this]
          {
              // Down from the upper half of the range, up from the lower.
              const int direction = plugin->parameterValue (knobs[0].parameter) > 0.5f ? 1 : -1;
              const auto at = screenPointOf (knobs[0]);
              host->press (at);
              for (int dy = 4; dy <= 40; dy += 4)
              {
                  run (20);
                  host->moveTo (at.translated (0, dy * direction));
              }
              run (20);
              host->release();
          } },
        { "a switch clicked", switches[0], 1, [this] { host->click (screenPointOf (switches[0])); } },
        { "a list's row clicked", listControls[0], 1,
          [this]
          {
              openList (listControls[0]);
              host->click (listRow (listControls[0], plugin->parameterValue (listControls[0].parameter) > 0.0f ? 0 : 2));
          } },
        { "a number typed, Return", numberField, 1,
          [this]
          {
              typeIntoNumberField (otherNumber ("20", "30"));
              host->key (XK_Return);
          } },
        { "a number typed, Tab", numberField, 1,
          [this]
          {
              typeIntoNumberField (otherNumber ("21", "31"));
              host->key (XK_Tab);
          } },
        { "a number typed, a click away", numberField, 1,
          [this]
          {
              typeIntoNumberField (otherNumber ("22", "32"));
              host->click (screenPointOf ({ -1, 600, 20 })); // the page's title bar, where nothing takes a click
          } },
        { "a knob clicked", knobs[1], 0, [this] { host->click (screenPointOf (knobs[1])); } },
        { "a knob double-clicked", knobs[2], 0,
          [this]
          {
              doubleClick (screenPointOf (knobs[2]));
              run (300);
              host->key (XK_Escape);
          } },
    };

    const struct
    {
        const char* what;
        bool loaded;
        int blockIntervalMs;
    } conditions[] = {
        { "quiet", false, 0 },
        { "beside a load on every processor", true, 0 },
        { "audio blocks 250 ms apart", false, 250 },
    };

    for (const auto& condition : conditions)
    {
        SCOPED_TRACE (condition.what);
        const auto load = condition.loaded
                              ? std::make_unique<CpuLoad> (std::max (1u, std::thread::hardware_concurrency()))
                              : nullptr;
        audioPace.intervalMs = condition.blockIntervalMs;
        for (const auto& action : actions)
        {
            SCOPED_TRACE (action.what);
            const auto valueBefore = plugin->parameterValue (action.control.parameter);
            const auto before = plugin->gestures();
            const auto from = plugin->edits().size();
            action.act();
            runForGestures (before, action.gestures);

            expectGestures (editsSince (from), action.control.parameter, action.gestures);
            if (action.gestures > 0)
                EXPECT_NE (plugin->parameterValue (action.control.parameter), valueBefore) << "the value changed";
            else
                EXPECT_EQ (plugin->parameterValue (action.control.parameter), valueBefore);
        }
    }
}

// The Save dialog is the editor's: Escape in its name field cancels it (no file), Return saves under the typed name.
TEST_P (EditorMouseInHostWindow, EscapeCancelsTheSaveDialogAndReturnSaves)
{
    const struct
    {
        unsigned long key;
        const char* name;
        bool saves;
    } keys[] = { { XK_Escape, "cancelled", false }, { XK_Return, "kept", true } };

    const int windowsBefore = host->otherTopLevelWindows();
    for (const auto& k : keys)
    {
        SCOPED_TRACE (k.name);
        ASSERT_TRUE (openSaveDialog()) << "the dialog is open";
        host->type (k.name);
        host->key (k.key);
        const auto saved = [&]
        { return home.path().findChildFiles (juce::File::findFiles, true, juce::String (k.name) + ".mrl").size(); };
        // However busy the machine: the dialog closes, and a save has written its file (at most ten seconds).
        const auto deadline = juce::Time::getMillisecondCounter() + 10000u;
        while ((host->otherTopLevelWindows() != windowsBefore || saved() != (k.saves ? 1 : 0))
               && juce::Time::getMillisecondCounter() < deadline)
            run (20);
        run (200); // a cancelled dialog had its chance to write a file it should not
        EXPECT_EQ (host->otherTopLevelWindows(), windowsBefore) << "the dialog closed";
        EXPECT_EQ (saved(), k.saves ? 1 : 0);
    }
}

// The Save dialog or the main menu, open when the editor closes or when the host deletes the plug-in, goes with it:
// no window left on the screen, no X error, no crash, and an editor opened again works.
TEST_P (EditorMouseInHostWindow, DialogsGoWithTheEditorAndThePlugin)
{
    const struct
    {
        const char* what;
        std::function<bool()> open; // whether it opened
    } dialogs[] = {
        { "the Save dialog", [this] { return openSaveDialog(); } },
        { "the main menu",
          [this]
          {
              const int menusBefore = host->otherTopLevelWindows (true);
              host->click (host->toScreen ({ 17, 17 }));
              return runUntil ([&] { return host->otherTopLevelWindows (true) > menusBefore; }, 5000);
          } },
    };
    const struct
    {
        const char* what;
        bool deletesPlugin;
    } endings[] = { { "the editor closed", false }, { "the plug-in deleted", true } };

    const int windowsBefore = host->otherTopLevelWindows();
    for (const auto& dialog : dialogs)
        for (const auto& ending : endings)
        {
            SCOPED_TRACE (juce::String (dialog.what) + ", " + ending.what);
            if (plugin == nullptr)
            {
                plugin = loadBuiltPlugin (GetParam());
                ASSERT_NE (plugin, nullptr);
                plugin->prepare (48000.0, 512, false);
            }
            if (! editorOpen)
            {
                ASSERT_TRUE (openEditorInNewWindow());
            }
            ASSERT_TRUE (dialog.open()) << "the dialog is open";
            ASSERT_GT (host->otherTopLevelWindows(), windowsBefore);

            const HostWindow::ErrorCount xErrors;
            if (ending.deletesPlugin)
            {
                plugin.reset();
                editorOpen = false;
                pumpMessagesUntil ([] { return false; }, 500);
            }
            else
            {
                plugin->closeEditor();
                editorOpen = false;
                run (500);
                ASSERT_TRUE (openEditorInNewWindow());
                const auto before = plugin->gestures();
                host->click (screenPointOf (switches[0]));
                runUntilGestureEnded (before);
                EXPECT_EQ (plugin->gestures().ended, before.ended + 1) << "the editor opened again works";
            }
            EXPECT_EQ (host->otherTopLevelWindows(), windowsBefore) << "no dialog is left on the screen";
            EXPECT_EQ (xErrors.errors(), 0);
        }
}

VANTOR_INSTANTIATE_FOR_BUILT_FORMATS (EditorMouseInHostWindow);
