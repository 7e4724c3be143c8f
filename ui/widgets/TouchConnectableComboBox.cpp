/*
 * Shows an indexed element as a pick list and writes choices back to it. Three numberings run side
 * by side: element index n is box value n + 1 and item id n + 2, so index 0 is value 1 and item 2.
 * setItems rebuilds the list and ends in showIndex, which also runs alone when just the element's
 * value changes.
 */
#include "ui/widgets/TouchConnectableComboBox.h"

TouchConnectableComboBox::TouchConnectableComboBox (const BoundsData& bounds, const Data& data, AssetMap&,
                                                    const ElementMap& elements, MenuLauncher* pageMenus)
    : TargettableConnectableComponent (data.name, elements, bounds), accessor (elements.find (data.handleName), this)
{
    box = std::make_unique<TouchComboBox<unsigned>> (static_cast<MenuLauncher*> (this),
                                                     accessor.getName().toUpperCase(), true, 1, -1, 20.0f, 34.0f, 1, 1,
                                                     1, false, juce::Colour (93, 213, 167), true, false);
    box->setStyle (6);
    box->getHeaderLabel().setVisible (false);

    box->setComboTextColour (data.textStyle.colour);
    setItems();

    auto* receiver = static_cast<TypedSignalListener<ConnectableComponent>*> (this);
    box->valueEdited.connect (
        [this] (const unsigned& v)
        {
            // A choice is a gesture of its own unless the box is inside one already.
            const bool framed = ! box->dragging.get();
            // While the box is dragging, its own signal holds the gesture open; closing one here
            // would end that gesture too early.
            if (framed)
                accessor.setGestureActive (true);
            accessor.setIndex ((int) v - 1);
            if (framed)
                accessor.setGestureActive (false);
        },
        receiver);
    if (pageMenus != nullptr)
        box->menuRequested.connect ([this, pageMenus] { box->openMenu (*pageMenus); }, receiver);
    box->dragging.connect ([this] (const bool& active) { accessor.setGestureActive (active); }, receiver);

    addAndMakeVisible (*box);
    box->setTouchTarget (attachFollowingTouchTarget());
}

TouchConnectableComboBox::~TouchConnectableComboBox() = default;

void TouchConnectableComboBox::resized()
{
    box->setBounds (getLocalBounds());
}

void TouchConnectableComboBox::setItems()
{
    // The accessor gets this object as its listener before the box is created, so a rebuild must
    // cope with having no box yet.
    if (box == nullptr)
        return;

    box->clearItems();

    if (accessor.isValid())
    {
        const unsigned current = box->value.get();
        // The bound is inclusive: a maximum index of 3 gives values 1 to 4 with item ids 2 to 5.
        for (int i = 1; i <= accessor.getMaximumIndex() + 1; ++i)
        {
            auto text = accessor.getTextForIndex (i - 1);
            if (text.isEmpty())
                text = "-";
            box->addItem (text, i + 1);
            box->itemsChanged();
            if ((unsigned) i == current)
                box->updateSelection();
        }
        showIndex (accessor.getIndex());
    }
}

void TouchConnectableComboBox::showIndex (int index)
{
    box->value.set (box->constrain ((unsigned) (index + 1)));

    auto text = accessor.getValueText();
    if (text.isEmpty())
        text = "-";
    // The id comes from the constrained value, not from `index`, so the text lands on the item
    // that is really selected.
    box->changeItemText ((int) box->value.get() + 1, text);
}
