#pragma once

#include "ui/widgets/FilmStripPainter.h"
#include "ui/widgets/OverlaySupport.h"
#include "ui/widgets/TouchSliderOverlays.h"

template <typename ValueType, typename DisplayType>
class TouchSliderWithOverlay;

// A slider that owns a second, larger slider and shows it through an overlay support on a double tap (or
// the confirm key); the two keep their values in step. A disabled one is drawn at alpha 0.3 and hides its
// touch target.
template <>
class TouchSliderWithOverlay<double, double> : public TouchSliderBase<double, double>, public TouchTargettable
{
public:
    TouchSliderWithOverlay (TouchOverlaySupport& support, double minimum, double maximum, double displayMinimum,
                            double displayMaximum, std::unique_ptr<TouchSliderOverlayControl> overlay, int scaleType,
                            int polarity, bool showMinusSign);
    ~TouchSliderWithOverlay() override;

    void rangeChanged() override;
    void setDisplayMinimum (double v) override;
    void setDisplayMaximum (double v) override;
    void setScaleType (int t) override;
    void setStep (double s) override;
    void setFineStep (double s) override;
    void setShowsValueLabel (bool shows) override;
    void setValueLabelText (const juce::String& text) override;
    void setTextFormatter (std::function<juce::String (double)> formatter) override;

    virtual int getOverlayWidth() = 0;
    virtual int getOverlayHeight() = 0;
    virtual juce::BorderSize<int> getOverlayMargins() = 0;

    // Both the slider's own gestures and those of its registered touch target arrive here.
    void touchPressed (const TouchEvent& e) override { TouchSliderBase::touchPressed (e); }
    void touchReleased (const TouchEvent& e) override { TouchSliderBase::touchReleased (e); }
    void touchTapped() override {}
    void touchDoubleTapped() override;
    void touchLongPressed (bool) override {}
    void touchDragged (const TouchDragInfo& info) override { TouchSliderBase::touchDragged (info); }
    void touchTargetChanged() override;

    void hwKeyPressed (int key) override;
    bool hitTest (int x, int y) override;
    void setVisible (bool shouldBeVisible) override;
    void enablementChanged() override;

    TouchSliderOverlayControl& getOverlay() noexcept { return *overlay; }
    juce::Component& getOverlayHolder() noexcept { return overlayHolder; }
    TouchTarget& getOverlayTouchTarget() noexcept { return touchTarget; }
    bool isOverlayOpen() const noexcept { return overlayOpen; }

    bool canOpenOverlay = true;

private:
    void closeOverlay();
    void updateTouchTargetVisibility();

    TouchOverlaySupport& overlaySupport;
    TouchTarget touchTarget { TouchGesturesProcessor::allGestures };
    std::unique_ptr<TouchSliderOverlayControl> overlay;
    bool overlayOpen = false;
    juce::Component overlayHolder;
    TypedSignalListener<void> closeReceiver;
};

template <typename ValueType, typename DisplayType>
class TouchKnobWithoutHeader;

// A knob whose value text sits in its bottom sixth; its overlay is a big knob with a header, 496 pixels
// square with 62-pixel margins.
template <>
class TouchKnobWithoutHeader<double, double> : public TouchSliderWithOverlay<double, double>
{
public:
    TouchKnobWithoutHeader (TouchOverlaySupport& support, double minimum, double maximum, double displayMinimum,
                            double displayMaximum, const juce::String& headerText, int scaleType, int polarity,
                            bool showMinusSign, std::unique_ptr<TouchSliderOverlayControl> overlay = nullptr);

    int getOverlayWidth() override { return 496; }
    int getOverlayHeight() override { return 496; }
    juce::BorderSize<int> getOverlayMargins() override { return juce::BorderSize<int> (62); }
    void resized() override;
};

// A value ring: the knob's ring and disc with the value arc over the ring.
class TouchKnobRingValuePainter : public SliderPainter
{
public:
    TouchKnobRingValuePainter (double sweepDegrees, bool bipolar) : sweep (sweepDegrees), bipolar (bipolar) {}
    void paint (juce::Graphics& g, const juce::Rectangle<int>& bounds, double proportion) override;

    double sweep;
    bool bipolar;
};

// A foreground image turned by the value over a fixed background image, both scaled to fit.
class TouchKnobRotatingImagePainter : public SliderPainter
{
public:
    TouchKnobRotatingImagePainter (double sweepDegrees, juce::Image background, juce::Image foreground, float scale)
        : sweep (sweepDegrees),
          backgroundImage (std::move (background)),
          foregroundImage (std::move (foreground)),
          imageScale (scale)
    {
    }
    void paint (juce::Graphics& g, const juce::Rectangle<int>& bounds, double proportion) override;

    double sweep;
    juce::Image backgroundImage;
    juce::Image foregroundImage;
    float imageScale;
};

// The nearest frame of a film strip, drawn at its own size at the track's top-left corner. While the
// visibility source is true the frame on show is kept loaded.
class TouchSliderFilmstripPainter : public SliderPainter, public TypedSignalListener<void>
{
public:
    TouchSliderFilmstripPainter (FilmStripPainter filmStrip, bool invert,
                                 const Property<bool, LockingPolicies::UIThreadOnly>* visibilitySource);
    void paint (juce::Graphics& g, const juce::Rectangle<int>& bounds, double proportion) override;

    // The frame drawn for a proportion: -1 when it lies outside the strip.
    int frameFor (double proportion) const;

    Property<unsigned, LockingPolicies::UIThreadOnly> currentFrame { 0u };
    bool holdsFrame() const noexcept { return heldFrame != nullptr; }

private:
    int numFrames;
    bool invert;
    FilmStripPainter filmStrip;
    const Property<bool, LockingPolicies::UIThreadOnly>* visibilitySource;
    std::shared_ptr<void> heldFrame;
};

// Paints nothing: the control shows only its value text.
class TouchSliderNullPainter : public SliderPainter
{
public:
    void paint (juce::Graphics&, const juce::Rectangle<int>&, double) override {}
};

using TouchKnobControl = TouchKnobWithoutHeader<double, double>;
