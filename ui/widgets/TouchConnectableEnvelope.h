#pragma once

#include "ui/widgets/AssetMap.h"
#include "ui/widgets/ConnectableComponent.h"
#include "ui/widgets/TouchEnvelope.h"
#include "ui/widgets/TouchWidgetRecords.h"

#include <array>
#include <memory>

// The element side of an envelope: the 23 stage elements named by a record's envelope part, and the block
// of stage values that mirrors them. Elements of stages the record's type lacks stay empty.
class TouchConnectableEnvelopeBase : public ElementListener
{
public:
    TouchConnectableEnvelopeBase (const EnvelopeCommonData& data, const ElementMap& elements);
    ~TouchConnectableEnvelopeBase() override;

    void valueChanged (ElementPtr) override { refreshStageValues(); }
    void rangeChanged (ElementPtr) override { refreshStageValues(); }
    void textConversionChanged (ElementPtr) override {}
    void nameChanged (ElementPtr) override {}
    void enablementChanged (ElementPtr) override { refreshStageValues(); }

    // Rewrites every stage value from its element (0, or false, for an invalid element).
    void refreshStageValues();

    // Copies the record's look into an editor.
    void applyLook (TouchEnvelope& envelope, const EnvelopeCommonData& data);

    // The element handle of a stage entry (EnvelopeStageValues::Entry).
    const ElementHandle& getElement (int entry) const { return *elements[(size_t) entry]; }
    EnvelopeStageValues& getStageValues() noexcept { return stageValues; }

    // The element path of each stage entry in a record, in entry order.
    static std::array<juce::String, EnvelopeStageValues::entryCount> entryPaths (const EnvelopeCommonData& data);
    // Whether a record of that type uses the stage entry.
    static bool usesEntry (TouchEnvelopeType type, int entry) noexcept;

protected:
    std::array<std::unique_ptr<ConnectedElementHandle>, EnvelopeStageValues::entryCount> elements;
    EnvelopeStageValues stageValues;
    bool refreshing = false;
};

// A page's envelope editor bound to its elements: drags write the elements inside change gestures, element
// changes move the handles.
class TouchConnectableEnvelope : public TouchConnectableEnvelopeBase, public ConnectableComponent
{
public:
    using Data = TouchConnectableEnvelopeData;

    TouchConnectableEnvelope (const BoundsData& bounds, const Data& data, AssetMap& assets, const ElementMap& elements);
    ~TouchConnectableEnvelope() override;

    void resized() override;

    TouchEnvelope& getEnvelope() noexcept { return *envelope; }

private:
    std::unique_ptr<TouchEnvelope> envelope;
};
