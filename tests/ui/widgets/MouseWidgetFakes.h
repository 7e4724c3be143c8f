/*
 * Supplies what the mouse widget tests need in place of a real data model and real image files.
 * The scripted element logs what a widget writes and, unless told otherwise, echoes it back as a
 * host would. Strips are painted so that the colour of a pixel identifies its frame, which lets a
 * test render a component and decode what it shows. Small helpers build the element map and bounds
 * that the widget constructors take.
 */
#pragma once

#include "ui/model/NumericDataModelElement.h"
#include "ui/widgets/AssetMap.h"
#include "ui/widgets/BoundsData.h"
#include "ui/widgets/ElementMap.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <vector>

namespace vantor::test
{
// An element with a settable range, increments, texts and numeric display data, that records what the
// widgets write: values and gesture begins and ends, in order.
class ScriptedElement : public SimpleBaseNumericDataModelElement
{
public:
    static std::shared_ptr<ScriptedElement> make (ElementRange range = { 0.0, 1.0 }, double fine = 0.01)
    {
        auto e = std::make_shared<ScriptedElement>();
        e->range = range;
        e->displayRange = range;
        e->fine = fine;
        return e;
    }

    // Changes made from "outside" (the host): stored and announced.
    void hostSets (double v)
    {
        // Neither `writes` nor `log` is touched here, so they hold what came in through setValue
        // and setGestureActive.
        value = v;
        notifyListeners (&ElementListener::valueChanged);
    }

    void setValidity (bool isValidNow, bool isEnabledNow)
    {
        // Both flags change before the single notification, so a listener does not see a
        // half-updated pair.
        valid = isValidNow;
        enabled = isEnabledNow;
        notifyListeners (&ElementListener::enablementChanged);
    }

    ElementRange getDisplayRange() override { return displayRange; }
    ElementRange getValueRange() override { return range; }
    // Index 0 is the fine step; other indices give ten times that, for example 0.01 and 0.1.
    double getIncrement (int which) override { return which == 0 ? fine : fine * 10.0; }
    double getDefaultValue() override { return defaultValue; }
    juce::String getTextForValue (double v) override { return textPrefix + juce::String (v, 2); }
    // With a `displayScale` of 100 the text "50" gives 0.5. The scale affects this direction only,
    // not getTextForValue.
    double getValueForText (juce::String text) override { return text.getDoubleValue() / displayScale; }
    juce::String getName() override { return "Scripted"; }
    double getValue() override { return value; }
    void setValue (double v) override
    {
        // Recorded before the echo, so a write that a listener makes in response is logged after
        // this one.
        writes.push_back (v);
        // Four decimals give fixed strings to compare with, such as "value 0.8000".
        log.add ("value " + juce::String (v, 4));
        if (echoes)
            hostSets (v);
    }
    void setGestureActive (bool active) override { log.add (active ? "begin" : "end"); }
    bool isValid() override { return valid; }
    bool isEnabled() override { return enabled; }
    bool canGetTextForValue() override { return hasTexts; }
    bool canGetValueForText() override { return true; }
    std::shared_ptr<NumericInputDisplayDataInterface> getNumericInputDisplayData() override { return displayData; }
    bool canSetName() override { return false; }
    std::shared_ptr<NameSetterDataInterface> getNameSetterData() override { return nullptr; }
    void setName (juce::String) override {}

    ElementRange range;
    ElementRange displayRange;
    double fine = 0.01;
    double defaultValue = 0.0;
    double value = 0.0;
    double displayScale = 1.0;
    bool valid = true;
    bool enabled = true;
    bool hasTexts = true;
    // When false, a write is recorded but the stored value and the listeners stay untouched, like
    // a host that does not answer.
    bool echoes = true;
    juce::String textPrefix;
    // Null unless a test sets it, in which case the widget gets these answers as its numeric
    // display data.
    std::shared_ptr<NumericInputDisplayDataInterface> displayData;
    std::vector<double> writes;
    juce::StringArray log;
};

// Numeric display data with fixed answers.
struct FixedDisplayData : ElementInterface::NumericInputDisplayDataInterface
{
    FixedDisplayData (double min, double max, int decimals) : minimum (min), maximum (max), decimals (decimals) {}

    double getMinimum() override { return minimum; }
    double getMaximum() override { return maximum; }
    double getStep() override { return 0.1; }
    double getFineStep() override { return 0.01; }
    int getDecimalPlaces() override { return decimals; }
    juce::String getSuffix() override { return {}; }
    double getValueForText (const juce::String& text) override { return text.getDoubleValue(); }

    double minimum, maximum;
    int decimals;
};

// A film strip whose frame i is filled with the colour (i, 255 - i, 7): a rendered pixel names the frame.
inline juce::Image numberedStrip (int frames, int width = 4, int height = 4)
{
    // Frames are stacked downwards, so the strip is one frame wide and `frames` times as high.
    juce::Image strip (juce::Image::ARGB, width, height * frames, true);
    // Frame 64 becomes (64, 191, 7). The index has to fit in 8 bits, so strips of up to 256 frames
    // stay unambiguous.
    for (int i = 0; i < frames; ++i)
        strip.clear ({ 0, i * height, width, height }, juce::Colour ((juce::uint8) i, (juce::uint8) (255 - i), 7));
    return strip;
}

// The frame a rendered pixel shows; -1 for a pixel no frame drew.
inline int frameOfPixel (juce::Colour pixel)
{
    // The alpha must be full, so a frame drawn faded counts as no frame. Red and green adding up
    // to 255 together with blue 7 rule out blends and foreign colours.
    if (pixel.getAlpha() != 255 || pixel.getBlue() != 7 || pixel.getRed() + pixel.getGreen() != 255)
        return -1;
    return pixel.getRed();
}

// Images and film strips by name.
class FakeAssetMap : public AssetMap
{
public:
    void registerImage (const juce::String&, const juce::File&) override {}
    void registerFilmStrip (int, const juce::String&, const juce::File&) override {}
    juce::Image findImage (const juce::String& name) override
    {
        const auto it = images.find (name);
        return it != images.end() ? it->second : juce::Image();
    }
    std::shared_ptr<FilmStripPainter::SharedInterface> findPainter (const juce::String& name) override
    {
        const auto it = painters.find (name);
        return it != painters.end() ? it->second : nullptr;
    }

    std::map<juce::String, juce::Image> images;
    std::map<juce::String, std::shared_ptr<FilmStripPainter::SharedInterface>> painters;
};

// The handle elements end up in name order, because the argument is a sorted map. A null element
// is entered as well.
inline ElementMap elementsOf (std::map<juce::String, ElementPtr> named)
{
    ElementMap map;
    for (auto& [name, element] : named)
    {
        map.elements[name] = element;
        map.handleElements.push_back (element);
    }
    return map;
}

inline BoundsData absoluteBounds (int w, int h)
{
    BoundsData b;
    // Keeps the widget showing for tests that make its element invalid.
    b.showWhenDataModelInvalid = BoundsData::Show;
    b.bounds = { 0.0f, 0.0f, (float) w, (float) h };
    return b;
}

inline juce::Image render (juce::Component& c)
{
    // At least 1 x 1, since JUCE has no valid image of zero size; the cleared start makes undrawn
    // pixels read as transparent.
    juce::Image image (juce::Image::ARGB, std::max (1, c.getWidth()), std::max (1, c.getHeight()), true);
    juce::Graphics g (image);
    // The flag leaves out the component's own alpha, while its children are still drawn with
    // theirs.
    c.paintEntireComponent (g, true);
    return image;
}
} // namespace vantor::test
