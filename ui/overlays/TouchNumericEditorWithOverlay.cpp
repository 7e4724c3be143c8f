#include "ui/overlays/TouchNumericEditorWithOverlay.h"

#include "ui/lookandfeel/Fonts.h"

template <typename T, int V>
TouchNumericEditorWithOverlay<T, V>::TouchNumericEditorWithOverlay (TouchOverlaySupport* support, T minimum, T maximum,
                                                                    const juce::String& caption, int style)
    : TouchNumericEditorBase<T, V> (minimum, maximum),
      layoutStyle (style),
      headerHeightProportion (style == 2 ? 0.0f : 0.268f),
      valueHeightProportion (style == 2 ? 1.0f : 0.547f),
      overlaySupport (support),
      overlayEditor (minimum, maximum, caption),
      overlayTitlebar (caption)
{
    headerLabel.setText (caption, juce::dontSendNotification);
    headerLabel.setInterceptsMouseClicks (false, false);
    headerLabel.setBorderSize ({});
    headerLabel.setColour (juce::Label::textColourId, juce::Colour (0xff55595b));
    headerLabel.setFont (Fonts::getTitilliumWeb (Fonts::Regular, 10.0f));
    if (layoutStyle != 2)
        this->addAndMakeVisible (headerLabel);
    this->setWantsKeyboardFocus (true);

    for (juce::Component* c :
         std::initializer_list<juce::Component*> { &overlayTitlebar, &overlayEditor.keypad, &mouseEater, &minusTarget,
                                                   &editorTarget, &plusTarget, &overlayEditor })
        overlayContainer.addAndMakeVisible (c);

    overlayEditor.minusButton.setTouchTarget (&minusTarget);
    overlayEditor.setTouchTarget (&editorTarget);
    overlayEditor.plusButton.setTouchTarget (&plusTarget);
    overlayTitlebar.setInterceptsMouseClicks (true, true);
    overlayTitlebar.addMouseListener (&titlebarMouseListener, true);

    // The two editors mirror each other, except into one that is being dragged.
    overlayEditor.value.connect (
        [this] (const T& v)
        {
            if (! this->dragging.get())
                this->value.set (this->constrain (v));
        },
        receiver());
    this->value.connect (
        [this] (const T& v)
        {
            if (! overlayEditor.dragging.get())
                overlayEditor.value.set (v);
        },
        receiver());
    overlayEditor.valueEdited.connect ([this] (const T& v) { this->valueEdited.emit (v); }, receiver());

    if (overlayEditor.value.get() != this->value.get())
        overlayEditor.value.set (this->value.get());
}

template <typename T, int V>
TouchNumericEditorWithOverlay<T, V>::~TouchNumericEditorWithOverlay()
{
    if (overlayShown && overlaySupport != nullptr)
        overlaySupport->hideOverlay (&overlayContainer);
    overlayTitlebar.removeMouseListener (&titlebarMouseListener);
    overlayEditor.value.disconnect (receiver());
    overlayEditor.valueEdited.disconnect (receiver());
    overlayContainer.removeAllChildren();
}

template <typename T, int V>
void TouchNumericEditorWithOverlay<T, V>::rangeChanged()
{
    overlayEditor.minimum = this->minimum;
    overlayEditor.maximum = this->maximum;
    overlayEditor.rangeChanged();
    if (overlayEditor.value.get() < overlayEditor.minimum)
        overlayEditor.value.set (overlayEditor.constrain (overlayEditor.minimum));
    if (overlayEditor.value.get() > overlayEditor.maximum)
        overlayEditor.value.set (overlayEditor.constrain (overlayEditor.maximum));
    this->valueChanged();
}

template <typename T, int V>
void TouchNumericEditorWithOverlay<T, V>::setStepSize (T s)
{
    TouchNumericEditorBase<T, V>::setStepSize (s);
    overlayEditor.setStepSize (s);
}

template <typename T, int V>
void TouchNumericEditorWithOverlay<T, V>::setFineStepSize (T s)
{
    TouchNumericEditorBase<T, V>::setFineStepSize (s);
    overlayEditor.setFineStepSize (s);
}

template <typename T, int V>
void TouchNumericEditorWithOverlay<T, V>::hwKeyPressed (int key)
{
    if (key >= 0 && key <= 9)
    {
        doubleTapped();
        overlayEditor.hwKeyPressed (key);
    }
    else if (key == HWFocusable::signKey)
        this->negateValue();
    else if (key == HWFocusable::confirmKey)
        doubleTapped();
}

template <typename T, int V>
void TouchNumericEditorWithOverlay<T, V>::updateTargetVisibility()
{
    if (auto* target = this->getTouchTarget())
        target->setVisible (this->isVisible() && this->isEnabled());
}

template <typename T, int V>
void TouchNumericEditorWithOverlay<T, V>::touchTargetChanged()
{
    updateTargetVisibility();
    if (auto* target = this->getTouchTarget())
        target->setWantsKeyboardFocus (this->getWantsKeyboardFocus());
}

template <typename T, int V>
void TouchNumericEditorWithOverlay<T, V>::setVisible (bool shouldBeVisible)
{
    juce::Component::setVisible (shouldBeVisible);
    updateTargetVisibility();
}

template <typename T, int V>
bool TouchNumericEditorWithOverlay<T, V>::hitTest (int, int)
{
    return this->isEnabled();
}

template <typename T, int V>
void TouchNumericEditorWithOverlay<T, V>::enablementChanged()
{
    updateTargetVisibility();
    this->setAlpha (this->isEnabled() ? 1.0f : 0.3f);
    this->enabled.set (this->isEnabled());
}

template <typename T, int V>
void TouchNumericEditorWithOverlay<T, V>::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::transparentBlack);
}

template <typename T, int V>
void TouchNumericEditorWithOverlay<T, V>::resized()
{
    const int w = this->getWidth();
    const int h = this->getHeight();
    const float scale = Fonts::titilliumHeightToPoints;
    const int headerHeight = (int) ((float) h * headerHeightProportion);
    const int valueHeight = (int) ((float) h * valueHeightProportion);

    if (layoutStyle == 0 || layoutStyle == 1)
    {
        const int top = layoutStyle == 0 ? 0 : h - headerHeight - 1;
        int s = 0;
        if (this->suffix.isNotEmpty() && headerJustification == juce::Justification::right)
            s = this->valueLabel.getFont().withHeight (valueFontHeight / scale).getStringWidth (this->suffix);
        headerLabel.setBounds (0, top, w - s, headerHeight);
        headerLabel.setFont (headerLabel.getFont().withHeight (headerFontHeight / scale));
        headerLabel.setJustificationType (juce::Justification (headerJustification));
    }

    const int valueTop = layoutStyle == 0 ? h - valueHeight : 0;
    this->valueLabel.setBounds (0, valueTop, w, valueHeight + 1);
    this->valueLabel.setFont (this->valueLabel.getFont().withHeight (valueFontHeight / scale));
    this->valueLabel.setJustificationType (juce::Justification (valueJustification));
}

template <typename T, int V>
void TouchNumericEditorWithOverlay<T, V>::openOverlay()
{
    overlayContainer.setBounds (0, 0, designWidth, designHeight);
    overlayTitlebar.setBounds (0, 0, 1280, 110);
    overlayEditor.keypad.setBounds (800, 0, 480, 800);
    mouseEater.setBounds (0, 530, 800, 270);
    minusTarget.setBounds (51, 530, 349, 170);
    editorTarget.setBounds (0, 110, 800, 420);
    plusTarget.setBounds (400, 530, 349, 170);
    overlayEditor.setBounds (51, 200, 698, 500);

    if (! overlayShown)
    {
        overlayShown = true;
        overlayEditor.finishRequested.connect ([this] { closeUnlessFocusInside(); }, overlayReceiver());
        overlayEditor.editingDone.connect ([this] { closeOverlay(); }, overlayReceiver());
        overlayEditor.keypad.keyboardFocusLost.connect ([this] { closeUnlessFocusInside(); }, overlayReceiver());
    }

    if (overlaySupport != nullptr)
        overlaySupport->showOverlay (&overlayContainer, { 0, 0, designWidth, designHeight }, true);
}

template <typename T, int V>
void TouchNumericEditorWithOverlay<T, V>::closeUnlessFocusInside()
{
    if (overlayContainer.hasKeyboardFocus (true))
        return;
    closeOverlay();
}

template <typename T, int V>
void TouchNumericEditorWithOverlay<T, V>::closeOverlay()
{
    overlayEditor.entryMode.set (false);
    const bool wasShown = std::exchange (overlayShown, false);
    overlayEditor.finishRequested.disconnect (overlayReceiver());
    overlayEditor.editingDone.disconnect (overlayReceiver());
    overlayEditor.keypad.keyboardFocusLost.disconnect (overlayReceiver());

    if (wasShown && overlaySupport != nullptr)
        overlaySupport->hideOverlay (&overlayContainer);
}

template class TouchNumericEditorWithOverlay<int, 0>;
