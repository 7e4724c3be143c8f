#pragma once

#include "ui/model/IndexAccessors.h"
#include "ui/widgets/AssetMap.h"
#include "ui/widgets/TouchComboBox.h"
#include "ui/widgets/TouchConnectableButton.h"
#include "ui/widgets/TouchWidgetRecords.h"

// A touch combo box bound to an element read as an index: one item per index, texts from the element, the
// element's name (in capitals) as the list's name. The box's menu requests open its menu through the page's
// menu launcher when it has one; without one they are left to whoever listens to the box. Every choice
// (menu, typed number, encoder) reaches the element as one change gesture.
class TouchConnectableComboBox : public NullOverlaySupport, public TargettableConnectableComponent, public ElementListener
{
public:
    using Data = TouchConnectableComboBoxData;

    TouchConnectableComboBox (const BoundsData& bounds, const Data& data, AssetMap& assets, const ElementMap& elements,
                              MenuLauncher* pageMenus = nullptr);
    ~TouchConnectableComboBox() override;

    void valueChanged (ElementPtr) override { showIndex (accessor.getIndex()); }
    void rangeChanged (ElementPtr) override { setItems(); }
    void textConversionChanged (ElementPtr) override { setItems(); }
    using juce::Component::enablementChanged;
    void enablementChanged (ElementPtr) override { setItems(); }
    void nameChanged (ElementPtr) override { box->setListName (accessor.getName().toUpperCase()); }

    void resized() override;

    TouchComboBox<unsigned>& getBox() noexcept { return *box; }

private:
    void setItems();
    void showIndex (int index);

    DataModelElementIndexAccessor accessor;
    std::unique_ptr<TouchComboBox<unsigned>> box;
};
