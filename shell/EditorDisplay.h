#pragma once

// Whether an editor can be shown: the environment names an X display and the display answers. Connects to
// the display (and queries the desktop's settings) the first time it is asked, so call it only when an
// editor is about to be made, never while a host loads or plays the plug-in. Message thread.
bool isEditorDisplayAvailable();
