/*
 * Tells the page's asset map which pictures each component record needs, and lists the elements an
 * envelope or image record binds. Registration comes first and starts the loading; widget
 * constructors later look the same names up, so a name left out here is not found there. Records
 * whose type setting leaves some pictures or handles unused report just the ones that type needs.
 */
#include "ui/widgets/AssetMap.h"
#include "ui/widgets/TouchWidgetRecords.h"

#include <limits>

namespace
{
int frameCountOf (unsigned numFrames)
{
    // Caps the count instead of letting the cast wrap to a negative number: 3000000000 becomes
    // 2147483647.
    return (int) std::min (numFrames, (unsigned) std::numeric_limits<int>::max());
}
} // namespace

// The default for records that name no pictures.
void ComponentDataBase::registerAssets (AssetMap&, const juce::File&) const {}

void ImageButtonFields::registerAssets (AssetMap& assets, const juce::File& folder) const
{
    // Either name may be empty; the asset map then registers nothing for it.
    assets.registerImage (onImage, folder);
    assets.registerImage (offImage, folder);
}

void ConnectableIndicatorData::registerAssets (AssetMap& assets, const juce::File& folder) const
{
    assets.registerImage (onImage, folder);
    assets.registerImage (offImage, folder);
}

void ConnectableImageComponentData::registerAssets (AssetMap& assets, const juce::File& folder) const
{
    // A still image is registered as a strip of one frame, so findPainter serves both image types.
    assets.registerFilmStrip (imageType == FilmStrip ? frameCountOf (numFrames) : 1, image, folder);
}

std::vector<juce::String> ConnectableImageComponentData::elementNames() const
{
    // Only a film strip has frames for an element to choose between; a still image binds nothing.
    if (imageType == FilmStrip)
        return { handleName };

    return {};
}

void ConnectableKnobData::registerAssets (AssetMap& assets, const juce::File& folder) const
{
    assets.registerFilmStrip (numFrames, filmStrip, folder);
}

void ConnectableMeterData::registerAssets (AssetMap& assets, const juce::File& folder) const
{
    assets.registerImage (inactiveImage, folder);
    assets.registerImage (peakImage, folder);
    assets.registerImage (rmsImage, folder);
}

// Builds the list in the fixed order the widget expects, so moving a line here would bind handles
// to the wrong stages. Which entries appear depends on the envelope type alone: an empty handle
// name is still added and keeps its place.
std::vector<juce::String> EnvelopeCommonData::elementNames() const
{
    namespace S = TouchEnvelopeStages;
    const auto t = (int) envelopeType;
    std::vector<juce::String> names;

    const auto addIf = [&names] (bool condition, const juce::String& name)
    {
        if (condition)
            names.push_back (name);
    };

    addIf (S::hasDelay (t), delayHandle);
    addIf (S::hasAttackAndDecay (t), attackHandle);
    addIf (S::hasHold (t), holdHandle);
    // The first decay stage brings a time and a level here, and its shape further down.
    addIf (S::hasDecay1 (t), decay1Handle);
    addIf (S::hasDecay1 (t), level1Handle);
    addIf (S::hasAttackAndDecay (t), decayHandle);
    addIf (S::hasSustain (t), sustainHandle);
    addIf (S::hasFade (t), fadeHandle);
    addIf (S::hasRelease (t), releaseHandle);
    addIf (S::hasDecayFromEnd (t), decayFromEndHandle);

    // The pitch handles are added all together or not at all.
    for (const auto* pitch : { &pitchEnvelopeLevel1Handle, &pitchEnvelopeDelayHandle, &pitchEnvelopeLevel2Handle,
                               &pitchEnvelopeAttackHandle, &pitchEnvelopeLevel3Handle, &pitchEnvelopeDecayHandle,
                               &pitchEnvelopeSustainHandle, &pitchEnvelopeReleaseHandle, &pitchEnvelopeLevel5Handle })
        addIf (S::isPitch (t), *pitch);

    addIf (S::hasAttackShape (t), attackShapeHandle);
    addIf (S::hasDecay1 (t), decay1ShapeHandle);
    addIf (S::hasDecayShape (t), decayShapeHandle);
    addIf (S::hasReleaseShape (t), releaseShapeHandle);
    return names;
}

void TouchConnectableKnobData::registerAssets (AssetMap& assets, const juce::File& folder) const
{
    // A knob of another type registers nothing.
    if (knobType == FilmStrip)
    {
        assets.registerFilmStrip (numFrames, filmStrip, folder);
    }
    else if (knobType == RotatingImage)
    {
        assets.registerImage (backgroundImage, folder);
        assets.registerImage (foregroundImage, folder);
    }
}

void TouchConnectableSliderData::registerAssets (AssetMap& assets, const juce::File& folder) const
{
    // The other slider types use no pictures.
    if (sliderType != TrackAndThumb)
        return;

    assets.registerImage (thumbImage, folder);

    if (revealedImage.isNotEmpty())
        assets.registerImage (revealedImage, folder);
}
