#pragma once

#include "ui/pages/ActionHandlerFactory.h"
#include "ui/pages/ComponentHolder.h"
#include "ui/pages/PageDescription.h"
#include "ui/overlays/TouchMenuOverlayHost.h"

#include <map>
#include <memory>

// The popup-menu options of the page's menus: under `component` (at the mouse without one), showing
// `itemId`, one column of 25-pixel items, not scaled with the editor.
juce::PopupMenu::Options makePopupMenuOptions (juce::Component* component, int itemId);

// The look-and-feel of everything on a page: combo boxes open their menus with the page's options.
class PageLookAndFeel : public juce::LookAndFeel_V4
{
public:
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label) override;
};

// The toggle of a "Toggle Switch" action: the element moves to its range's start when its value lies
// above the middle of the range, else to the range's end, as one gesture.
void toggleElement (const ElementPtr& element);

// The editor's page: one component tree per tab, side by side on a strip inside a viewport that shows one
// tab's width. It is the action handler factory of every component on it. Message thread only.
class GuiScriptablePage : public ActionHandlerFactory
{
public:
    static constexpr int scrollBarThickness = 14;

    // The size of the message a page shows when it has no tab to show.
    static constexpr int messageWidth = 640;
    static constexpr int messageHeight = 200;

    // Builds every tab of `description` (count as in PageDescription::forEachTab). A tab whose widgets
    // cannot be built shows the failure's message instead of its content; the other tabs are unaffected.
    // A page with no tab to show (its description's load error, or no tabs at all) shows why instead,
    // at messageWidth x messageHeight.
    GuiScriptablePage (PageDescription description, NumericDataModel<juce::String>& dataModel, int count,
                       ActionHandlerFactory* parentFactory);
    ~GuiScriptablePage() override;

    juce::Component& getViewport() noexcept { return viewport; }
    juce::Rectangle<int> getVisibleArea() const noexcept { return visibleArea; }
    int getRequiredHeight() const;

    ActionHandler createHandler (const juce::String& handler, const juce::String& handleName,
                                 const juce::String& additionalData, NumericDataModel<juce::String>& dataModel,
                                 HandleRemapping remapping) override;

    const std::map<TabIndex, std::unique_ptr<GuiScriptableContainerComponent>, TabIndexUnsignedOrder>& getContainers() const noexcept
    {
        return containers;
    }

    juce::Component& getContent() noexcept { return *content; }

    // Shows the menus of the page's touch widgets over the visible part of the page.
    TouchMenuOverlayHost& getMenuHost() noexcept { return *menuHost; }

    // The message shown in place of the page's tabs; empty while tabs are shown.
    juce::String getShownMessage() const;

private:
    ActionHandlerFactory* parentFactory;
    std::unique_ptr<PageLookAndFeel> pageLookAndFeel;
    std::unique_ptr<juce::Component> content;
    juce::Viewport viewport;
    std::unique_ptr<TouchMenuOverlayHost> menuHost;
    std::map<TabIndex, std::unique_ptr<GuiScriptableContainerComponent>, TabIndexUnsignedOrder> containers;
    juce::Rectangle<int> visibleArea;
    std::unique_ptr<juce::Component> message;
};
