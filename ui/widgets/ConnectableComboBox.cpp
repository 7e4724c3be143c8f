/*
 * Fills a combo box with the value texts of one element and keeps the selection in step with it.
 * Changes to the range, the texts or the enablement rebuild the list, while a value change only
 * moves the selection. Both are done without notification, so only a user's choice reaches
 * comboBoxChanged and is written back. Item ids are the element's index plus one throughout.
 */
#include "ui/widgets/ConnectableComboBox.h"

#include "ui/lookandfeel/Fonts.h"
#include "ui/model/ElementIndex.h"

ConnectableComboBox::ConnectableComboBox (const BoundsData& bounds, const Data& data, AssetMap&,
                                          const ElementMap& elements)
    : ConnectableComponent (data.name, elements, bounds), accessor (elements.find (data.handleName), this)
{
    box = std::make_unique<ExtendedComboBox> (accessor.getName(), data.style, -1, data.textStyle.colour,
                                              Fonts::getRoboto (Fonts::Regular, 13.0f));
    box->addListener (this);
    addAndMakeVisible (*box);

    box->setColour (juce::ComboBox::backgroundColourId, data.backgroundColour);
    box->setTextInset (data.gap);
    box->setFont (data.textStyle.font.createFont());
    box->setTextColour (data.textStyle.colour);
    box->setJustificationType (juce::Justification (data.textStyle.justification));

    // Comes last because it needs both the accessor and the finished box.
    refill();
}

ConnectableComboBox::~ConnectableComboBox()
{
    // Element callbacks use the box, so they must end before it is destroyed.
    stopListening();
    box->removeListener (this);
    box.reset();
}

bool ConnectableComboBox::offersList() const
{
    // The sum is made in 64 bits, since adding 1 to the largest int would overflow.
    return accessor.isValid() && accessor.canGetTextForValue()
           && (std::int64_t) accessor.getMaximumIndex() + 1 <= maxElementListPositions;
}

void ConnectableComboBox::refill()
{
    box->clear (juce::dontSendNotification);

    if (offersList())
    {
        const std::int64_t top = accessor.getMaximumIndex();
        // JUCE reserves id 0 for no selection, so index 0 gets id 1.
        for (std::int64_t i = 0; i <= top; ++i)
            box->addItem (accessor.getTextForIndex ((int) i), (int) (i + 1));
    }

    // The items must exist before one can be selected.
    select();
}

void ConnectableComboBox::select()
{
    // Id 0 clears the selection when there is no list.
    box->setSelectedId (offersList() ? accessor.getIndex() + 1 : 0, juce::dontSendNotification);
}

void ConnectableComboBox::valueChanged (ElementPtr)
{
    select();
}

void ConnectableComboBox::rangeChanged (ElementPtr)
{
    refill();
}

void ConnectableComboBox::textConversionChanged (ElementPtr)
{
    refill();
}

void ConnectableComboBox::enablementChanged (ElementPtr)
{
    // Validity decides whether a list is offered at all, so moving the selection would not be
    // enough.
    refill();
}

void ConnectableComboBox::comboBoxChanged (juce::ComboBox*)
{
    const int id = box->getSelectedId();
    // Nothing is selected, so there is no index to write.
    if (id <= 0)
        return;

    accessor.setGestureActive (true);
    // Choosing the item with id 5 writes index 4.
    accessor.setIndex (id - 1);
    accessor.setGestureActive (false);
}

void ConnectableComboBox::resized()
{
    box->setBounds (getLocalBounds());
}
