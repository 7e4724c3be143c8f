#pragma once

// Whether an editor can be shown: the environment names an X display and the display answers. Connects to
// the display (and queries the desktop's settings) when no connection is open, so call it only when an
// editor is about to be made, never while a host loads or plays the plug-in: an answer of true keeps the
// connection for that editor (EditorDisplayUse). Message thread, or the host's thread that makes the editor.
//
// The connection lasts only while it is used: once no editor of the module is open and no window of its own is
// left, the message thread closes it (and stops watching it), so that a display that goes away later is never
// read again: Xlib would end the host's process on the broken connection. The next editor connects anew.
bool isEditorDisplayAvailable();

// For a host's view as it lets go of its window (after the window is gone): with no editor and no window of the
// module left, closes the display connection at once when the caller is the message thread (a host that drives
// the message thread calls each descriptor's callback on its own, never in a round with others), otherwise
// leaves it to the message thread.
void closeEditorDisplayIfUnused();

// Held by every editor for its whole life: the display connection stays open while one is held, and the
// message thread closes it after the last one is let go. Made and let go of at once, it lets go of the display
// for an editor that was promised it but could not be made. Message thread.
class EditorDisplayUse
{
public:
    EditorDisplayUse();
    ~EditorDisplayUse();

    EditorDisplayUse (const EditorDisplayUse&) = delete;
    EditorDisplayUse& operator= (const EditorDisplayUse&) = delete;
};
