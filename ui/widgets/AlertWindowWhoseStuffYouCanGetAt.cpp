/*
 * Adds rows of labelled text editors to an alert window and gives the caller pointers to the
 * editors. Each row is a component that lays out its editors below a label strip and paints the
 * labels itself. The window owns the rows through `contents`, while the base class only lists and
 * shows them, so a row has to leave that list before it is deleted. Return and Escape pressed in
 * an editor are passed up through the row to the window.
 */
#include "ui/widgets/AlertWindowWhoseStuffYouCanGetAt.h"

namespace
{
// Height of the strip above the editors; every row's resized() and drawLabel must agree on it.
constexpr int labelHeight = 14;

// Runs in a row's constructor, before the row has a parent, so the colour and font come from the
// default look and feel and stay fixed from then on. The font is set before the caller adds text
// because setFont affects only text inserted later.
void prepareEditor (juce::Component& row, QrxAlertWindowTextEditor& editor)
{
    editor.setColour (juce::TextEditor::outlineColourId, row.findColour (juce::ComboBox::outlineColourId));
    editor.setFont (row.getLookAndFeel().getAlertWindowMessageFont());
    editor.setSelectAllWhenFocused (false);
    row.addAndMakeVisible (editor);
}

// Takes its position from the editor's bounds, so a label follows its editor after every layout.
// Colour and font are looked up at each paint, unlike the editor's own.
void drawLabel (juce::Graphics& g, juce::Component& row, const juce::TextEditor& editor, const juce::String& text)
{
    g.setColour (row.findColour (juce::AlertWindow::textColourId));
    g.setFont (row.getLookAndFeel().getAlertWindowFont());
    g.drawText (text, editor.getX(), editor.getY() - labelHeight, editor.getWidth(), labelHeight,
                juce::Justification::centredLeft, false);
}
} // namespace

// The editor's parent is the row and the row's parent is the alert window, so the key goes two
// levels up. Putting another component between them would send it to the wrong place. Without
// either parent the key is dropped.
void QrxAlertWindowTextEditor::sendToWindow (const juce::KeyPress& key)
{
    if (auto* parent = getParentComponent())
        if (auto* window = parent->getParentComponent())
            window->keyPressed (key);
}

void QrxAlertWindowTextEditor::returnPressed()
{
    sendToWindow (juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys(), 10));
}

void QrxAlertWindowTextEditor::escapePressed()
{
    sendToWindow (juce::KeyPress (juce::KeyPress::escapeKey));
}

TextEditorWithCopyButton::TextEditorWithCopyButton (const juce::String& editorName, const juce::String& labelText)
    : editor (editorName), label (labelText)
{
    prepareEditor (*this, editor);
    copyButton.setName ("dlg");
    copyButton.addListener (this);
    addAndMakeVisible (copyButton);
    // Comes last because the size change calls resized() at once, which places the editor and the
    // button. The height of 36 leaves 22 pixels for them below the label.
    setSize (400, 36);
}

TextEditorWithCopyButton::~TextEditorWithCopyButton()
{
    copyButton.removeListener (this);
}

// TextEditor::copy takes only the selection, so the whole text is selected first and the highlight
// is cleared afterwards. This replaces any selection the user had made.
void TextEditorWithCopyButton::buttonClicked (juce::Button*)
{
    editor.selectAll();
    editor.copy();
    editor.setHighlightedRegion ({});
}

void TextEditorWithCopyButton::paint (juce::Graphics& g)
{
    drawLabel (g, *this, editor, label);
}

// At 400 by 36 the editor spans 0 to 354 and the button 360 to 400, leaving a gap of 6.
void TextEditorWithCopyButton::resized()
{
    const int w = getWidth(), h = getHeight();
    editor.setBounds (0, labelHeight, w - 46, h - labelHeight);
    copyButton.setBounds (w - 40, labelHeight, 40, h - labelHeight);
}

TwoTextEditorsComponent::TwoTextEditorsComponent (const juce::String& name1, const juce::String& name2,
                                                  const juce::String& l1, const juce::String& l2)
    : first (name1), second (name2), label1 (l1), label2 (l2)
{
    prepareEditor (*this, first);
    prepareEditor (*this, second);
    setSize (400, 36);
}

void TwoTextEditorsComponent::paint (juce::Graphics& g)
{
    drawLabel (g, *this, first, label1);
    drawLabel (g, *this, second, label2);
}

// A width of 400 gives editors from 0 to 197 and from 203 to 400: 3 pixels are taken on each side
// of the middle.
void TwoTextEditorsComponent::resized()
{
    const int half = getWidth() / 2, h = getHeight();
    first.setBounds (0, labelHeight, half - 3, h - labelHeight);
    second.setBounds (half + 3, labelHeight, half - 3, h - labelHeight);
}

ThreeTextEditorsComponent::ThreeTextEditorsComponent (const juce::String& name1, const juce::String& name2,
                                                      const juce::String& name3, const juce::String& l1,
                                                      const juce::String& l2, const juce::String& l3)
    : first (name1), second (name2), third (name3), label1 (l1), label2 (l2), label3 (l3)
{
    prepareEditor (*this, first);
    prepareEditor (*this, second);
    prepareEditor (*this, third);
    setSize (400, 36);
}

void ThreeTextEditorsComponent::paint (juce::Graphics& g)
{
    drawLabel (g, *this, first, label1);
    drawLabel (g, *this, second, label2);
    drawLabel (g, *this, third, label3);
}

// The 12 pixels taken off the width are the two gaps. At 400 each editor is 388 / 3 = 129 wide:
// the first starts at 0, the second at 200 - 64 = 136 and the third at 271. Integer division makes
// the gaps 7 and 6 here.
void ThreeTextEditorsComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    const int third3 = (w - 12) / 3;
    first.setBounds (0, labelHeight, third3, h - labelHeight);
    second.setBounds (w / 2 - (w - 12) / 6, labelHeight, third3, h - labelHeight);
    third.setBounds (w - third3, labelHeight, third3, h - labelHeight);
}

AlertWindowWhoseStuffYouCanGetAt::~AlertWindowWhoseStuffYouCanGetAt()
{
    // Each row leaves the window's list of custom components before it is deleted.
    for (auto& content : contents)
        removeCustomComponent (getCustomComponentIndex (content.get()));
    contents.clear();
}

// Finds a row by address. The index is looked up anew for each removal, since removing one row
// shifts those after it.
int AlertWindowWhoseStuffYouCanGetAt::getCustomComponentIndex (const juce::Component* component) const
{
    for (int i = 0; i < getNumCustomComponents(); ++i)
        if (getCustomComponent (i) == component)
            return i;
    return -1;
}

// AlertWindow::addButton stores the return value as the button's command ID, which is what is
// compared here. If several buttons share a value, the first child wins.
juce::Button* AlertWindowWhoseStuffYouCanGetAt::getButtonWithReturnValue (int returnValue) const
{
    for (auto* child : getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child))
            if (button->getCommandID() == returnValue)
                return button;

    return nullptr;
}

std::pair<juce::TextEditor*, juce::TextEditor*> AlertWindowWhoseStuffYouCanGetAt::addTwoTextEditors (
    const juce::String& name1, const juce::String& name2, const juce::String& label1, const juce::String& label2)
{
    auto content = std::make_unique<TwoTextEditorsComponent> (name1, name2, label1, label2);
    // The raw pointer is taken before the move empties `content`. The row stays at the same
    // address inside `contents`, so the returned editors remain valid until the window is
    // destroyed; the caller must not delete them.
    auto* row = content.get();
    addCustomComponent (row);
    contents.push_back (std::move (content));
    return { &row->getEditor (0), &row->getEditor (1) };
}

std::array<juce::TextEditor*, 3> AlertWindowWhoseStuffYouCanGetAt::addThreeTextEditors (
    const juce::String& name1, const juce::String& name2, const juce::String& name3, const juce::String& label1,
    const juce::String& label2, const juce::String& label3)
{
    auto content = std::make_unique<ThreeTextEditorsComponent> (name1, name2, name3, label1, label2, label3);
    auto* row = content.get();
    addCustomComponent (row);
    contents.push_back (std::move (content));
    return { &row->getEditor (0), &row->getEditor (1), &row->getEditor (2) };
}

juce::TextEditor* AlertWindowWhoseStuffYouCanGetAt::addTextEditorWithCopyButton (const juce::String& name,
                                                                                 const juce::String& label)
{
    auto content = std::make_unique<TextEditorWithCopyButton> (name, label);
    auto* row = content.get();
    addCustomComponent (row);
    contents.push_back (std::move (content));
    // Belongs to the row, as with the other add methods, and lives as long as the window.
    return &row->getEditor();
}
