#include "ui/editor/FileNameFieldFocus.h"

namespace
{
juce::FileBrowserComponent* findFileBrowserIn (juce::Component& c)
{
    if (auto* browser = dynamic_cast<juce::FileBrowserComponent*> (&c))
        return browser;
    for (auto* child : c.getChildren())
        if (auto* browser = findFileBrowserIn (*child))
            return browser;
    return nullptr;
}

juce::Button* buttonFor (juce::Component& c, const juce::KeyPress& key)
{
    if (auto* button = dynamic_cast<juce::Button*> (&c); button != nullptr && button->isRegisteredForShortcut (key))
        return button;
    for (auto* child : c.getChildren())
        if (auto* button = buttonFor (*child, key))
            return button;
    return nullptr;
}

juce::Component* frontFileChooserDialog()
{
    auto* manager = juce::ModalComponentManager::getInstanceWithoutCreating();
    if (manager == nullptr || manager->getNumModalComponents() == 0)
        return nullptr;
    return dynamic_cast<juce::FileChooserDialogBox*> (manager->getModalComponent (0));
}
} // namespace

FileNameFieldFocus::FileNameFieldFocus() : dialog (frontFileChooserDialog())
{
    if (dialog == nullptr)
        return;

    field = findNameField (*dialog);
    if (field == nullptr)
        return;

    focusNameField();
    field->addKeyListener (this);
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

FileNameFieldFocus::~FileNameFieldFocus()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    if (field != nullptr)
        field->removeKeyListener (this);
}

bool FileNameFieldFocus::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const juce::KeyPress escape (juce::KeyPress::escapeKey);
    if (key != escape || dialog == nullptr)
        return false;
    if (auto* cancel = buttonFor (*dialog, escape))
    {
        cancel->triggerClick();
        return true;
    }
    return false;
}

juce::TextEditor* FileNameFieldFocus::findNameField (juce::Component& dialogToSearch)
{
    auto* browser = findFileBrowserIn (dialogToSearch);
    if (browser == nullptr)
        return nullptr;

    // The browser's one text field of its own is the name; its folder list is a combo box.
    for (auto* child : browser->getChildren())
        if (auto* nameField = dynamic_cast<juce::TextEditor*> (child); nameField != nullptr && ! nameField->isReadOnly())
            return nameField;
    return nullptr;
}

void FileNameFieldFocus::globalFocusChanged (juce::Component* focused)
{
    // Only the keys the dialog took for itself are handed on: a control of it the user chose keeps them.
    if (focused != nullptr && focused == dialog.getComponent())
        focusNameField();
}

void FileNameFieldFocus::focusNameField()
{
    if (field == nullptr || ! field->isShowing())
        return;

    field->grabKeyboardFocus();
    // A field that already held the keys is not told of them again: its text is selected here as well.
    field->selectAll();
}
