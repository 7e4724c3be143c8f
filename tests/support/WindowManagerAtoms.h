#pragma once

struct _XDisplay;

namespace vantor::test
{
// Interns the window-manager atoms JUCE asks for "only if they exist" on a display (with no window manager they
// are missing, and the X error JUCE's request then causes ends a plug-in's process). The server keeps them
// while the connection stays open.
void internWindowManagerAtoms (_XDisplay* display);
} // namespace vantor::test
