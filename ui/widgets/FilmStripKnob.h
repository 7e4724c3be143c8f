#pragma once

#include "runtime/Notifier.h"
#include "runtime/Property.h"
#include "ui/widgets/FilmStripPainter.h"
#include "ui/widgets/TooltipComponent.h"

class TaggedSlider;

// Told when the user presses (true) and releases (false) a tagged slider.
class TaggedSliderListener : public Trackable
{
public:
    virtual ~TaggedSliderListener() = default;
    virtual void sliderTouched (TaggedSlider& slider, bool touched) = 0;
};

// A slider that tells its listeners about presses and shows its value text in a tooltip while the mouse
// is over it. While the user holds it, value updates from outside change only its text.
class TaggedSlider : public juce::Slider, public Notifier<TaggedSliderListener, LockingPolicies::UIThreadOnly>
{
public:
    explicit TaggedSlider (int tag);

    // The text the tooltip shows.
    Property<juce::String, LockingPolicies::UIThreadOnly> valueText;

    void setValueAndText (float value, const juce::String& text);
    void setShowsTooltip (bool shouldShow) { showsTooltip = shouldShow; }

    int getTag() const noexcept { return tag; }
    bool isTouched() const noexcept { return touched; }
    TooltipComponent& getValueTooltip() noexcept { return *tooltip; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

protected:
    std::unique_ptr<TooltipComponent> tooltip;

private:
    int tag;
    bool touched = false;
    bool showsTooltip = true;
};

// A rotary knob drawn as one frame of a film strip. The frame shown stays loaded while the visibility
// source is true.
class FilmStripKnob : public TaggedSlider, public TypedSignalListener<void>
{
public:
    FilmStripKnob (int tag, FilmStripPainter painter, Property<bool, LockingPolicies::UIThreadOnly>* visibilitySource);
    ~FilmStripKnob() override;

    // Index of the frame last painted.
    Property<int, LockingPolicies::UIThreadOnly> currentFrame { 0 };

    // The frame of a value 0..1 in a strip of `frames` frames: v x (n - 1) rounded half away from zero.
    // A strip of one frame shows frame 0, an empty one nothing (-1); a value that is not finite frame 0.
    static int frameFor (double value, int frames);

    bool isHoldingFrame() const noexcept { return heldFrame != nullptr; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;

private:
    void hold (bool visible);

    int frameCount;
    FilmStripPainter painter;
    Property<bool, LockingPolicies::UIThreadOnly>* visibilitySource;
    std::shared_ptr<void> heldFrame;
};

// A film-strip knob whose Alt-click restores a default value.
class FilmStripKnobWithReset : public FilmStripKnob
{
public:
    using FilmStripKnob::FilmStripKnob;

    void setDefaultValue (double value) { defaultValue = value; }
    double getDefaultValue() const noexcept { return defaultValue; }

    void mouseDown (const juce::MouseEvent&) override;

private:
    double defaultValue = 0.0;
};
