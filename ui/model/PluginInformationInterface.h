#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <utility>

// The read-only information items (numbers with a range, or texts) a plug-in instance may publish through
// its extended interface. The editor finds it by cross-casting the processor; this instrument offers none.
class AudioPluginInstanceExtendedInformation
{
public:
    enum ItemType
    {
        number = 0,
        text = 1,
        rawData = 2
    };

    virtual ~AudioPluginInstanceExtendedInformation() = default;

    virtual int getNumItems() = 0;
    virtual juce::String getItemName (int index) = 0;
    // One of ItemType; any other value is a type the editor does not show.
    virtual int getItemType (int index) = 0;
    virtual float getNumericValue (int index) = 0;
    // Minimum, then maximum.
    virtual std::pair<float, float> getNumericRange (int index) = 0;
    virtual juce::String getTextValue (int index) = 0;
    virtual std::unique_ptr<juce::MemoryBlock> getRawValue (int index) = 0;
    // A counter the implementation advances when items change.
    virtual int getChangeCount() = 0;
    virtual bool hasItemChangedSince (int index, int changeCount) = 0;
    virtual bool hasChangedSince (int changeCount) = 0;
};
