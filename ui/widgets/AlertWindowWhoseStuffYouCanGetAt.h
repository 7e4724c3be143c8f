#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A text editor of an alert window's content row: Return and Escape act on the alert window.
class QrxAlertWindowTextEditor : public juce::TextEditor
{
public:
    using juce::TextEditor::TextEditor;

    void returnPressed() override;
    void escapePressed() override;

private:
    void sendToWindow (const juce::KeyPress& key);
};

// One labelled editor with a "Copy" button beside it.
class TextEditorWithCopyButton : public juce::Component, public juce::Button::Listener
{
public:
    TextEditorWithCopyButton (const juce::String& editorName, const juce::String& label);
    ~TextEditorWithCopyButton() override;

    juce::TextEditor& getEditor() noexcept { return editor; }
    juce::TextButton& getCopyButton() noexcept { return copyButton; }

    void buttonClicked (juce::Button*) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    QrxAlertWindowTextEditor editor;
    juce::TextButton copyButton { "Copy" };
    juce::String label;
};

// Two labelled editors side by side.
class TwoTextEditorsComponent : public juce::Component
{
public:
    TwoTextEditorsComponent (const juce::String& name1, const juce::String& name2, const juce::String& label1,
                             const juce::String& label2);

    juce::TextEditor& getEditor (int index) noexcept { return index == 0 ? first : second; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    QrxAlertWindowTextEditor first, second;
    juce::String label1, label2;
};

// Three labelled editors side by side.
class ThreeTextEditorsComponent : public juce::Component
{
public:
    ThreeTextEditorsComponent (const juce::String& name1, const juce::String& name2, const juce::String& name3,
                               const juce::String& label1, const juce::String& label2, const juce::String& label3);

    juce::TextEditor& getEditor (int index) noexcept { return index == 0 ? first : (index == 1 ? second : third); }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    QrxAlertWindowTextEditor first, second, third;
    juce::String label1, label2, label3;
};

// An alert window that hands its buttons and the editors of the content rows it adds back to the caller.
class AlertWindowWhoseStuffYouCanGetAt : public juce::AlertWindow
{
public:
    using juce::AlertWindow::AlertWindow;
    ~AlertWindowWhoseStuffYouCanGetAt() override;

    // The child button added with that return value; null when there is none.
    juce::Button* getButtonWithReturnValue (int returnValue) const;

    virtual std::pair<juce::TextEditor*, juce::TextEditor*> addTwoTextEditors (const juce::String& name1,
                                                                               const juce::String& name2,
                                                                               const juce::String& label1,
                                                                               const juce::String& label2);
    virtual std::array<juce::TextEditor*, 3> addThreeTextEditors (const juce::String& name1, const juce::String& name2,
                                                                  const juce::String& name3, const juce::String& label1,
                                                                  const juce::String& label2, const juce::String& label3);
    virtual juce::TextEditor* addTextEditorWithCopyButton (const juce::String& name, const juce::String& label);

private:
    int getCustomComponentIndex (const juce::Component* component) const;

    std::vector<std::unique_ptr<juce::Component>> contents;
};
