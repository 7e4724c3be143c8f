/*
 * Renames one element with a text field and an on-screen keyboard. If the element supplies name
 * setter data, that data limits the keyboard's characters, filters new input and decides on
 * trimming and empty names; otherwise text is taken as typed. A committed text goes through
 * onTextEntered and then closes the overlay, while dismissing the field closes it without setting
 * a name.
 */
#include "ui/overlays/TouchConnectableTextEditorOverlay.h"

juce::String TouchConnectableTextEditorOverlay::NameSetterDataAdapter::filterNewText (juce::TextEditor& editor,
                                                                                      const juce::String& newInput)
{
    if (nameSetter == nullptr)
        return newInput;
    // The selection is about to be replaced, so it does not count: 12 characters with 5 selected
    // leave 7 beside the new input.
    const int kept = editor.getTotalNumChars() - editor.getHighlightedRegion().getLength();
    return nameSetter->filterNewText (newInput, std::max (0, kept));
}

TouchConnectableTextEditorOverlay::TouchConnectableTextEditorOverlay (const BoundsData& bounds, const Data& data,
                                                                      AssetMap&, const ElementMap& elements,
                                                                      const TouchOverlayActionList& actions,
                                                                      TouchOverlaySupport& owner)
    : TouchConnectableOverlay (actions, &owner),
      ConnectableComponent (data.name, elements, bounds),
      handle (elements.find (data.handleName), this)
{
    keyboard = std::make_unique<TouchAlphaNumericKeyboard>();
    // The field is given a plain pointer to the keyboard, so the keyboard is created first and
    // destroyed last.
    textField = std::make_unique<TextEditField> (keyboard.get());
    titlebar = std::make_unique<TouchOverlayTitlebar> ("Rename " + handle.getName());
    titlebarMouseListener = std::make_unique<TitlebarMouseListener> (*this);

    addAndMakeVisible (*keyboard);
    addAndMakeVisible (*textField);

    if (handle.isValid())
    {
        textField->setText (handle.getName(), true);
        // With the whole name selected, the first key typed replaces it.
        textField->selectAll();

        if (auto nameSetter = handle.getNameSetterData())
        {
            keyboard->setAllowedCharacters (nameSetter->getAllowedCharacters());
            nameFilter = std::make_unique<NameSetterDataAdapter> (nameSetter);
            // False leaves ownership with nameFilter, so the destructor must detach the filter
            // from the field before deleting it.
            textField->setInputFilter (nameFilter.get(), false);
        }
    }

    textField->textCommitted.connect ([this] (const juce::String& text) { onTextEntered (text); }, receiver());
    textField->dismissed.connect ([this] { triggerFocusLost(); }, receiver());

    addAndMakeVisible (*titlebar);
    titlebar->setInterceptsMouseClicks (true, true);
    titlebar->addMouseListener (titlebarMouseListener.get(), true);
    setInterceptsMouseClicks (false, true);
}

TouchConnectableTextEditorOverlay::~TouchConnectableTextEditorOverlay()
{
    stopListening();
    textField->textCommitted.disconnect (receiver());
    textField->dismissed.disconnect (receiver());
    textField->setInputFilter (nullptr, false);
    nameFilter.reset();
    titlebar->removeMouseListener (titlebarMouseListener.get());
    titlebarMouseListener.reset();
    titlebar.reset();
    textField.reset();
    keyboard.reset();
}

void TouchConnectableTextEditorOverlay::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    titlebar->setBounds (0, 0, w, 110);
    // Shares of the height below the 110-pixel titlebar, in thousandths and rounded down. At 1280
    // by 800, a is 690 and c is 1090, so the field lies at (95, 225) with a size of 1090 by 106,
    // and the keyboard fills the screen from y = 401 down.
    const int a = h - 110;
    const int c = w * 852 / 1000;
    textField->setBounds ((w - c) / 2, a * 167 / 1000 + 110, c, a * 154 / 1000);
    const int d = a * 423 / 1000 + 110;
    keyboard->setBounds (0, d, w, h - d);
}

void TouchConnectableTextEditorOverlay::onTextEntered (const juce::String& text)
{
    const auto nameSetter = handle.getNameSetterData();

    if (nameSetter == nullptr)
    {
        handle.setName (text);
    }
    else
    {
        auto name = text;
        if (nameSetter->trimsName())
        {
            // Blanks are the space and the control characters 9 to 13, from tab to carriage
            // return. Two spaces, "Bass" and one space give start 2 and end 6, which leaves
            // "Bass"; a text of blanks alone becomes empty.
            auto isBlank = [] (juce::juce_wchar c) { return c == ' ' || (c >= 9 && c <= 13); };
            int start = 0, end = name.length();
            while (start < end && isBlank (name[start]))
                ++start;
            while (end > start && isBlank (name[end - 1]))
                --end;
            name = name.substring (start, end);
        }

        // An empty name that is not allowed is dropped and the element keeps its old one; the
        // overlay still closes.
        if (name.isNotEmpty() || nameSetter->allowsEmptyName())
            handle.setName (name);
    }

    triggerFocusLost();
}
