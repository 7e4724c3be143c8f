/*
 * Draws one of two pictures depending on the value of an element, and optionally a fixed arrow
 * decoration. Element messages lead to update(), which asks litFor() for the new state and
 * repaints only when it differs from the stored one; paint() just reads that state.
 */
#include "ui/widgets/ConnectableIndicator.h"

#include "ui/widgets/AssetMap.h"
#include "ui/widgets/TouchImageComponents.h"

ConnectableIndicator::ConnectableIndicator (const BoundsData& bounds, const Data& data, AssetMap& assets,
                                            const ElementMap& elements)
    : ConnectableComponent (data.name, elements, bounds),
      indicatorId (data.indicatorId),
      numIndicatorsInGroup (data.numIndicatorsInGroup),
      onImage (assets.findImage (data.onImage)),
      offImage (assets.findImage (data.offImage))
{
    handle = std::make_unique<ConnectedElementHandle> (elements.find (data.handleName), this);
    update();
}

ConnectableIndicator::~ConnectableIndicator()
{
    // Messages stop before the handle goes, since update() dereferences it unchecked.
    ElementListener::stopListening();
    handle.reset();
}

bool ConnectableIndicator::litFor (double value, ElementRange range, double d, double id, double numInGroup)
{
    // Alone, with a range of 0 to 1, the value 0.5 stays dark and 0.51 lights.
    if (numInGroup == 1.0)
        return value > (range.end - range.start) * 0.5;

    // With d = 0.25 and id = 2 the centre is 0.5 and the window runs from above 0.375 up to and
    // including 0.625. The open lower end gives a border value to one neighbour only: 0.375 lights
    // id 1. A step of 0 lights nothing.
    const double c = d * id;
    return c - d * 0.5 < value && value <= c + d * 0.5;
}

void ConnectableIndicator::update()
{
    const bool nowLit = handle->isValid()
                        && litFor (handle->getValue(), handle->getValueRange(), handle->getIncrement (0), indicatorId,
                                   numIndicatorsInGroup);
    if (nowLit == lit)
        return;

    lit = nowLit;
    repaint();
}

void ConnectableIndicator::valueChanged (ElementPtr)
{
    update();
}

void ConnectableIndicator::enablementChanged (ElementPtr element)
{
    valueChanged (element);
}

void ConnectableIndicator::paint (juce::Graphics& g)
{
    g.drawImageAt (lit ? onImage : offImage, 0, 0);
}

ConnectableDecorator::ConnectableDecorator (const BoundsData& bounds, const Data& data, AssetMap&,
                                            const ElementMap& elements)
    : ConnectableComponent (data.name, elements, bounds), type (data.type)
{
    if (type == Data::DownArrow)
    {
        decoration = std::make_unique<TouchDownArrowImageComponent> (data.backgroundColour, data.foregroundColour);
        addAndMakeVisible (*decoration);
    }
}

ConnectableDecorator::~ConnectableDecorator()
{
    decoration.reset();
}

void ConnectableDecorator::resized()
{
    // Null for every type but DownArrow.
    if (decoration != nullptr)
        decoration->setBounds (getLocalBounds());
}
