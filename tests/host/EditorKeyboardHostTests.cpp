// The built plug-in's editor in a host's window, worked with the user's real X key events: the editor's
// window is a child of a window the host made on its own X connection (VST2: handed to effEditOpen; VST3:
// JUCE's hosted view with its XEmbed socket and run loop), the mouse and keys come from the server (XTest),
// and what the editor does is seen as the host sees it (parameter values and edit gestures).
#include "tests/host/EditorInHostWindow.h"

#include <X11/keysym.h>

using namespace vantor::test;

namespace
{
class EditorKeysInHostWindow : public EditorInHostWindow
{
};
} // namespace

// A double click opens the number field's text entry, and the text typed into it is read at Return: the
// nearest step, beyond the range the nearer end; a text that begins with no number, goes on with a unit the field
// does not show, or names the value the field has, changes nothing. The whole edit, from the double click to
// Return, is one gesture the host hears (none when nothing changes): the clicks that open the entry change nothing
// and send none of their own.
TEST_P (EditorKeysInHostWindow, TypedTextAndReturnSetTheNumberFieldAsOneGesture)
{
    const struct
    {
        const char* typed;
        const char* shown;
        int gestures;
    } entries[] = {
        { "12", "12", 1 }, { "51", "50", 1 },  { "12.7", "13", 1 }, { "60", "50", 1 },
        { "-3", "1", 1 },  { "100", "50", 1 }, { " 7 ", "7", 1 },   { "7", "7", 0 },
        { "abc", "7", 0 }, { "", "7", 0 },     { "2 khz", "7", 0 }, { "1/4t", "7", 0 },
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
// third item first (no list control starts there), then the first, whose value is 0.
TEST_P (EditorKeysInHostWindow, TypedItemNumbersAndReturnChooseInEveryListControl)
{
    for (const auto& control : listControls)
    {
        SCOPED_TRACE ("parameter " + std::to_string (control.parameter));

        for (const auto item : { 3, 1 })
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
