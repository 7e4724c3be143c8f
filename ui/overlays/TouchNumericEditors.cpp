#include "ui/overlays/TouchNumericEditors.h"

#include "ui/overlays/EmbeddedImage.h"
#include "ui/lookandfeel/Fonts.h"
#include "ui/lookandfeel/TouchColours.h"
#include "ui/widgets/TouchImageComponents.h"

#include <cmath>
#include <cstdint>
#include <limits>

using namespace TouchColours;

namespace
{

juce::Component* buttonFace (const char* imageName)
{
    return new TouchPNGImageComponent (embeddedImage (imageName), centredUnscaled, juce::Colours::transparentBlack,
                                       juce::Colours::transparentBlack, juce::Colours::transparentBlack, 0);
}

// Integer results are computed in 64 bits and clamped into the editor's range, so that no product or sum
// can overflow.
template <typename T>
T clampInto (long double v, T minimum, T maximum)
{
    if (! (v >= (long double) minimum))
        return minimum;
    if (v > (long double) maximum)
        return maximum;
    return (T) v;
}

template <typename T>
T clampInto (std::int64_t v, T minimum, T maximum)
{
    return (T) std::clamp<std::int64_t> (v, (std::int64_t) minimum, (std::int64_t) maximum);
}

// (max - min) x fraction + start, truncating the product for integers.
template <typename T>
T spanValue (T minimum, T maximum, double fraction, T start)
{
    if constexpr (std::is_floating_point_v<T>)
        return (T) ((maximum - minimum) * (T) fraction + start);
    else
    {
        const double product = (double) ((std::int64_t) maximum - (std::int64_t) minimum) * fraction;
        if (! std::isfinite (product))
            return product > 0 ? maximum : minimum;
        const double bounded = std::clamp (product, -9.0e18, 9.0e18);
        return clampInto<T> ((std::int64_t) bounded + (std::int64_t) start, std::numeric_limits<T>::min(),
                             std::numeric_limits<T>::max());
    }
}

template <typename T>
T textNumber (const juce::String& text)
{
    if (text == "INF")
        return (T) -96;
    if constexpr (std::is_floating_point_v<T>)
        return (T) text.getFloatValue();
    else
        return (T) text.getIntValue();
}

const float fontScale = Fonts::titilliumHeightToPoints;
} // namespace

//==============================================================================
template <typename T, int V>
TouchNumericEditorBase<T, V>::TouchNumericEditorBase (T minimum, T maximum) : RangedUIControl<T> (minimum, maximum)
{
    gestures.addListener (this, true);
    valueLabel.setInterceptsMouseClicks (false, false);
    valueLabel.setBorderSize ({});
    valueLabel.setColour (juce::Label::textColourId, ValueLabelColours::value);
    valueLabel.setFont (Fonts::getTitilliumWeb (Fonts::Thin, 10.0f));
    addAndMakeVisible (valueLabel);
    valueChanged();
}

template <typename T, int V>
TouchNumericEditorBase<T, V>::~TouchNumericEditorBase() = default;

template <typename T, int V>
juce::String TouchNumericEditorBase<T, V>::formatValue (T v) const
{
    if constexpr (std::is_floating_point_v<T>)
    {
        auto text = juce::String ((double) v, decimalPlaces);
        const int dot = text.lastIndexOfChar ('.');
        const int digits = dot < 0 ? text.length() : text.length() - dot - 1;
        if (decimalPlaces > 0 && dot < 0)
            text << ".";
        for (int i = digits; i < decimalPlaces; ++i)
            text << "0";
        return text + suffix;
    }
    else
    {
        return juce::String (v) + suffix;
    }
}

template <typename T, int V>
void TouchNumericEditorBase<T, V>::valueChanged()
{
    valueLabel.setText (formatValue (this->value.get()), juce::dontSendNotification);
}

template <typename T, int V>
T TouchNumericEditorBase<T, V>::steppedValue (T v, int steps, bool fine) const
{
    const T step = (fine && fineStepSize != 0) ? fineStepSize : stepSize;

    if constexpr (std::is_floating_point_v<T>)
        return clampInto<T> ((long double) v + (long double) steps * (long double) step, this->minimum, this->maximum);
    else
        return clampInto<T> ((std::int64_t) v + (std::int64_t) steps * (std::int64_t) step, this->minimum, this->maximum);
}

template <typename T, int V>
void TouchNumericEditorBase<T, V>::stepBy (int steps, bool fine)
{
    this->editValue (steppedValue (this->value.get(), steps, fine));
}

template <typename T, int V>
void TouchNumericEditorBase<T, V>::negateValue()
{
    if ((double) this->minimum * (double) this->maximum >= 0.0)
        return;

    if constexpr (std::is_floating_point_v<T>)
        this->editValue (-this->value.get());
    else
        this->editValue (clampInto<T> (-(std::int64_t) this->value.get(), this->minimum, this->maximum));
}

template <typename T, int V>
void TouchNumericEditorBase<T, V>::gestureEnded()
{
    this->dragging.set (false);
    dragActive = false;
    dragAccumulator = 0.0f;
}

template <typename T, int V>
void TouchNumericEditorBase<T, V>::touchLongPressed (bool)
{
    longPressed();
}

template <typename T, int V>
void TouchNumericEditorBase<T, V>::dragValue (const TouchDragInfo& info, float sensitivity)
{
    // The drag is measured in editor heights: without a height there is nothing to measure it by.
    if (getHeight() <= 0 || ! (sensitivity > 0.0f))
        return;

    if (! dragActive)
    {
        dragStartValue = this->value.get();
        dragActive = true;
    }

    this->dragging.set (true);
    dragAccumulator += (float) (-(double) info.deltaY / ((double) getHeight() / (double) sensitivity));
    this->editValue (spanValue (this->minimum, this->maximum, (double) dragAccumulator, dragStartValue));
}

template <typename T, int V>
void TouchNumericEditorBase<T, V>::focusGained (FocusChangeType)
{
    grabHWFocus();
    repaint();
    focusGainedSignal.emit();
}

template <typename T, int V>
void TouchNumericEditorBase<T, V>::focusLost (FocusChangeType)
{
    repaint();
    focusLostSignal.emit();
}

template <typename T, int V>
void TouchNumericEditorBase<T, V>::hwEncoderTurned (juce::int8 steps, bool pushed)
{
    pendingEncoderSteps += steps;
    stepBy (pendingEncoderSteps, pushed);
    pendingEncoderSteps = 0;
}

//==============================================================================
template <typename T, int V>
TouchNumericEditorSimpleOverlay<T, V>::TouchNumericEditorSimpleOverlay (T minimum, T maximum, const juce::String& caption)
    : TouchNumericEditorBase<T, V> (minimum, maximum),
      minusButton ("btnMinus", buttonFace ("keypad-minus"), buttonFace ("keypad-minus"),
                   [this] { this->stepBy (-1, false); }),
      plusButton ("btnPlus", buttonFace ("keypad-plus"), buttonFace ("keypad-plus"), [this] { this->stepBy (1, false); })
{
    headerLabel.setText (caption, juce::dontSendNotification);
    headerLabel.setInterceptsMouseClicks (false, false);
    headerLabel.setBorderSize ({});
    headerLabel.setColour (juce::Label::textColourId, ValueLabelColours::name);
    headerLabel.setFont (Fonts::getTitilliumWeb (Fonts::SemiBold, 10.0f));
    this->valueLabel.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);

    this->addAndMakeVisible (headerLabel);
    this->addAndMakeVisible (minusButton);
    this->addAndMakeVisible (plusButton);
    minusButton.setWantsKeyboardFocus (false);
    plusButton.setWantsKeyboardFocus (false);
    this->setWantsKeyboardFocus (true);
    this->focusRingHidden = true;
}

template <typename T, int V>
TouchNumericEditorSimpleOverlay<T, V>::~TouchNumericEditorSimpleOverlay() = default;

template <typename T, int V>
void TouchNumericEditorSimpleOverlay<T, V>::hwKeyPressed (int key)
{
    if (key >= 0 && key <= 9)
        digitTyped.emit (key);
    else if (key == HWFocusable::confirmKey)
        finishRequested.emit();
}

template <typename T, int V>
void TouchNumericEditorSimpleOverlay<T, V>::touchTargetChanged()
{
    if (auto* target = this->getTouchTarget())
        target->setWantsKeyboardFocus (this->getWantsKeyboardFocus());
}

template <typename T, int V>
void TouchNumericEditorSimpleOverlay<T, V>::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::transparentBlack);
}

template <typename T, int V>
void TouchNumericEditorSimpleOverlay<T, V>::resized()
{
    const int w = this->getWidth();
    const int h = this->getHeight();
    const int c = h * 44 / 100;
    const int side = h - c;
    const int v = (int) ((float) h * valueHeightProportion);

    headerLabel.setBounds (side, 0, w - side, (int) ((float) h * headerHeightProportion));
    this->valueLabel.setBounds (side, h - v - 1, w - 2 * side, v + 1);
    minusButton.setBounds (0, c, side, side);
    plusButton.setBounds (w - side, c, side, side);

    headerLabel.setFont (headerLabel.getFont().withHeight (headerFontHeight / fontScale));
    this->valueLabel.setFont (this->valueLabel.getFont().withHeight (valueFontHeight / fontScale));
    headerLabel.setJustificationType (juce::Justification (headerJustification));
    this->valueLabel.setJustificationType (juce::Justification (valueJustification));
}

template <typename T, int V>
void TouchNumericEditorSimpleOverlay<T, V>::checkFocusLeaving()
{
    if (this->hasKeyboardFocus (true))
        return;

    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    for (auto* button : { &minusButton, &plusButton })
        if (auto* target = button->getTouchTarget();
            target != nullptr && focused != nullptr && (focused == target || target->isParentOf (focused)))
        {
            this->grabKeyboardFocus();
            return;
        }

    this->repaint();
    finishRequested.emit();
}

template <typename T, int V>
void TouchNumericEditorSimpleOverlay<T, V>::focusLost (juce::Component::FocusChangeType cause)
{
    TouchNumericEditorBase<T, V>::focusLost (cause);
    checkFocusLeaving();
}

//==============================================================================
template <typename T, int V>
TouchNumericEditorAdvancedOverlay<T, V>::TouchNumericEditorAdvancedOverlay (T minimum, T maximum,
                                                                            const juce::String& caption)
    : TouchNumericEditorSimpleOverlay<T, V> (minimum, maximum, caption)
{
    entryLabel.setBorderSize ({});
    entryLabel.setColour (juce::Label::textColourId, ValueLabelColours::entry);
    entryLabel.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    entryLabel.setFont (Fonts::getTitilliumWeb (Fonts::Thin, 10.0f));
    this->addChildComponent (entryLabel);

    // Both labels take the touches; the editor lets them through.
    this->valueLabel.setInterceptsMouseClicks (true, true);
    entryLabel.setInterceptsMouseClicks (true, true);
    this->headerLabel.setInterceptsMouseClicks (true, true);
    this->setInterceptsMouseClicks (false, true);
    this->gestures.detachFrom (this);
    this->gestures.attachTo (&this->valueLabel);
    this->gestures.attachTo (&entryLabel);

    keypad.setWantsKeyboardFocus (false);

    entryMode.connect (
        [this] (bool on)
        {
            entryBuffer.clear();
            this->valueLabel.setVisible (! on);
            entryLabel.setVisible (on);
        },
        receiver());
    entryBuffer.text.connect ([this] (const juce::String& text)
                              { entryLabel.setText (text + this->suffix, juce::dontSendNotification); },
                              receiver());

    // APPLY is enabled exactly while a number is being typed.
    keypad.applyEnabled.set (entryMode.get());
    entryMode.connect ([this] (bool on) { keypad.applyEnabled.set (on); }, receiver());
    keypad.applyEnabled.connect ([this] (bool on) { entryMode.set (on); }, receiver());

    keypad.characterTyped.connect (
        [this] (juce::juce_wchar c)
        {
            if (c >= '0' && c <= '9')
            {
                entryMode.set (true);
                entryBuffer.appendDigit ((int) (c - '0'));
            }
        },
        receiver());
    keypad.backPressed.connect (
        [this]
        {
            entryMode.set (true);
            entryBuffer.deleteLastDigit();
        },
        receiver());
    keypad.signPressed.connect ([this] { negateValue(); }, receiver());
    keypad.applyPressed.connect ([this] { applyEntry(); }, receiver());
    keypad.doItPressed.connect (
        [this]
        {
            applyEntry();
            editingDone.emit();
        },
        receiver());
    keypad.doublePressed.connect ([this] { doubleValue(); }, receiver());
    keypad.halvePressed.connect ([this] { halveValue(); }, receiver());

    applyEntryFormat();
    keypad.signEnabled.set ((double) this->minimum * (double) this->maximum < 0.0);
}

template <typename T, int V>
TouchNumericEditorAdvancedOverlay<T, V>::~TouchNumericEditorAdvancedOverlay()
{
    this->gestures.detachFrom (&this->valueLabel);
    this->gestures.detachFrom (&entryLabel);
}

template <typename T, int V>
void TouchNumericEditorAdvancedOverlay<T, V>::applyEntryFormat()
{
    auto integerDigits = [] (T bound)
    {
        const auto integerPart = (std::int64_t) bound;
        const int length = juce::String ((juce::int64) integerPart).length();
        return (unsigned) std::max (0, bound < 0 ? length - 1 : length);
    };

    const unsigned capacity = std::max (integerDigits (this->minimum), integerDigits (this->maximum));
    const bool spansZero = (double) this->minimum * (double) this->maximum < 0.0;
    entryBuffer.setFormat (capacity, (unsigned) std::max (0, this->decimalPlaces),
                           spansZero ? NumericEntryBuffer::negativeAllowed : NumericEntryBuffer::positiveOnly);
}

template <typename T, int V>
void TouchNumericEditorAdvancedOverlay<T, V>::rangeChanged()
{
    applyEntryFormat();
    keypad.signEnabled.set ((double) this->minimum * (double) this->maximum < 0.0);
    this->valueChanged();
}

template <typename T, int V>
T TouchNumericEditorAdvancedOverlay<T, V>::entryNumber() const
{
    return textNumber<T> (entryLabel.getText());
}

template <typename T, int V>
void TouchNumericEditorAdvancedOverlay<T, V>::setEntryValue (T v)
{
    v = std::clamp (v, this->minimum, this->maximum);

    juce::String text;
    if constexpr (std::is_floating_point_v<T>)
        text = juce::String::formatted ("%3." + juce::String (this->decimalPlaces) + "f", (double) v);
    else
        text = juce::String (v);

    entryBuffer.text.set (text);
}

template <typename T, int V>
void TouchNumericEditorAdvancedOverlay<T, V>::applyEntry()
{
    if (! entryMode.get())
        return;

    const T x = textNumber<T> (entryLabel.getText() == "INF" ? juce::String ("0") : entryLabel.getText());
    entryMode.set (false);
    this->editValue (x);
}

template <typename T, int V>
void TouchNumericEditorAdvancedOverlay<T, V>::stepBy (int steps, bool fine)
{
    if (entryMode.get())
        setEntryValue (this->steppedValue (entryNumber(), steps, fine));
    else
        TouchNumericEditorSimpleOverlay<T, V>::stepBy (steps, fine);
}

template <typename T, int V>
void TouchNumericEditorAdvancedOverlay<T, V>::negateValue()
{
    entryMode.set (true);
    entryBuffer.toggleSign();
}

template <typename T, int V>
void TouchNumericEditorAdvancedOverlay<T, V>::gestureEnded()
{
    TouchNumericEditorSimpleOverlay<T, V>::gestureEnded();
    entryDragAccumulator = 0.0f;
    entryDragBaseValid = false;
}

template <typename T, int V>
void TouchNumericEditorAdvancedOverlay<T, V>::dragged (const TouchDragInfo& info)
{
    if (! entryMode.get())
    {
        TouchNumericEditorSimpleOverlay<T, V>::dragged (info);
        return;
    }

    if (this->getHeight() <= 0)
        return;

    if (! entryDragBaseValid)
    {
        entryDragBase = entryNumber();
        entryDragBaseValid = true;
    }

    entryDragAccumulator += (float) (-(double) info.deltaY / ((double) this->getHeight() * 2.0));
    setEntryValue (spanValue (this->minimum, this->maximum, (double) entryDragAccumulator, entryDragBase));
}

template <typename T, int V>
void TouchNumericEditorAdvancedOverlay<T, V>::doubleValue()
{
    if (entryMode.get())
    {
        if constexpr (std::is_floating_point_v<T>)
            setEntryValue (entryNumber() * (T) 2);
        else
            setEntryValue (clampInto<T> ((std::int64_t) entryNumber() * 2, this->minimum, this->maximum));
        return;
    }

    if constexpr (std::is_floating_point_v<T>)
        this->editValue (this->value.get() * (T) 2);
    else
        this->editValue (clampInto<T> ((std::int64_t) this->value.get() * 2, this->minimum, this->maximum));
}

template <typename T, int V>
void TouchNumericEditorAdvancedOverlay<T, V>::halveValue()
{
    if (entryMode.get())
    {
        if constexpr (std::is_floating_point_v<T>)
            setEntryValue (entryNumber() * (T) 0.5);
        else
            setEntryValue (entryNumber() / 2);
        return;
    }

    if constexpr (std::is_floating_point_v<T>)
        this->editValue (this->value.get() * (T) 0.5);
    else
        this->editValue (this->value.get() / 2);
}

template <typename T, int V>
void TouchNumericEditorAdvancedOverlay<T, V>::hwKeyPressed (int key)
{
    if (key >= 0 && key <= 9)
    {
        entryMode.set (true);
        entryBuffer.appendDigit (key);
    }
    else if (key == HWFocusable::signKey)
    {
        negateValue();
    }
    else if (key == HWFocusable::confirmKey)
    {
        applyEntry();
        editingDone.emit();
    }
}

template <typename T, int V>
void TouchNumericEditorAdvancedOverlay<T, V>::resized()
{
    const int w = this->getWidth();
    const int h = this->getHeight();

    this->valueLabel.setBounds (0, 0, w, h * 66 / 100);
    entryLabel.setBounds (0, 0, w, h * 66 / 100);
    this->minusButton.setBounds (w / 5, h * 3 / 4, w * 264 / 1000, h * 182 / 1000);
    this->plusButton.setBounds (w * 53 / 100, h * 3 / 4, w * 264 / 1000, h * 182 / 1000);
    this->headerLabel.setBounds ({});

    for (auto* label : { &this->valueLabel, &entryLabel })
    {
        label->setFont (label->getFont().withHeight (258.57f));
        label->setJustificationType (juce::Justification::centred);
    }
}

template class TouchNumericEditorBase<float, 0>;
template class TouchNumericEditorBase<int, 0>;
template class TouchNumericEditorSimpleOverlay<float, 0>;
template class TouchNumericEditorSimpleOverlay<int, 0>;
template class TouchNumericEditorAdvancedOverlay<float, 0>;
template class TouchNumericEditorAdvancedOverlay<int, 0>;
