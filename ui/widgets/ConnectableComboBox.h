#pragma once

#include "ui/model/IndexAccessors.h"
#include "ui/widgets/ConnectableComponent.h"
#include "ui/widgets/ExtendedComboBox.h"
#include "ui/widgets/MouseWidgetRecords.h"

class AssetMap;

// A combo box over one element: its items are the element's value texts, one per fine increment of its
// value range, and a choice writes that value back inside one gesture. An element without texts, or with
// more positions than a list may hold, leaves the box empty.
class ConnectableComboBox : public ConnectableComponent, public ElementListener, public juce::ComboBox::Listener
{
public:
    using Data = ConnectableComboBoxData;

    ConnectableComboBox (const BoundsData& bounds, const Data& data, AssetMap& assets, const ElementMap& elements);
    ~ConnectableComboBox() override;

    ExtendedComboBox& getComboBox() noexcept { return *box; }

    void valueChanged (ElementPtr element) override;
    void rangeChanged (ElementPtr element) override;
    void textConversionChanged (ElementPtr element) override;
    using juce::Component::enablementChanged;
    void enablementChanged (ElementPtr element) override;

    void comboBoxChanged (juce::ComboBox*) override;
    void resized() override;

private:
    void refill();
    void select();
    bool offersList() const;

    DataModelElementIndexAccessor accessor;
    std::unique_ptr<ExtendedComboBox> box;
};
