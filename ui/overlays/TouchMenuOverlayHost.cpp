#include "ui/overlays/TouchMenuOverlayHost.h"

TouchMenuOverlayHost::TouchMenuOverlayHost (juce::Component& pageToCover) : page (pageToCover)
{
    backdrop.setInterceptsMouseClicks (true, true);
    backdrop.addAndMakeVisible (overlay);

    overlay.itemChosen.connect ([this] (int id) { close (id); }, receiver());
    overlay.lostFocus.connect ([this] { close (-1); }, receiver());
}

TouchMenuOverlayHost::~TouchMenuOverlayHost()
{
    overlay.itemChosen.disconnect (receiver());
    overlay.lostFocus.disconnect (receiver());
    page.removeChildComponent (&backdrop);
}

void TouchMenuOverlayHost::launchMenu (std::shared_ptr<Menu> menu)
{
    if (menu == nullptr)
        return;

    if (openMenu != nullptr)
        close (-1);

    openMenu = menu;
    overlay.setMenu (std::move (menu));

    page.addAndMakeVisible (backdrop);
    backdrop.toFront (false);
    layOut();
}

void TouchMenuOverlayHost::dismissMenu()
{
    close (-1);
}

void TouchMenuOverlayHost::layOut()
{
    backdrop.setBounds (page.getLocalBounds());

    // The panel keeps its proportions and fills the page's height.
    const auto scale = juce::jmax (0.01f, (float) page.getHeight() / (float) panelHeight);
    const auto x = juce::jmax (0.0f, ((float) page.getWidth() / scale - (float) panelWidth) / 2.0f);
    overlay.setTransform (juce::AffineTransform::scale (scale));
    overlay.setBounds ((int) x, 0, panelWidth, panelHeight);
    // A panel whose bounds did not change lays out its new page all the same (with its slide-in).
    overlay.resized();
}

void TouchMenuOverlayHost::close (int chosenId)
{
    if (openMenu == nullptr)
        return;

    // The menu is let go before it hears the choice, which may open another menu at once.
    const auto menu = std::exchange (openMenu, nullptr);
    page.removeChildComponent (&backdrop);

    if (menu->onChosen)
    {
        const auto chosen = menu->onChosen;
        chosen (chosenId);
    }
}
