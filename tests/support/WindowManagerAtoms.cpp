// Under Xvfb without a window manager, the window-manager atoms JUCE asks for "only if they exist" are
// missing, and a plug-in build of JUCE installs no X error handler: the first desktop window would end the
// process. Interning them before JUCE opens its display makes them exist; the connection stays open so
// that the server keeps them.
#include "tests/support/WindowManagerAtoms.h"

#include <X11/Xlib.h>

#include <initializer_list>

namespace vantor::test
{
void internWindowManagerAtoms (_XDisplay* display)
{
    for (const char* name : { "WM_PROTOCOLS",
                              "WM_TAKE_FOCUS",
                              "WM_DELETE_WINDOW",
                              "_NET_WM_PING",
                              "WM_CHANGE_STATE",
                              "WM_STATE",
                              "_NET_WM_USER_TIME",
                              "_NET_ACTIVE_WINDOW",
                              "_NET_WM_PID",
                              "_NET_WM_WINDOW_TYPE",
                              "_NET_WM_STATE",
                              "_NET_WM_STATE_HIDDEN",
                              "_NET_WM_WINDOW_TYPE_NORMAL",
                              "_NET_WM_WINDOW_TYPE_DIALOG",
                              "_NET_WM_WINDOW_TYPE_COMBO",
                              "_NET_WM_STATE_SKIP_TASKBAR",
                              "_NET_WM_STATE_ABOVE",
                              "_NET_WM_STATE_FULLSCREEN",
                              "_NET_WM_ICON",
                              "_NET_WM_NAME",
                              "_MOTIF_WM_HINTS",
                              "_NET_FRAME_EXTENTS",
                              "_NET_WORKAREA",
                              "_NET_WM_ALLOWED_ACTIONS" })
        XInternAtom (display, name, False);

    XFlush (display);
}
} // namespace vantor::test

namespace
{
struct InternWindowManagerAtoms
{
    InternWindowManagerAtoms()
    {
        display = XOpenDisplay (nullptr);
        if (display != nullptr)
            vantor::test::internWindowManagerAtoms (display);
    }

    Display* display = nullptr;
};

const InternWindowManagerAtoms internedAtoms;
} // namespace
