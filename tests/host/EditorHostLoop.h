#pragma once

#include "tools/vantor-host/HostedPlugin.h"

namespace vantor::test
{
// How often a host's loop renders an audio block: as often as it can (interval 0), or one block per interval, as an
// audio callback that comes late. Kept across the loop's runs.
struct AudioBlockPace
{
    int intervalMs = 0;
    juce::uint32 nextBlock = 0;
};

// A host's loop while the plug-in's editor is open, for about `milliseconds`: its messages (and through them a VST3
// editor's run loop), the editor's idle call and audio blocks of 512 frames at `pace` (null: as often as it can).
void runEditorHostLoop (host::HostedPlugin& plugin, int milliseconds, AudioBlockPace* pace = nullptr);
} // namespace vantor::test
