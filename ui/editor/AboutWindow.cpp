#include "ui/editor/AboutWindow.h"

#include <algorithm>

namespace
{
const juce::Colour headingColour { 0xffa1abac };
const juce::Colour valueColour { 0xff000000 };
} // namespace

juce::String standaloneVersionText (const juce::String& hostPath, const juce::String& hostVersion,
                                    const juce::String& descriptiveName)
{
    auto path = hostPath;
    const auto app = path.indexOf (".app");
    if (app >= 0)
        path = path.substring (0, app + 4);

    const auto name = descriptiveName.removeCharacters ("[]/?<>\\:*|");
    return path.contains (name) ? hostVersion : juce::String();
}

AboutWindow::AboutWindow (const juce::String& standaloneVersion, const juce::String& pluginName,
                          const juce::String& manufacturerName, const juce::String& version)
{
    setSize (width, height);
    setOpaque (false);
    constrainer.setMinimumOnscreenAmounts (0x10000, 0x10000, 0x10000, 0x10000);
    addAndMakeVisible (button);
    setAlwaysOnTop (true);
    setWantsKeyboardFocus (true);

    const auto heading = juce::Font (12.0f, juce::Font::bold);
    const auto value = juce::Font (12.0f);

    text.setLineSpacing (2.4f);
    text.append ("Plugin\n", heading, headingColour);
    text.append (pluginName + "\n", value, valueColour);
    text.append (manufacturerName + "\n", value, valueColour);
    text.append ("Version " + version, value, valueColour);
    text.append ("\n\n");

    if (standaloneVersion.isNotEmpty())
    {
        text.append ("Standalone version\n", heading, headingColour);
        text.append (standaloneVersion, value, valueColour);
        text.append ("\n\n");
    }

    text.append ("Copyright\n", heading, headingColour);
    layout.createLayout (text, (float) width);

    button.onClick = [this] { close(); };
}

AboutWindow::~AboutWindow() = default;

void AboutWindow::close()
{
    if (isCurrentlyModal())
        exitModalState (0);

    if (isOnDesktop())
        removeFromDesktop();

    setVisible (false);
}

void AboutWindow::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (juce::Colour (0xffe6e6e6));
    g.fillRoundedRectangle (bounds, 6.0f);

    g.setColour (juce::Colour (0xff555555));
    g.drawRoundedRectangle (bounds.getX() + 0.5f, bounds.getY() + 0.5f, std::max (0.0f, bounds.getWidth() - 1.0f),
                            std::max (0.0f, bounds.getHeight() - 1.0f), 6.0f, 1.0f);

    const auto inset = juce::Rectangle<float> (30.0f, 30.0f, std::max (0.0f, bounds.getWidth() - 60.0f),
                                               std::max (0.0f, bounds.getHeight() - 60.0f));
    layout.draw (g, inset);
}

void AboutWindow::resized()
{
    const auto w = std::max (0, getWidth() - 60);
    const auto h = std::min (getHeight() - 60, 30);
    button.setBounds (30, 30 + std::max (0, getHeight() - 60) - h, w, h);
}

void AboutWindow::mouseDown (const juce::MouseEvent& event)
{
    dragger.startDraggingComponent (this, event);
}

void AboutWindow::mouseDrag (const juce::MouseEvent& event)
{
    dragger.dragComponent (this, event, &constrainer);
}

bool AboutWindow::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;

    close();
    return true;
}

void AboutWindow::Button::paintButton (juce::Graphics& g, bool isOver, bool isDown)
{
    g.setColour (juce::Colour (isDown ? 0xff71787c : isOver ? 0xff91989c : 0xffa1a8ac));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
    g.setColour (juce::Colour (0xffd3d3d3));
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centred, false);
}
