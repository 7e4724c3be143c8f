#pragma once

#include "ui/overlays/TouchMenuOverlay.h"

// Launches the menus of a page's touch widgets as a menu overlay over the page: the menu panel in its own
// proportions (426 x 800), scaled to the page's height and centred on it, over a dimmed backdrop that keeps
// the page from taking clicks while a menu is open. A chosen row, a tap on the panel's title strip (the
// current choice again), a tap on the backdrop or the keyboard focus moving to the page closes it, and
// the menu hears its choice or -1. While it is open the list has the keys: Up and Down move its highlight,
// Return chooses the highlighted row and Escape closes it unchanged; once it closes, the keys go back to the
// control that held them when it opened. One menu at a time: launching another ends the open one without a
// choice. The page's widgets show their other overlays themselves. Message thread only.
class TouchMenuOverlayHost : public TouchOverlaySupport
{
public:
    static constexpr int panelWidth = 426;
    static constexpr int panelHeight = 800;

    // `page` is the component the menus cover; it must outlive the host.
    explicit TouchMenuOverlayHost (juce::Component& page);
    ~TouchMenuOverlayHost() override;

    void launchMenu (std::shared_ptr<Menu> menu) override;
    void dismissMenu() override;

    void showOverlay (juce::Component*, juce::Rectangle<int>, bool) override {}
    void hideOverlay (juce::Component*) override {}
    bool isShowingOverlay() override { return isMenuOpen(); }

    bool isMenuOpen() const noexcept { return openMenu != nullptr; }
    TouchMenuOverlay& getOverlay() noexcept { return overlay; }
    juce::Component& getBackdrop() noexcept { return backdrop; }

private:
    // Dims the page and takes its clicks; a click on it (not on the panel) closes the menu.
    class Backdrop : public juce::Component
    {
    public:
        explicit Backdrop (TouchMenuOverlayHost& owner) : host (owner) {}
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black.withAlpha (0.55f)); }
        void mouseDown (const juce::MouseEvent& e) override
        {
            if (e.originalComponent == this)
                host.close (-1);
        }
        // Hears the keys the list leaves unused.
        bool keyPressed (const juce::KeyPress& key) override
        {
            if (key != juce::KeyPress (juce::KeyPress::escapeKey))
                return false;
            host.close (-1);
            return true;
        }

    private:
        TouchMenuOverlayHost& host;
    };

    void close (int chosenId);
    void layOut();
    void giveTheListTheKeys();
    Trackable* receiver() noexcept { return &tracker; }

    juce::Component& page;
    Backdrop backdrop { *this };
    TouchMenuOverlay overlay { false };
    std::shared_ptr<Menu> openMenu;
    // The component that held the keys when the open menu was launched.
    juce::Component::SafePointer<juce::Component> keysBefore;
    // The receiver of the overlay's signals; goes first.
    Trackable tracker;
};
