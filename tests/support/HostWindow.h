#pragma once

#include <juce_graphics/juce_graphics.h>

struct _XDisplay;

namespace vantor::test
{
// The host's side of the window system: its own X connection, its own top-level window that holds a
// plug-in's editor, and the user's mouse and keys as the server delivers them (XTest), so they reach the
// editor only the way a user's do. (Xlib's own header stays out of this one: its macros clash with JUCE's names.)
class HostWindow
{
public:
    HostWindow (int width, int height);
    ~HostWindow();

    HostWindow (const HostWindow&) = delete;
    HostWindow& operator= (const HostWindow&) = delete;

    bool isOpen() const noexcept { return display != nullptr && window != 0; }
    unsigned long handle() const noexcept { return window; }

    void resize (int width, int height);
    // Where a point of the window is on the screen (a window manager's frame moves the window).
    juce::Point<int> toScreen (juce::Point<int> inWindow) const;
    // Gives the host's window the keyboard focus, as a window manager does for the active window.
    void activate();

    void moveTo (juce::Point<int> screen);
    void click (juce::Point<int> screen);
    // The halves of a click, for a press held while the mouse moves (a drag).
    void press (juce::Point<int> screen);
    void release();
    void key (unsigned long keySymbol);
    void type (const juce::String& text);

    // The top-level windows on the screen now, this one aside (the dialogs a plug-in shows, for one).
    int otherTopLevelWindows() const;
    // Those of them that are temporary (a menu or a tooltip: a window the window manager leaves alone), or the
    // others (a dialog).
    int otherTopLevelWindows (bool temporary) const;
    // Gives the other top-level window that is not temporary (a dialog that opened) the keyboard focus afresh, as a
    // window manager does for a window it maps: the window hears that it has it, whoever held it before (where a
    // window manager runs, it does that itself). Whether there was one.
    bool focusDialog();

    // Counts the X errors of every connection of the process (the plug-in's own included) while it lives, and
    // answers none of them with the default handler's exit.
    class ErrorCount
    {
    public:
        ErrorCount();
        ~ErrorCount();
        ErrorCount (const ErrorCount&) = delete;
        ErrorCount& operator= (const ErrorCount&) = delete;

        int errors() const;

    private:
        void* previousHandler;
        int errorsBefore;
    };

private:
    bool isViewable() const;

    _XDisplay* display = nullptr;
    unsigned long window = 0;
};
} // namespace vantor::test
