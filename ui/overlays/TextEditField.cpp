/*
 * Edits one line of text from three sources, the on-screen keyboard's signals, hardware keys and
 * ordinary key presses, which share the same insert and commit methods. A commit ends in either
 * textCommitted or dismissed, and losing the keyboard focus emits dismissed too. Because the focus
 * decides that, typing and deleting take it back after the edit.
 */
#include "ui/overlays/TextEditField.h"

#include "ui/overlays/EmbeddedImage.h"
#include "ui/lookandfeel/Fonts.h"
#include "ui/lookandfeel/TouchColours.h"
#include "ui/widgets/TouchImageComponents.h"

using namespace TouchColours;

namespace
{
constexpr int roundedBackground = 9;

juce::Component* clearFace (juce::Colour fill)
{
    return new TouchPNGImageComponent (KeyboardImages::textFieldClear(), centredUnscaled, fill, fill, {},
                                       roundedBackground);
}
} // namespace

TextEditField::TextEditField (TouchKeyboard* kb) : juce::TextEditor ({}, 0), keyboard (kb)
{
    clearButton = std::make_unique<TouchDrawableButton> ("clearButton", clearFace (TextFieldColours::highlightedText),
                                                         clearFace (TextFieldColours::clearButtonDown),
                                                         [this] { setText ({}, true); });

    setColour (juce::TextEditor::textColourId, TextFieldColours::text);
    setColour (juce::TextEditor::highlightedTextColourId, TextFieldColours::highlightedText);
    setColour (juce::TextEditor::highlightColourId, TextFieldColours::highlight);

    // If a click gave the button the focus, focusLost would emit dismissed when the user only
    // wanted to clear the text.
    clearButton->setWantsKeyboardFocus (false);
    addAndMakeVisible (*clearButton);

    if (keyboard != nullptr)
    {
        keyboard->characterTyped.connect ([this] (juce::juce_wchar c) { insertCharacter (c); }, receiver());
        keyboard->backPressed.connect (
            [this]
            {
                deleteBackwards (false);
                grabKeyboardFocus();
            },
            receiver());
        keyboard->doItPressed.connect ([this] { commit(); }, receiver());
        keyboard->focusRequested.connect ([this] { grabKeyboardFocus(); }, receiver());
    }
}

TextEditField::~TextEditField()
{
    // The connected lambdas capture this, and the keyboard lives on after the field.
    if (keyboard != nullptr)
    {
        keyboard->characterTyped.disconnect (receiver());
        keyboard->backPressed.disconnect (receiver());
        keyboard->doItPressed.disconnect (receiver());
        keyboard->focusRequested.disconnect (receiver());
    }
}

void TextEditField::insertCharacter (juce::juce_wchar c)
{
    insertTextAtCaret (juce::String::charToString (c));
    grabKeyboardFocus();
}

void TextEditField::commit()
{
    // The transform's result is emitted but not written back to the editor. Emptiness is judged
    // after it, so a transform that trims turns a lone space into a dismissal unless
    // allowEmptyText is set.
    auto text = getText();
    if (textTransform)
        text = textTransform (text);

    if (text.isNotEmpty() || allowEmptyText)
        textCommitted.emit (text);
    else
        dismissed.emit();
}

void TextEditField::hwKeyPressed (int key)
{
    if (key >= 0 && key <= 9)
        insertCharacter ((juce::juce_wchar) ('0' + key));
    else if (key == HWFocusable::confirmKey)
        commit();
}

bool TextEditField::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::returnKey)
        commit();
    else if (key.getKeyCode() == juce::KeyPress::backspaceKey)
    {
        deleteBackwards (false);
        grabKeyboardFocus();
    }
    else
    {
        // A key without a character (an arrow key) inserts nothing, though it replaces a selection.
        const auto c = key.getTextCharacter();
        if (c != 0)
            insertCharacter (c);
        else
            insertTextAtCaret ({});
    }
    // The base keyPressed is not called and true is returned for all keys, so neither the editor's
    // own shortcuts nor a parent component act on them.
    return true;
}

void TextEditField::focusGained (FocusChangeType cause)
{
    juce::TextEditor::focusGained (cause);
    grabHWFocus();
    repaint();
}

void TextEditField::focusLost (FocusChangeType cause)
{
    juce::TextEditor::focusLost (cause);
    repaint();
    // This also follows a commit whose handler moves the focus away, so one entry can yield both
    // signals.
    dismissed.emit();
}

void TextEditField::enablementChanged()
{
    juce::TextEditor::enablementChanged();
    setAlpha (isEnabled() ? 1.0f : 0.3f);
    if (isEnabled())
        for (auto* child : getChildren())
            child->setEnabled (true);
}

void TextEditField::visibilityChanged()
{
    juce::TextEditor::visibilityChanged();
    moveCaretToEnd (false);
}

void TextEditField::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // A square at the right end: in an 800 by 100 field it starts at x = 700, and the indents
    // below come to 16 and 22.
    clearButton->setBounds (w - h, 0, h, h);
    const auto font = Fonts::getTitilliumWeb (Fonts::Light, 57.8f);
    setFont (font);
    applyFontToAllText (font);
    setIndents ((2 * w) / 100, (11 * h) / 50);
    // The base class lays out last, so that it works with the font and indents just set.
    juce::TextEditor::resized();
}
