#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The About box: the plug-in's name, maker and version, and the host's version when the plug-in runs in
// its own standalone host. It can be dragged (kept on screen) and closes with its "OK" button or Escape.
class AboutWindow : public juce::Component
{
public:
    static constexpr int width = 310;
    static constexpr int height = 320;

    AboutWindow (const juce::String& standaloneVersion, const juce::String& pluginName,
                 const juce::String& manufacturerName, const juce::String& version);
    ~AboutWindow() override;

    // The texts of the box, in order.
    juce::String getText() const { return text.getText(); }

    juce::Button& getButton() noexcept { return button; }

    // Takes the window off the desktop.
    void close();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    bool keyPressed (const juce::KeyPress& key) override;

    class Button : public juce::Button
    {
    public:
        Button() : juce::Button ("OK") { setButtonText ("OK"); }
        void paintButton (juce::Graphics& g, bool isOver, bool isDown) override;
    };

private:
    juce::ComponentBoundsConstrainer constrainer;
    juce::ComponentDragger dragger;
    juce::AttributedString text;
    juce::TextLayout layout;
    Button button;
};

// The host version shown as "Standalone version": the host executable's version when the executable's path
// (up to its first ".app") holds the plug-in's descriptive name without "[/?<>\:*|]"; empty otherwise.
juce::String standaloneVersionText (const juce::String& hostPath, const juce::String& hostVersion,
                                    const juce::String& descriptiveName);
