#pragma once

#include "tests/host/EditorHostLoop.h"
#include "tests/host/HostedPluginFixture.h"
#include "tests/support/HostWindow.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/TempFolder.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace vantor::test
{
// The page the build writes is 1280 px wide, below the editor's top bar of 35 px (unscaled); controls are placed
// by the centres of their cells at scale 1, in page coordinates.
inline constexpr int pageWidth = 1280;
inline constexpr int topBarHeight = 35;

struct PageControl
{
    int parameter;
    int x, y;
};

// The number field ("Sample Poly").
inline constexpr PageControl numberField { 69, 1120, 252 };

// The nine list controls: the six sections' octaves, the global choice and the two effects' choices.
inline constexpr PageControl listControls[] {
    { 4, 117, 191 },   { 8, 326, 191 },  { 12, 535, 191 }, { 16, 744, 191 }, { 20, 953, 191 },
    { 24, 1162, 191 }, { 30, 448, 262 }, { 43, 389, 359 }, { 55, 891, 359 },
};

// Knobs: the first section's volume and pan, and the global row's first knob.
inline constexpr PageControl knobs[] { { 2, 69, 118 }, { 3, 165, 118 }, { 26, 64, 254 } };

// Switches: the first section's and the "Ensemble" model switch.
inline constexpr PageControl switches[] { { 1, 45, 62 }, { 0, 970, 20 } };

// The built plug-in's editor in a window of a host's own (under a fresh home folder), worked with the user's real X
// events; what the editor does is seen as the host sees it.
class EditorInHostWindow : public BuiltPluginTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The host's loop with the editor open, for about `milliseconds`.
    void run (int milliseconds);
    // Runs the host's loop until `done` holds (at most `patienceMs`); whether it does.
    bool runUntil (const std::function<bool()>& done, int patienceMs = 10000);
    // Runs the host's loop until the plug-in has ended one more gesture than `before` counts (at most a few
    // seconds), then a little longer, so that a second gesture would show too.
    void runUntilGestureEnded (const host::HostedGestures& before);
    // Runs the host's loop until `expected` more gestures than `before` counts have ended; with none
    // expected, long enough that one the editor ends late would have ended.
    void runForGestures (const host::HostedGestures& before, int expected);

    void doubleClick (juce::Point<int> at);
    juce::Point<int> screenPointOf (const PageControl& c) const;
    juce::String textOf (int parameter) { return plugin->parameterText (parameter); }

    // The host's record of edits from the `from`th on.
    std::vector<host::HostedEdit> editsSince (std::size_t from) const;

    // Save Preset... from the editor's main menu: whether its dialog opened (with its name field holding the keys).
    // Each step waits for the window it opens, however busy the machine.
    bool openSaveDialog();

    TempFolder home;
    const ScopedEnvironmentVariable homeVariable { "HOME", home.path().getFullPathName().toStdString() };
    std::unique_ptr<HostWindow> host;
    host::HostedEditorSize editorBounds;
    double scale = 1.0;
    bool editorOpen = false;
    // How often the host's loop renders a block.
    AudioBlockPace audioPace;
};
} // namespace vantor::test
