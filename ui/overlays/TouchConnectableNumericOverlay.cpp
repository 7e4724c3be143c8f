/*
 * Edits one element as a number in display units. Values travel as text in both directions:
 * refreshValue turns the element's text into a number for the editor, and writeOut has the element
 * convert the editor's text back into a value. configure loads decimal places, suffix, limits and
 * steps before it shows the value, and runs again when the element's range or enablement changes.
 */
#include "ui/overlays/TouchConnectableNumericOverlay.h"

#include <cmath>

// The editor's range of 0 to 100 holds until configure finds usable display data. The titlebar
// reads its text from element, so element must stay declared before it.
TouchConnectableNumericOverlay::TouchConnectableNumericOverlay (const BoundsData& bounds, const Data& data, AssetMap&,
                                                                const ElementMap& elements,
                                                                const TouchOverlayActionList& actions,
                                                                TouchOverlaySupport& owner)
    : TouchConnectableOverlay (actions, &owner),
      ConnectableComponent (data.name, elements, bounds),
      element (elements.find (data.handleName), this),
      editor (std::make_unique<Editor> (0.0f, 100.0f, juce::String())),
      titlebar (element.getName())
{
    editor->valueEdited.connect ([this] (float) { writeOut(); }, receiver());
    editor->editingDone.connect ([this] { triggerFocusLost(); }, receiver());

    addAndMakeVisible (titlebar);
    addAndMakeVisible (*editor);
    // The keypad belongs to the editor but is a child of this overlay, so the destructor has to
    // remove it before the editor is deleted.
    addAndMakeVisible (editor->keypad);

    titlebar.setInterceptsMouseClicks (true, true);
    titlebar.addMouseListener (&titlebarMouseListener, true);
    setInterceptsMouseClicks (false, true);

    configure();
}

TouchConnectableNumericOverlay::~TouchConnectableNumericOverlay()
{
    stopListening();
    editor->valueEdited.disconnect (receiver());
    editor->editingDone.disconnect (receiver());
    titlebar.removeMouseListener (&titlebarMouseListener);
    removeChildComponent (&editor->keypad);
    editor.reset();
}

void TouchConnectableNumericOverlay::configure()
{
    if (auto d = element.getNumericInputDisplayData())
    {
        // Two decimal places give a fine step of 0.01, which holds until the display data's own
        // fine step replaces it at the end.
        const int places = juce::jlimit (0, 15, d->getDecimalPlaces());
        editor->decimalPlaces = places;
        editor->setFineStepSize ((float) std::pow (10.0, -places));
        editor->suffix = d->getSuffix();
        editor->valueChanged();

        const auto minimum = (float) d->getMinimum();
        const auto maximum = (float) d->getMaximum();
        // A display range that is not a pair of finite, ordered numbers would leave the editor unusable:
        // the editor keeps its previous range then.
        if (std::isfinite (minimum) && std::isfinite (maximum) && minimum <= maximum)
        {
            editor->minimum = minimum;
            editor->maximum = maximum;
            editor->rangeChanged();
            // A value left outside the new limits moves to the nearer one: 50 becomes 12 when the
            // range shrinks to -12 to 12.
            if (editor->value.get() < editor->minimum)
                editor->value.set (editor->constrain (editor->minimum));
            if (editor->value.get() > editor->maximum)
                editor->value.set (editor->constrain (editor->maximum));
        }

        editor->setStepSize ((float) d->getStep());
        editor->setFineStepSize ((float) d->getFineStep());
    }

    refreshValue();
}

void TouchConnectableNumericOverlay::refreshValue()
{
    const auto text = element.getValueText();
    const auto d = element.getNumericInputDisplayData();
    // Without display data the element's raw value is shown instead of the number read from its
    // text.
    const double x = d != nullptr ? d->getValueForText (text) : element.getValue();
    editor->value.set (editor->constrain ((float) x));
}

void TouchConnectableNumericOverlay::writeOut()
{
    // In entry mode the typed text counts, otherwise the text of the value label.
    const auto text = editor->entryMode.get() ? editor->entryLabel.getText() : editor->valueLabel.getText();
    const double v = element.getValueForText (text);
    element.setGestureActive (true);
    element.setValue (v);
    element.setGestureActive (false);
}

void TouchConnectableNumericOverlay::resized()
{
    titlebar.setBounds (0, 0, 1280, 110);
    // The keypad was added after the titlebar and covers its right part, so the titlebar takes
    // presses left of x = 800. The editor ends at 51 + 698 = 749, clear of the keypad.
    editor->keypad.setBounds (800, 0, 480, 800);
    editor->setBounds (51, 200, 698, 500);
}
