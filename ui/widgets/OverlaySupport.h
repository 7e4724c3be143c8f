#pragma once

#include "ui/model/Menu.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Shows and hides components as overlays over a page.
class OverlaySupport
{
public:
    virtual ~OverlaySupport() = default;

    // Shows `overlay` in `area`; `modal` keeps the page behind it from taking touches.
    virtual void showOverlay (juce::Component* overlay, juce::Rectangle<int> area, bool modal) = 0;
    virtual void hideOverlay (juce::Component* overlay) = 0;
    virtual bool isShowingOverlay() = 0;
};

// Shows a menu as a full-screen menu overlay.
class MenuLauncher
{
public:
    virtual ~MenuLauncher() = default;
    virtual void launchMenu (std::shared_ptr<Menu> menu) = 0;
    virtual void dismissMenu() = 0;
};

// What a touch widget shows its overlays and menus through.
class TouchOverlaySupport : public OverlaySupport, public MenuLauncher
{
};

// Overlay support that does nothing: nothing opens through it, a menu given to it ends at once without a
// choice (-1), and its query answers false.
class NullOverlaySupport : public TouchOverlaySupport
{
public:
    void showOverlay (juce::Component*, juce::Rectangle<int>, bool) override {}
    void hideOverlay (juce::Component*) override {}
    bool isShowingOverlay() override { return false; }
    void launchMenu (std::shared_ptr<Menu> menu) override
    {
        if (menu == nullptr || ! menu->onChosen)
            return;
        const auto chosen = menu->onChosen;
        chosen (-1);
    }
    void dismissMenu() override {}
};
