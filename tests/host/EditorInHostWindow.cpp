/*
 * Puts the plug-in's editor in a host window and works it with clicks and keys. Waiting goes
 * through run, which keeps the host's loop turning so that the editor can react between inputs.
 * SetUp opens the editor and derives the scale that screenPointOf later uses to turn page
 * coordinates into screen points. Waits for a condition have a deadline, so a missing reaction
 * shows as a failed check rather than a hang.
 */
#include "tests/host/EditorInHostWindow.h"

#include <X11/keysym.h>

#include <cmath>

namespace vantor::test
{
void EditorInHostWindow::SetUp()
{
    BuiltPluginTest::SetUp();
    ASSERT_NE (plugin, nullptr);
    plugin->prepare (48000.0, 512, false);

    host = std::make_unique<HostWindow> (pageWidth, 700);
    ASSERT_TRUE (host->isOpen());
    editorBounds = plugin->openEditor (host->handle());
    ASSERT_FALSE (editorBounds.isEmpty()) << "the plug-in shows its editor";
    editorOpen = true;
    host->resize (editorBounds.width, editorBounds.height);
    scale = (double) editorBounds.width / pageWidth;
    run (500);
}

void EditorInHostWindow::TearDown()
{
    // The editor closes before the window that holds it is destroyed. When SetUp stops at an
    // assertion, editorOpen is still false and there is no editor to close.
    if (plugin != nullptr && editorOpen)
    {
        plugin->closeEditor();
        run (50);
    }
    host.reset();
}

void EditorInHostWindow::run (int milliseconds)
{
    runEditorHostLoop (*plugin, milliseconds, &audioPace);
}

bool EditorInHostWindow::runUntil (const std::function<bool()>& done, int patienceMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) patienceMs;
    while (! done() && juce::Time::getMillisecondCounter() < end)
        run (20);
    // Asked once more, so a condition met in the last pass still counts.
    return done();
}

void EditorInHostWindow::runUntilGestureEnded (const host::HostedGestures& before)
{
    const auto end = juce::Time::getMillisecondCounter() + 4000u;
    while (plugin->gestures().ended == before.ended && juce::Time::getMillisecondCounter() < end)
        run (20);
    run (250);
}

void EditorInHostWindow::runForGestures (const host::HostedGestures& before, int expected)
{
    if (expected > 0)
        runUntilGestureEnded (before);
    else
        run (600);
}

void EditorInHostWindow::doubleClick (juce::Point<int> at)
{
    host->click (at);
    run (30);
    host->click (at);
}

juce::Point<int> EditorInHostWindow::screenPointOf (const PageControl& c) const
{
    // Only the page scales, not the top bar: at scale 1.5 the number field's (1120, 252) becomes
    // (1680, 35 + 378 = 413) in the window.
    return host->toScreen ({ (int) std::lround (c.x * scale), topBarHeight + (int) std::lround (c.y * scale) });
}

std::vector<host::HostedEdit> EditorInHostWindow::editsSince (std::size_t from) const
{
    const auto all = plugin->edits();
    return from < all.size() ? std::vector<host::HostedEdit> (all.begin() + (std::ptrdiff_t) from, all.end())
                             : std::vector<host::HostedEdit>();
}

bool EditorInHostWindow::openSaveDialog()
{
    const int menusBefore = host->otherTopLevelWindows (true);
    const int dialogsBefore = host->otherTopLevelWindows (false);
    host->click (host->toScreen ({ 17, 17 })); // the main menu button
    if (! runUntil ([&] { return host->otherTopLevelWindows (true) > menusBefore; }, 5000))
        return false; // no menu
    run (100);
    for (int i = 0; i < 3; ++i) // Scale, Load Preset..., Save Preset...
    {
        host->key (XK_Down);
        run (50);
    }
    host->key (XK_Return);
    const bool opened = runUntil (
        [&] {
            // Both are needed: the menu gone again and a new window that is no menu, each against
            // its count before the click.
            return host->otherTopLevelWindows (true) <= menusBefore && host->otherTopLevelWindows (false) > dialogsBefore;
        });
    // No window manager runs here: the test gives the dialog the focus, as one does for a window it maps.
    run (100);
    const bool focused = opened && host->focusDialog();
    run (100);
    return focused;
}
} // namespace vantor::test
