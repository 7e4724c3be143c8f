// The built plug-in's editor in a host's window, worked with the user's real X key events: the editor's
// window is a child of a window the host made on its own X connection (VST2: handed to effEditOpen; VST3:
// JUCE's hosted view with its XEmbed socket and run loop), the mouse and keys come from the server (XTest),
// and what the editor does is seen as the host sees it (parameter values and edit gestures).
#include "tests/host/EditorHostLoop.h"
#include "tests/host/HostedPluginFixture.h"
#include "tests/support/HostWindow.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/TempFolder.h"

#include <X11/keysym.h>

#include <cmath>

using namespace vantor::test;

namespace
{
// The page the build writes is 1280 px wide, below the editor's top bar of 35 px (unscaled); these are the
// centres of its cells at scale 1, in page coordinates.
constexpr int pageWidth = 1280;
constexpr int topBarHeight = 35;

struct PageControl
{
    int parameter;
    int x, y;
};

// The number field ("Sample Poly").
constexpr PageControl numberField { 69, 1120, 252 };

// The nine list controls: the six sections' octaves, the global choice and the two effects' choices.
constexpr PageControl listControls[] {
    { 4, 117, 191 },   { 8, 326, 191 },  { 12, 535, 191 }, { 16, 744, 191 }, { 20, 953, 191 },
    { 24, 1162, 191 }, { 30, 448, 262 }, { 43, 389, 359 }, { 55, 891, 359 },
};

class EditorKeysInHostWindow : public BuiltPluginTest
{
protected:
    void SetUp() override
    {
        BuiltPluginTest::SetUp();
        ASSERT_NE (plugin, nullptr);
        plugin->prepare (48000.0, 512, false);

        host = std::make_unique<HostWindow> (pageWidth, 700);
        ASSERT_TRUE (host->isOpen());
        editorBounds = plugin->openEditor (host->handle());
        ASSERT_FALSE (editorBounds.isEmpty()) << "the plug-in shows its editor";
        host->resize (editorBounds.width, editorBounds.height);
        scale = (double) editorBounds.width / pageWidth;
        run (500);
    }

    void TearDown() override
    {
        if (plugin != nullptr)
        {
            plugin->closeEditor();
            run (50);
        }
        host.reset();
    }

    // The host's loop with the editor open, for about `milliseconds`.
    void run (int milliseconds) { runEditorHostLoop (*plugin, milliseconds); }

    // Runs the host's loop until the plug-in has ended one more gesture than `before` counts (at most a few
    // seconds), then a little longer, so that a second gesture would show too.
    void runUntilGestureEnded (const vantor::host::HostedGestures& before)
    {
        const auto end = juce::Time::getMillisecondCounter() + 4000u;
        while (plugin->gestures().ended == before.ended && juce::Time::getMillisecondCounter() < end)
            run (20);
        run (250);
    }

    // Runs the host's loop until `expected` more gestures than `before` counts have ended; with none
    // expected, long enough that one the editor ends late would have ended.
    void runForGestures (const vantor::host::HostedGestures& before, int expected)
    {
        if (expected > 0)
            runUntilGestureEnded (before);
        else
            run (600);
    }

    void doubleClick (juce::Point<int> at)
    {
        host->click (at);
        run (30);
        host->click (at);
    }

    juce::Point<int> screenPointOf (const PageControl& c) const
    {
        return host->toScreen ({ (int) std::lround (c.x * scale), topBarHeight + (int) std::lround (c.y * scale) });
    }

    juce::String textOf (int parameter) { return plugin->parameterText (parameter); }

    std::unique_ptr<HostWindow> host;
    vantor::host::HostedEditorSize editorBounds;
    double scale = 1.0;
};
} // namespace

// A double click opens the number field's text entry, and the text typed into it is read at Return: the
// nearest step, beyond the range the nearer end; a text that begins with no number, or names the value the field
// has, changes nothing. The whole edit, from the double click to Return, is one gesture the host hears (none when
// nothing changes): the clicks that open the entry change nothing and send none of their own.
TEST_P (EditorKeysInHostWindow, TypedTextAndReturnSetTheNumberFieldAsOneGesture)
{
    const struct
    {
        const char* typed;
        const char* shown;
        int gestures;
    } entries[] = {
        { "12", "12", 1 },  { "51", "50", 1 }, { "12.7", "13", 1 }, { "60", "50", 1 }, { "-3", "1", 1 },
        { "100", "50", 1 }, { " 7 ", "7", 1 }, { "7", "7", 0 },     { "abc", "7", 0 }, { "", "7", 0 },
    };

    const auto at = screenPointOf (numberField);
    for (const auto& entry : entries)
    {
        SCOPED_TRACE (juce::String ("typed \"") + entry.typed + "\"");
        const auto before = plugin->gestures();
        doubleClick (at);
        run (600);
        EXPECT_EQ (plugin->gestures().begun, before.begun) << "the double click sends no gesture";

        // The entry opens with the field's text selected: typing replaces it, Backspace empties it.
        if (juce::String (entry.typed).isEmpty())
            host->key (XK_BackSpace);
        host->type (entry.typed);
        host->key (XK_Return);
        runForGestures (before, entry.gestures);

        EXPECT_EQ (textOf (numberField.parameter), entry.shown);
        const auto after = plugin->gestures();
        EXPECT_EQ (after.begun - before.begun, entry.gestures) << "one gesture for a number, none for a text";
        EXPECT_EQ (after.ended - before.ended, entry.gestures);
    }
}

// A click gives a list control the keys; a typed item number and Return choose that item, as one gesture. The
// second item first (no list control starts there), then the first, whose value is 0.
TEST_P (EditorKeysInHostWindow, TypedItemNumbersAndReturnChooseInEveryListControl)
{
    for (const auto& control : listControls)
    {
        SCOPED_TRACE ("parameter " + std::to_string (control.parameter));

        for (const auto item : { 2, 1 })
        {
            SCOPED_TRACE ("item " + std::to_string (item));
            host->click (screenPointOf (control));
            run (300);

            const auto before = plugin->gestures();
            host->type (juce::String (item));
            host->key (XK_Return);
            runUntilGestureEnded (before);

            const auto after = plugin->gestures();
            EXPECT_EQ (after.begun - before.begun, 1) << "one gesture";
            EXPECT_EQ (after.ended - before.ended, 1);
            if (item == 1)
                EXPECT_EQ (plugin->parameterValue (control.parameter), 0.0f);
            else
                EXPECT_GT (plugin->parameterValue (control.parameter), 0.0f);
        }
    }
}

// An open list is worked by the keys: Escape closes it unchanged, Down and Up move its highlight and Return
// chooses the highlighted item as one gesture; the keys are the list control's again once it closes. Each list
// control starts on its first item (typed "1"), and Return with no number typed opens the list.
TEST_P (EditorKeysInHostWindow, AnOpenListIsWorkedAndClosedByTheKeyboard)
{
    for (const auto& control : listControls)
    {
        SCOPED_TRACE ("parameter " + std::to_string (control.parameter));
        host->click (screenPointOf (control));
        run (300);
        host->type ("1");
        host->key (XK_Return);
        run (300);
        ASSERT_EQ (plugin->parameterValue (control.parameter), 0.0f);

        const auto beforeEscape = plugin->gestures();
        host->key (XK_Return);
        run (150);
        host->key (XK_Escape);
        run (300); // a gesture would have begun by now
        EXPECT_EQ (plugin->parameterValue (control.parameter), 0.0f) << "Escape changes nothing";
        EXPECT_EQ (plugin->gestures().begun, beforeEscape.begun) << "and sends no gesture";

        for (const auto arrow : { XK_Down, XK_Up })
        {
            SCOPED_TRACE (arrow == XK_Down ? "Down" : "Up");
            const auto before = plugin->gestures();
            host->key (XK_Return); // opens the list: the keys went back to the list control
            run (150);
            host->key (arrow);
            run (50);
            host->key (XK_Return);
            runUntilGestureEnded (before);

            if (arrow == XK_Down)
                EXPECT_GT (plugin->parameterValue (control.parameter), 0.0f) << "the second item";
            else
                EXPECT_EQ (plugin->parameterValue (control.parameter), 0.0f) << "the first item again";
            const auto after = plugin->gestures();
            EXPECT_EQ (after.begun - before.begun, 1) << "one gesture";
            EXPECT_EQ (after.ended - before.ended, 1);
        }
    }
}

VANTOR_INSTANTIATE_FOR_BUILT_FORMATS (EditorKeysInHostWindow);
