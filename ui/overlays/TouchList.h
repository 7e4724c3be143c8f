#pragma once

#include "ui/model/Menu.h"
#include "ui/overlays/TouchParentVisibilityWatcher.h"
#include "ui/overlays/TouchScrollBar.h"
#include "ui/widgets/touch/HWFocus.h"

#include <set>

// One page of a menu on the page stack of a menu overlay: the item whose children are the rows, and the
// title shown for it.
struct MenuPage
{
    std::shared_ptr<MenuItem> item;
    juce::String title;
};

// The focus controller an enclosing component may offer to follow a list's focus moves. Nothing in this
// system implements it.
class TouchFocusController
{
public:
    virtual ~TouchFocusController() = default;
    virtual void focusControllerReserved1() {}
    virtual void focusControllerReserved2() {}
    virtual void listFocusMoved (bool byList, int delta) = 0;
};

// The rows of one menu page as a column of 80-pixel touch rows: a label, a tick on the highlighted row and
// an arrow on rows that open a sub-menu. The list reports choices, sub-menu requests and back commands and
// leaves the navigation to its owner. Rows take the keyboard and the hardware focus. Message thread only.
class TouchList : public TouchHWFocusablesContainer, public TypedSignalListener<void>
{
public:
    static constexpr int defaultRowHeight = 80;

    class ListItem : public juce::Component, public HWFocusable, public TypedSignalListener<void>
    {
    public:
        ListItem (TouchList& list, const juce::String& text, const juce::Image* tickImage, int id, int index,
                  bool enabled, bool numbered, bool separator, bool isSubMenu, std::shared_ptr<MenuItem> subMenu);
        ~ListItem() override;

        void activate();

        void mouseUp (const juce::MouseEvent&) override;
        // The computer keyboard: Up and Down move the list's focus, Return activates the row.
        bool keyPressed (const juce::KeyPress& key) override;
        void paint (juce::Graphics&) override;
        void focusGained (FocusChangeType) override;
        void focusLost (FocusChangeType) override;

        bool handleHWCommand (int command) override;
        void hwKeyPressed (int key) override;
        void hwEncoderTurned (juce::int8 steps, bool flag) override;

        const juce::String& getText() const noexcept { return text; }
        int getId() const noexcept { return id; }
        int getIndex() const noexcept { return index; }
        bool isItemEnabled() const noexcept { return enabled; }
        bool isHighlighted() const noexcept { return highlighted; }
        bool opensSubMenu() const noexcept { return isSubMenu; }
        const std::shared_ptr<MenuItem>& getSubMenu() const noexcept { return subMenu; }
        void setHighlighted (bool h);

    private:
        TouchList* list;
        const juce::Image* tickImage;
        juce::String text;
        bool highlighted = false;
        bool enabled;
        int id;
        int index;
        bool numbered;
        bool separator;
        std::shared_ptr<MenuItem> subMenu;
        bool isSubMenu;
        juce::Image arrowImage;
    };

    explicit TouchList (bool withNumbers);
    ~TouchList() override;

    Property<int, LockingPolicies::RecursiveMutexLocking> focusedRow { 0 };
    Signal<int, LockingPolicies::UIThreadOnly> itemClicked;
    Signal<MenuPage, LockingPolicies::UIThreadOnly> subMenuRequested;
    Signal<void, LockingPolicies::UIThreadOnly> backRequested;

    void setItems (std::shared_ptr<MenuItem> page, int rowToFocus);
    void setSelectedIndex (int row);
    juce::Rectangle<int> getRowBounds (int row) const;
    bool moveFocus (int delta);
    void requestSubMenu (std::shared_ptr<MenuItem> item);
    void focusRow (int row);

    int getNumRows() const noexcept { return rows.size(); }
    ListItem* getRow (int row) const noexcept { return rows[row]; }
    int getRowHeight() const noexcept { return rowHeight; }
    int getHighlightedRow() const noexcept { return highlightedRow; }
    bool hasNumbers() const noexcept { return withNumbers; }

    HWFocusable* getDefaultHWFocusable() override;
    void paintBelowFocusRing (juce::Graphics&) override;
    void focusGained (FocusChangeType) override;
    void focusOfChildComponentChanged (FocusChangeType) override;
    void resized() override;

private:
    friend class ListItem;

    void addRow (ListItem* row, int id);
    bool isValidRow (int row) const noexcept { return juce::isPositiveAndBelow (row, rows.size()); }

    juce::Image tickImage;
    juce::OwnedArray<ListItem> rows;
    std::set<int> rowIds;
    int rowHeight = defaultRowHeight;
    bool withNumbers;
    bool itemWasClicked = false;
    TouchParentVisibilityWatcher parentVisibilityWatcher { *this };
    int highlightedRow = -1;
};

// A viewport that publishes its visible area as properties.
class ViewportWithPositionReporting : public juce::Viewport, public Trackable
{
public:
    ViewportWithPositionReporting();
    ~ViewportWithPositionReporting() override;

    Property<int, LockingPolicies::RecursiveMutexLocking> visibleX { 0 };
    Property<int, LockingPolicies::RecursiveMutexLocking> visibleY { 0 };
    Property<int, LockingPolicies::RecursiveMutexLocking> visibleWidth { 0 };
    Property<int, LockingPolicies::RecursiveMutexLocking> visibleHeight { 0 };
    Property<float, LockingPolicies::RecursiveMutexLocking> visibleWidthProportion { 0.0f };
    Property<float, LockingPolicies::RecursiveMutexLocking> visibleHeightProportion { 0.0f };
    Signal<void, LockingPolicies::RecursiveMutexLocking> visibleAreaMoved;

    void visibleAreaChanged (const juce::Rectangle<int>& newVisibleArea) override;
};

// A position-reporting viewport whose vertical bar is a touch scroll bar (12 pixels thick); no horizontal
// bar, and no scrolling by the wheel in a direction without a bar.
class TouchViewport : public ViewportWithPositionReporting
{
public:
    static constexpr int scrollBarThickness = 12;

    TouchViewport();
    ~TouchViewport() override;

    TouchJuceScrollBar& getTouchScrollBar() noexcept { return *touchScrollBar; }

protected:
    juce::ScrollBar* createScrollBarComponent (bool isVertical) override;

private:
    TouchJuceScrollBar* touchScrollBar = nullptr;
};
