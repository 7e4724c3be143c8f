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
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    keysBefore = focused != nullptr && ! backdrop.isParentOf (focused) ? focused : nullptr;
    overlay.setMenu (std::move (menu));

    page.addAndMakeVisible (backdrop);
    backdrop.toFront (false);
    layOut();
    giveTheListTheKeys();
}

void TouchMenuOverlayHost::giveTheListTheKeys()
{
    // The row of the current choice (or the first) takes them; a page that is not on screen takes no keys.
    auto& list = overlay.getList();
    if (list.getNumRows() == 0 || ! backdrop.isShowing())
        return;

    const int row = juce::jlimit (0, list.getNumRows() - 1, list.focusedRow.get());
    if (row != list.focusedRow.get())
        list.focusedRow.set (row);
    else
        list.focusRow (row);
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

    // The keys the list held go back to where they were (the list's loss of them closes nothing more now).
    const auto keysBack = std::exchange (keysBefore, nullptr);
    if (backdrop.hasKeyboardFocus (true) && keysBack != nullptr && keysBack->isShowing())
        keysBack->grabKeyboardFocus();
    page.removeChildComponent (&backdrop);

    if (menu->onChosen)
    {
        const auto chosen = menu->onChosen;
        chosen (chosenId);
    }
}
