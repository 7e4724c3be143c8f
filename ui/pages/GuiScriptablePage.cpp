/*
 * Builds a page as a horizontal strip of tab containers inside a viewport and supplies the action
 * handlers its widgets ask for. The constructor passes the page itself to each tab as handler
 * factory, together with the menu host, so both must be usable before the first tab is built and
 * must outlive the containers. A tab that fails to build is replaced by a message of the same
 * bounds, and a page without tabs shows a single message. Handlers the page does not recognise go
 * to the parent factory, if there is one.
 */
#include "ui/pages/GuiScriptablePage.h"

#include "platform/DebugOutput.h"
#include "platform/Utf8Text.h"
#include "ui/model/Menu.h"
#include "ui/model/popup/MenuPopup.h"

#include <algorithm>

juce::PopupMenu::Options makePopupMenuOptions (juce::Component* component, int itemId)
{
    const auto target = component != nullptr
                            ? component->getScreenBounds()
                            : juce::Rectangle<int> (juce::Desktop::getInstance().getMousePosition(), {});

    // The item given is kept in view when the menu opens. The menu is at least as wide as its
    // component, or 100 without one.
    return juce::PopupMenu::Options()
        .withTargetScreenArea (target)
        .withItemThatMustBeVisible (itemId)
        .withMinimumWidth (component != nullptr ? target.getWidth() : 100)
        .withMaximumNumColumns (1)
        .withStandardItemHeight (25);
}

juce::PopupMenu::Options PageLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label&)
{
    return makePopupMenuOptions (&box, box.getSelectedId());
}

void toggleElement (const ElementPtr& element)
{
    // Jumps to the end of the range farther from the current value. In a range of 10 to 20 the
    // middle is 15: 12 goes to 20, 20 goes to 10, and exactly 15 goes to 20.
    const ElementHandle handle (element);
    const auto range = handle.getValueRange();
    const auto value = handle.getValue();

    // The middle of the range: half its width alone would never reach the end of a range that does not
    // start at 0.
    const auto middle = range.start + (range.end - range.start) * 0.5;

    // The gesture encloses the change, so the value is set while the gesture is active.
    handle.setGestureActive (true);
    handle.setValue (value > middle ? range.start : range.end);
    handle.setGestureActive (false);
}

namespace
{
// A failure's message, centred in `area` in light text a margin inside its edges.
void paintMessage (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& message, int maximumLines)
{
    g.setColour (juce::Colours::white.withAlpha (0.8f));
    g.setFont (15.0f);
    g.drawFittedText (message, area.reduced (20), juce::Justification::centred, maximumLines);
}

// A tab whose widgets could not be built: its area stays, with the failure's message in it.
class TabFailureComponent : public ConnectableComponent
{
public:
    TabFailureComponent (const BoundsData& bounds, juce::String text)
        : ConnectableComponent ("Tab failure", ElementMap(), bounds), message (std::move (text))
    {
    }

    void paint (juce::Graphics& g) override { paintMessage (g, getLocalBounds(), message, 4); }

    const juce::String message;
};

// Stands in for a page that has no tab to show, with the reason.
class PageMessageComponent : public juce::Component
{
public:
    explicit PageMessageComponent (juce::String text) : juce::Component ("Page message"), message (std::move (text)) {}

    void paint (juce::Graphics& g) override { paintMessage (g, getLocalBounds(), message, 6); }

    const juce::String message;
};

// The element is captured by value and the content through a safe pointer, because the handler may
// be run long after this call and the page's content may be gone by then.
ActionHandler makeMenuHandler (ElementPtr element, juce::Component::SafePointer<juce::Component> content)
{
    return [element, content] (const juce::Component* source)
    {
        // Read anew on each run, so the menu shows the model's present items and selection.
        // Nothing opens for an invalid element or one without a menu.
        DataModelToMenuItem item (element);
        const auto root = item.menu.get();

        if (! item.valid.get() || root == nullptr)
            return;

        // Items without a text are left out.
        auto menu = toPopupMenu (*root);

        // Gives the menu the page's look; if the content no longer exists, the menu keeps the
        // default one.
        if (auto* c = content.getComponent())
            menu.setLookAndFeel (&c->getLookAndFeel());

        // Returns before the user has chosen, so the callback cannot use the local item and
        // captures the element instead.
        menu.showMenuAsync (makePopupMenuOptions (const_cast<juce::Component*> (source), item.selectedId.get()),
                            [element] (int result)
                            {
                                // The model may have changed while the menu was open, so validity
                                // is checked again. A result of 0 means the menu was dismissed and
                                // leaves the selection alone.
                                DataModelToMenuItem chosen (element);
                                if (result <= 0 || ! chosen.valid.get())
                                    return;

                                chosen.gestureActive.set (true);
                                chosen.selectedId.set (result);
                                chosen.gestureActive.set (false);
                            });
    };
}
} // namespace

GuiScriptablePage::GuiScriptablePage (PageDescription description, NumericDataModel<juce::String>& dataModel, int count,
                                      ActionHandlerFactory* parent)
    : parentFactory (parent),
      pageLookAndFeel (std::make_unique<PageLookAndFeel>()),
      content (std::make_unique<juce::Component>()),
      menuHost (std::make_unique<TouchMenuOverlayHost> (viewport))
{
    // Set before any tab is added, so the children inherit it. The viewport is told not to delete
    // the content, which the page owns.
    content->setLookAndFeel (pageLookAndFeel.get());
    viewport.setViewedComponent (content.get(), false);

    int runningX = 0;
    int stripHeight = 0;

    description.forEachTab (count,
                            [&] (TabIndex index, TabDescription tab)
                            {
                                // A tab without data takes no room in the strip and gets no
                                // container.
                                if (! tab.hasTabData())
                                    return;

                                std::unique_ptr<GuiScriptableContainerComponent> container;

                                // Caught for each tab separately, so one failure does not cost the
                                // page its other tabs.
                                try
                                {
                                    container = std::make_unique<GuiScriptableContainerComponent> (
                                        tab.createRootComponent (dataModel, *this, *menuHost));
                                }
                                catch (const std::exception& failure)
                                {
                                    const auto text = textFromUtf8 (failure.what());
                                    vantor::platform::debugOutput (
                                        ("Page tab " + tab.name + " could not be built: " + text).toRawUTF8());
                                    // Uses the tab's own root bounds, so the tabs after it keep
                                    // their places.
                                    container = std::make_unique<GuiScriptableContainerComponent> (
                                        ComponentHolder (std::make_unique<TabFailureComponent> (
                                            tab.rootBounds(), "This part of the page could not be built:\n" + text)));
                                }

                                // Tabs stand edge to edge: widths of 300 and 200 give positions 0
                                // and 300 and a strip of 500. The strip is as high as its highest
                                // tab.
                                container->setTopLeftPosition (runningX, 0);
                                runningX = container->getRight();
                                stripHeight = std::max (stripHeight, container->getHeight());

                                // The first tab with a real area decides the visible area; later
                                // ones do not replace it.
                                if (visibleArea.getWidth() <= 0 || visibleArea.getHeight() <= 0)
                                    visibleArea = container->getBounds();

                                content->addAndMakeVisible (container.get());
                                containers[index] = std::move (container);
                            });

    // The description's own load error is preferred as the reason. The message then takes the
    // place of the strip, with its size used for the content and the visible area.
    if (containers.empty())
    {
        const auto reason = description.loadError.isNotEmpty() ? description.loadError
                                                               : juce::String ("The page has no tabs to show.");
        message = std::make_unique<PageMessageComponent> ("The page could not be loaded:\n" + reason);
        message->setBounds (0, 0, messageWidth, messageHeight);
        content->addAndMakeVisible (message.get());
        runningX = messageWidth;
        stripHeight = messageHeight;
        visibleArea = message->getBounds();
    }

    content->setSize (runningX, stripHeight);

    // Equal bounds mean that the visible area already covers the whole strip, so scrolling is
    // switched off altogether. Two tabs of 300 and 200 differ from it, 500 against 300, and get
    // the horizontal bar.
    if (content->getBounds() == visibleArea)
    {
        viewport.setScrollBarsShown (false, false, false, false);
    }
    else
    {
        viewport.getHorizontalScrollBar().setAutoHide (false);
        viewport.setScrollBarThickness (scrollBarThickness);
        viewport.setScrollBarsShown (false, true, false, false);
        // Widens the area by one bar thickness above and below: with a thickness of 10, a top of 0
        // and a height of 200 become -10 and 220.
        visibleArea = juce::Rectangle<int> (visibleArea.getX(), visibleArea.getY() - scrollBarThickness,
                                            std::max (0, visibleArea.getWidth()),
                                            std::max (0, visibleArea.getHeight() + 2 * scrollBarThickness));
    }
}

GuiScriptablePage::~GuiScriptablePage()
{
    // The widgets were built with references to the menu host, so they go first. The host refers
    // to the viewport and goes next. The viewport lets go of the content, and the content of its
    // look and feel, before the content is destroyed.
    containers.clear();
    menuHost.reset();
    message.reset();
    viewport.setViewedComponent (nullptr, false);
    content->setLookAndFeel (nullptr);
    content.reset();
}

juce::String GuiScriptablePage::getShownMessage() const
{
    // Empty when the page shows tabs, since the message is created when there is no container.
    if (const auto* shown = dynamic_cast<const PageMessageComponent*> (message.get()))
        return shown->message;

    return {};
}

int GuiScriptablePage::getRequiredHeight() const
{
    auto height = content->getHeight();

    // The bar takes its room from the viewport, so a strip of 200 with a bar of 10 needs 210.
    if (viewport.isHorizontalScrollBarShown())
        height += viewport.getScrollBarThickness();

    return height;
}

// The page's own handlers come first and the parent is asked last. An empty handler returned from
// one of the earlier branches is final: the parent does not see that request.
ActionHandler GuiScriptablePage::createHandler (const juce::String& handler, const juce::String& handleName,
                                                const juce::String& additionalData,
                                                NumericDataModel<juce::String>& dataModel, HandleRemapping remapping)
{
    if (handler == "Show Overlay")
    {
        if (additionalData != "menu overlay")
            return {};

        // The view lives for this call alone; the element obtained from it is what the handler
        // keeps. The menu comes from the remapped "Data" handle, and handleName is not used.
        RemappingDataModelView view (&dataModel, remapping);
        return makeMenuHandler (view.getElement ("Data"), content.get());
    }

    if (handler == "Focus Lost" || handler == "Vorel")
        return {};

    // The element is resolved once, when the handler is created, and not on each press.
    if (handler == "Toggle Switch")
        return [element = dataModel.getElement (remapping.remap (handleName))] (const juce::Component*)
        { toggleElement (element); };

    // The parent receives the handle name as it came, along with the remapping, and has to apply
    // it itself.
    if (parentFactory != nullptr)
        return parentFactory->createHandler (handler, handleName, additionalData, dataModel, remapping);

    return {};
}
