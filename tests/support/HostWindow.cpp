#include "tests/support/HostWindow.h"

#include <X11/Xlib.h>

#include <X11/extensions/XTest.h>

#include <unistd.h>

namespace vantor::test
{
HostWindow::HostWindow (int width, int height)
{
    display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return;
    const auto screen = DefaultScreen (display);
    window = XCreateSimpleWindow (display, RootWindow (display, screen), 0, 0, (unsigned) width, (unsigned) height, 0,
                                  BlackPixel (display, screen), BlackPixel (display, screen));
    XSelectInput (display, window, KeyPressMask | KeyReleaseMask | FocusChangeMask);
    XMapRaised (display, window);
    XSync (display, False);
    // A window manager maps the window once it has framed it; it takes the focus only when viewable.
    for (int wait = 0; wait < 200 && ! isViewable(); ++wait)
        usleep (5000);
    activate();
}

HostWindow::~HostWindow()
{
    if (display == nullptr)
        return;
    XDestroyWindow (display, window);
    XCloseDisplay (display);
}

bool HostWindow::isViewable() const
{
    XWindowAttributes attributes;
    return XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

juce::Point<int> HostWindow::toScreen (juce::Point<int> inWindow) const
{
    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates (display, window, DefaultRootWindow (display), inWindow.x, inWindow.y, &x, &y, &child);
    return { x, y };
}

void HostWindow::resize (int width, int height)
{
    XResizeWindow (display, window, (unsigned) width, (unsigned) height);
    XSync (display, False);
}

void HostWindow::activate()
{
    XSetInputFocus (display, window, RevertToParent, CurrentTime);
    XSync (display, False);
}

void HostWindow::focus (unsigned long otherWindow)
{
    XSetInputFocus (display, (Window) otherWindow, RevertToParent, CurrentTime);
    XSync (display, False);
}

void HostWindow::moveTo (juce::Point<int> screen)
{
    XTestFakeMotionEvent (display, -1, screen.x, screen.y, CurrentTime);
    XSync (display, False);
}

void HostWindow::click (juce::Point<int> screen)
{
    moveTo (screen);
    // A click-to-focus window manager gives the clicked top-level window the focus as the button goes down,
    // before the click reaches the window under the mouse.
    activate();
    XTestFakeButtonEvent (display, 1, True, CurrentTime);
    XTestFakeButtonEvent (display, 1, False, CurrentTime);
    XSync (display, False);
}

void HostWindow::key (unsigned long symbol)
{
    const auto code = XKeysymToKeycode (display, symbol);
    XTestFakeKeyEvent (display, code, True, CurrentTime);
    XTestFakeKeyEvent (display, code, False, CurrentTime);
    XSync (display, False);
}

void HostWindow::type (const juce::String& text)
{
    for (auto c : text)
        key ((KeySym) c);
}

} // namespace vantor::test
