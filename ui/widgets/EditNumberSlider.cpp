/*
 * Lets the user change a number by dragging, typing or Alt-clicking. All three routes end in
 * setValue, which clamps, stores, refreshes the label text and only then tells the listeners, so
 * they see the final value. A drag is measured from the value and position held at mouse down.
 */
#include "ui/widgets/EditNumberSlider.h"

#include "ui/widgets/EditNumberSliderFont.h"

#include <cmath>

EditNumberSlider::EditNumberSlider (const juce::String& name, int idToUse) : juce::Label (name, {}), id (idToUse)
{
    // Single and double clicks both open the editor; losing focus discards what was typed.
    setEditable (true, true, true);
    setText (juce::String (value, numDecimalPlaces), juce::dontSendNotification);
    setFont (editNumberSliderDefaultFont());
    updateCursor();
    setRepaintsOnMouseActivity (true);
}

void EditNumberSlider::updateCursor()
{
    setMouseCursor (isEnabled() ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::NormalCursor);
}

void EditNumberSlider::setRange (float newMinimum, float newMaximum, float newDragStep)
{
    minimum = newMinimum;
    maximum = newMaximum;
    dragStep = newDragStep;
    // Brings the current value into the new range without notifying.
    setValue (value, false);
}

void EditNumberSlider::setValue (float x, bool notify)
{
    // A value that is not a number (or is infinite) would pass the clamp below: it changes nothing.
    if (! std::isfinite (x))
        return;

    const float v = x < minimum ? minimum : std::min (x, maximum);

    // An unchanged value is not announced, but the text is still rewritten below, which replaces
    // whatever was typed.
    if (v == value)
        notify = false;

    value = v;
    updateText();

    if (notify)
        call (&EditNumberSliderListener::valueChanged, std::ref (*this));
}

void EditNumberSlider::updateText()
{
    // Small values count as zero too: 0.04 formats as "0.0" and so shows as "0". The comparison
    // needs formattedZero to have the same number of decimals as numDecimalPlaces.
    auto text = juce::String (value, numDecimalPlaces);
    if (text == formattedZero)
        text = zeroText;
    setText (text, juce::dontSendNotification);
}

void EditNumberSlider::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    if (e.mods.isAltDown())
        setValue (resetValue, true);
    else
        juce::Label::mouseDown (e);

    lastDragPosition = e.getPosition();
    mouseDownScreenPosition = e.getScreenPosition();
    // Taken after a possible Alt reset, so a drag that follows starts from the reset value.
    dragStartValue = value;
    dragging = true;
    e.source.enableUnboundedMouseMovement (true, false);
}

void EditNumberSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    // The whole distance since mouse down is used, so clamping and rounding do not add up between
    // events. Upward is negative: 20 pixels up from 50 at a step of 0.5 gives 60.
    const int dy = juce::roundToInt (e.position.y - e.mouseDownPosition.y);
    const float v = juce::jlimit (minimum, maximum, dragStartValue - (float) dy * dragStep);
    setValue (v, true);
    lastDragPosition = e.getPosition();
}

void EditNumberSlider::mouseUp (const juce::MouseEvent& e)
{
    // Label's mouseUp is what opens the editor on a click, so an Alt-click must not reach it.
    if (! e.mods.isAltDown())
        juce::Label::mouseUp (e);
    dragging = false;
}

void EditNumberSlider::enablementChanged()
{
    updateCursor();
    repaint();
}

void EditNumberSlider::drawPlusMinus (juce::Graphics& g, juce::Rectangle<int> bounds, juce::Colour colour)
{
    const int x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    // The height is split into a plus half and a minus half, with glyph sizes rounded down to even
    // numbers so that the 2-pixel strokes sit centred. A height of 20 gives two halves of 9 and
    // glyphs of 6.
    const int hh = (h - 2) / 2;
    const int lh = h - 2 - hh;
    const int s = std::max (0, std::min (6, hh)) & ~1;
    const int t = std::max (0, std::min (6, lh)) & ~1;

    g.setColour (colour);
    g.fillRect (x + w - 8, y + 1 + hh - s + s / 2 - 1, 6, 2);
    g.fillRect (x + w - 6, y + 1 + hh - s, 2, s);
    g.fillRect (x + w - 8, y + hh + t / 2, 6, 2);
}

void EditNumberSlider::paint (juce::Graphics& g)
{
    juce::Label::paint (g);

    if (isEnabled() && isMouseOver (true))
        drawPlusMinus (g, getLocalBounds(), arrowColour.darker (0.5f));
}

void EditNumberSlider::resized()
{
    if (auto* editor = getCurrentTextEditor())
        editor->setBounds (getLocalBounds());
}

void EditNumberSlider::editorShown (juce::TextEditor* editor)
{
    if (editor == nullptr)
        return;

    editor->setInputRestrictions (6, numDecimalPlaces > 0 ? "-0123456789." : "-0123456789");
    editor->setFont (getFont());
}

void EditNumberSlider::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    // Read the text first, because Label's handler closes the editor. Setting the value afterwards
    // replaces the typed text with the clamped one: "250" in a range up to 100 shows "100.0".
    const float x = editor.getText().getFloatValue();
    juce::Label::textEditorReturnKeyPressed (editor);
    setValue (x, true);
}
