#pragma once

#include "tools/vantor-host/HostedPlugin.h"

namespace vantor::test
{
// A host's loop while the plug-in's editor is open, for about `milliseconds`: its messages (and through them a VST3
// editor's run loop), the editor's idle call and audio blocks of 512 frames.
void runEditorHostLoop (host::HostedPlugin& plugin, int milliseconds);
} // namespace vantor::test
