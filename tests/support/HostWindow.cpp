/*
 * Plays a host and its user over a separate X connection: it opens a window, gives it the focus
 * and sends mouse and key events through XTest. Requests are followed by XSync, so the server has
 * processed them when a method returns, though the receiving program may not have handled the
 * resulting events yet. Other windows are found by walking the root window's children. Apart from
 * the destructor, the window methods need a display that opened, so isOpen() comes first.
 */
#include "tests/support/HostWindow.h"

#include <X11/Xlib.h>

#include <X11/extensions/XTest.h>

#include <unistd.h>

#include <atomic>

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
    // Once the server has processed the map request, the loop below polls for up to 200 waits of 5
    // ms, about one second.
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
    // The server does the translation, so the window's present position counts: with its origin at
    // (100, 50), point (10, 20) becomes (110, 70).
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

void HostWindow::moveTo (juce::Point<int> screen)
{
    // Screen -1 means the one the pointer is on.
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

void HostWindow::press (juce::Point<int> screen)
{
    moveTo (screen);
    activate();
    // The button stays down on the server until release() is called, so moveTo() calls in between
    // act as a drag.
    XTestFakeButtonEvent (display, 1, True, CurrentTime);
    XSync (display, False);
}

void HostWindow::release()
{
    XTestFakeButtonEvent (display, 1, False, CurrentTime);
    XSync (display, False);
}

int HostWindow::otherTopLevelWindows() const
{
    const int temporary = otherTopLevelWindows (true), others = otherTopLevelWindows (false);
    // A failed query in either count makes the whole result -1, so that it cannot pass for "no
    // windows"; 2 menus and 1 dialog give 3.
    return temporary < 0 || others < 0 ? -1 : temporary + others;
}

int HostWindow::otherTopLevelWindows (bool temporary) const
{
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) == 0)
        return -1;
    int shown = 0;
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes;
        // Override-redirect is the flag that tells a window manager to leave a window alone, which
        // is what counts as temporary here.
        if (children[i] != window && XGetWindowAttributes (display, children[i], &attributes) != 0
            && attributes.map_state == IsViewable && (attributes.override_redirect != False) == temporary)
            ++shown;
    }
    if (children != nullptr)
        XFree (children);
    return shown;
}

bool HostWindow::focusDialog()
{
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    // A window manager that framed this window frames the dialog too, and gives it the focus itself.
    if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
        return false;
    if (children != nullptr)
        XFree (children);
    children = nullptr;
    // A parent other than the root is a window manager's frame, so this only reports whether a
    // dialog is showing and leaves the focus alone.
    if (parent != DefaultRootWindow (display))
        return otherTopLevelWindows (false) > 0;
    if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) == 0)
        return false;
    ::Window dialog = 0;
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes;
        if (children[i] != window && XGetWindowAttributes (display, children[i], &attributes) != 0
            && attributes.map_state == IsViewable && attributes.override_redirect == False)
            dialog = children[i]; // the topmost: children come bottom to top
    }
    if (children != nullptr)
        XFree (children);
    if (dialog == 0)
        return false;
    // Moving the focus away first makes the next call a real change; a dialog that already held
    // the focus would otherwise get no new focus event.
    XSetInputFocus (display, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSetInputFocus (display, dialog, RevertToParent, CurrentTime);
    XSync (display, False);
    return true;
}

namespace
{
std::atomic<int> xErrorsSeen { 0 };

int countXError (Display*, XErrorEvent*)
{
    xErrorsSeen.fetch_add (1);
    return 0;
}
} // namespace

// Members initialise in declaration order, so the handler is installed before the starting count
// is read.
HostWindow::ErrorCount::ErrorCount()
    : previousHandler (reinterpret_cast<void*> (XSetErrorHandler (countXError))), errorsBefore (xErrorsSeen.load())
{
}

HostWindow::ErrorCount::~ErrorCount()
{
    // A handler set meanwhile (a plug-in's toolkit putting its predecessor back as it shuts down) stays: the one
    // this replaced may belong to a module that is gone by now.
    const auto current = XSetErrorHandler (reinterpret_cast<XErrorHandler> (previousHandler));
    if (current != countXError)
        XSetErrorHandler (current);
}

int HostWindow::ErrorCount::errors() const
{
    // The counter is shared and never reset, so the result is a difference: 3 at construction and
    // 5 now gives 2.
    return xErrorsSeen.load() - errorsBefore;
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
    // For Latin-1 characters the keysym equals the character code, so 'a' (0x61) can be passed on
    // directly.
    for (auto c : text)
        key ((KeySym) c);
}

} // namespace vantor::test
