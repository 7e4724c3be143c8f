#pragma once

#include "ui/model/IndexAccessors.h"
#include "ui/overlays/QrxComponentAnimator.h"
#include "ui/overlays/TouchList.h"
#include "ui/overlays/TouchOverlay.h"
#include "ui/overlays/ViewportDragScroller.h"
#include "ui/widgets/AssetMap.h"
#include "ui/widgets/ConnectableComponent.h"
#include "ui/widgets/TouchWidgetRecords.h"

// A menu shown one page at a time as a scrolling list of 80-pixel rows, with sub-menus opened in place, a
// back button in the titlebar and a slide-in on every page change. It reports the chosen id (or -1) through
// `itemChosen`. Message thread only.
class TouchMenuOverlay : public TouchOverlay
{
public:
    static constexpr int slideInMs = 220;

    // The list's viewport: a touch viewport that keeps the list's focused row in view and scrolls by drags.
    class ListOverlayViewport : public TouchViewport, public HWFocusablesContainer, public TypedSignalListener<void>
    {
    public:
        ListOverlayViewport (TouchList& list, juce::ComponentAnimator& animator);
        ~ListOverlayViewport() override;

        void keepFocusedRowInView();
        void resized() override;

        ViewportDragScroller& getDragScroller() noexcept { return *dragScroller; }
        QrxComponentAnimator& getAnimator() noexcept { return animator; }

    private:
        TouchList* list;
        std::unique_ptr<ViewportDragScroller> dragScroller;
        QrxComponentAnimator animator;
    };

    // The animator defaults to the desktop's shared one.
    explicit TouchMenuOverlay (bool withNumbers);
    TouchMenuOverlay (bool withNumbers, juce::ComponentAnimator& animator);
    ~TouchMenuOverlay() override;

    Signal<int, LockingPolicies::RecursiveMutexLocking> itemChosen;

    void setMenu (std::shared_ptr<Menu> menu);
    void setSelectedItemId (int id);
    void showItem (int id);
    void goBack();

    HWFocusable* getDefaultHWFocusable() override { return list.getDefaultHWFocusable(); }
    void layoutContent (int width, int height) override;
    TouchOverlayTitlebar* getTitlebar() override { return &titlebar; }
    void handleCloseRequest() override { itemChosen.emit (selectedItemId); }

    TouchList& getList() noexcept { return list; }
    ListOverlayViewport& getViewport() noexcept { return viewport; }
    TouchMenuOverlayTitlebar& getMenuTitlebar() noexcept { return titlebar; }
    const std::vector<MenuPage>& getPageStack() const noexcept { return pageStack; }
    const std::shared_ptr<Menu>& getMenu() const noexcept { return menu; }

private:
    void menuChanged();
    void chooseItem (int id);
    void openSubMenu (const MenuPage& page);
    void disconnectFromMenu();
    void updateBackButton();
    Trackable* receiver() noexcept
    {
        return static_cast<EnableableBase<LockingPolicies::RecursiveMutexLocking>*> (this);
    }

    std::shared_ptr<Menu> menu;
    TouchList list;
    ListOverlayViewport viewport;
    TouchMenuOverlayTitlebar titlebar { {} };
    std::vector<MenuPage> pageStack;
    int selectedItemId = 0;
};

// The page widget of a "Menu Overlay" definition: a menu built once from one element's index positions,
// shown in a 426 x 800 menu panel; the chosen entry is written back and the "Focus Lost" actions run.
class TouchConnectableMenuOverlay : public TouchConnectableOverlay, public ConnectableComponent, public ElementListener
{
public:
    using Data = TouchConnectableMenuOverlayData;

    TouchConnectableMenuOverlay (const BoundsData& bounds, const Data& data, AssetMap& assets, const ElementMap& elements,
                                 const TouchOverlayActionList& actions, TouchOverlaySupport& owner);
    ~TouchConnectableMenuOverlay() override;

    void valueChanged (ElementPtr) override;
    using juce::Component::enablementChanged;
    void enablementChanged (ElementPtr element) override { valueChanged (element); }

    void onItemChosen (int id);

    TouchMenuOverlay& getOverlay() noexcept { return *overlay; }
    const std::shared_ptr<Menu>& getMenu() const noexcept { return menu; }

    // The menu of an accessor's positions: ids index + 1, positions without text left out, at most
    // maxElementListPositions of them.
    static std::shared_ptr<Menu> buildMenu (const DataModelElementIndexAccessorBase& accessor);

private:
    Trackable* receiver() noexcept { return static_cast<TouchConnectableOverlay*> (this); }

    DataModelElementIndexAccessor accessor;
    std::unique_ptr<TouchMenuOverlay> overlay;
    std::shared_ptr<Menu> menu;
};
