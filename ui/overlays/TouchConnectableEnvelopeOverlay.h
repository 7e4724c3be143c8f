#pragma once

#include "ui/overlays/TouchEnvelopeOverlay.h"
#include "ui/widgets/TouchConnectableEnvelope.h"

// A page's full-screen envelope editor bound to the elements its record names: a drag on a graph handle is
// one change gesture of that handle's element(s) from press to release; every field edit, shape change and
// "DECAY FROM" choice is a gesture of its own. A tap on the background or the focus leaving runs the
// record's "Focus Lost" actions. The envelope type is fixed by the record. Message thread only.
class TouchConnectableEnvelopeOverlay : public TouchConnectableEnvelopeBase,
                                        public TouchConnectableOverlay,
                                        public ConnectableComponent
{
public:
    using Data = TouchConnectableEnvelopeOverlayData;

    static constexpr int designWidth = 1280;
    static constexpr int designHeight = 800;

    TouchConnectableEnvelopeOverlay (const BoundsData& bounds, const Data& data, AssetMap& assets,
                                     const ElementMap& elements, const TouchOverlayActionList& actions,
                                     TouchOverlaySupport& owner);
    ~TouchConnectableEnvelopeOverlay() override;

    TouchEnvelopeOverlay& getEnvelopeOverlay() noexcept { return *envelopeOverlay; }
    // Whether a change gesture of the stage entry's element is open (a drag on its handle).
    bool isGestureActive (int entry) const noexcept { return gestureActive[(size_t) entry]; }

private:
    void trackGesture (int handleIndex, std::initializer_list<int> entries);
    void writeEntry (int entry, double value);
    Trackable* receiver() noexcept { return static_cast<TouchConnectableOverlay*> (this); }

    std::array<bool, EnvelopeStageValues::entryCount> gestureActive {};
    std::unique_ptr<TouchEnvelopeOverlay> envelopeOverlay;
};
