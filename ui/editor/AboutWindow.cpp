/*
 * Lays out the box's texts once in the constructor, so painting only draws the finished layout
 * over a rounded background. The OK button and the Escape key both end in close, which hides the
 * box without deleting it, so its owner can show the same object again. A drag starts in mouseDown
 * and is carried on by mouseDrag through the shared dragger. The caller works out the host's
 * version with standaloneVersionText beforehand; an empty result leaves that section out.
 */
#include "ui/editor/AboutWindow.h"

#include "ui/lookandfeel/Palette.h"

#include <algorithm>

namespace
{
// The box in the editor's own colours: its top bar's dark grey with a lighter rim, grey headings over the
// light text of the page's names, and a button like the editor's other dark controls.
namespace AboutColours
{
constexpr Palette::ColourId background = 72;
constexpr Palette::ColourId outline = 79;
constexpr Palette::ColourId heading = 73;
constexpr Palette::ColourId value = 78;
constexpr Palette::ColourId button = 93;
constexpr Palette::ColourId buttonOver = 94;
constexpr Palette::ColourId buttonDown = 70;
} // namespace AboutColours
} // namespace

// The comparison is case-sensitive. "/opt/Foo.app/Contents/Bar" is cut to "/opt/Foo.app", so the
// name "Foo" matches but "Bar" does not. Without ".app" the whole path is searched.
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
    // These amounts (65536) are larger than the box itself, so the whole of it has to stay on
    // screen while it is dragged.
    constrainer.setMinimumOnscreenAmounts (0x10000, 0x10000, 0x10000, 0x10000);
    addAndMakeVisible (button);
    setAlwaysOnTop (true);
    setWantsKeyboardFocus (true);

    const auto heading = juce::Font (12.0f, juce::Font::bold);
    const auto value = juce::Font (12.0f);

    text.setLineSpacing (2.4f);
    const auto headingColour = Palette::getColour (AboutColours::heading);
    const auto valueColour = Palette::getColour (AboutColours::value);

    text.append ("Plugin\n", heading, headingColour);
    text.append (pluginName + "\n", value, valueColour);
    text.append (manufacturerName + "\n", value, valueColour);
    text.append ("Version " + version, value, valueColour);
    text.append ("\n\n", value, valueColour);

    if (standaloneVersion.isNotEmpty())
    {
        text.append ("Standalone version\n", heading, headingColour);
        text.append (standaloneVersion, value, valueColour);
        text.append ("\n\n", value, valueColour);
    }

    text.append ("Copyright\n", heading, headingColour);
    layout.createLayout (text, (float) width);

    button.onClick = [this] { close(); };
}

AboutWindow::~AboutWindow() = default;

void AboutWindow::close()
{
    // Each step checks the state first, so closing a box that is already closed does no harm.
    if (isCurrentlyModal())
        exitModalState (0);

    if (isOnDesktop())
        removeFromDesktop();

    setVisible (false);
}

void AboutWindow::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (Palette::getColour (AboutColours::background));
    g.fillRoundedRectangle (bounds, 6.0f);

    g.setColour (Palette::getColour (AboutColours::outline));
    // The half-pixel inset puts the one-pixel rim on whole pixels inside the bounds; a line
    // centred on the edge would be half cut off.
    g.drawRoundedRectangle (bounds.getX() + 0.5f, bounds.getY() + 0.5f, std::max (0.0f, bounds.getWidth() - 1.0f),
                            std::max (0.0f, bounds.getHeight() - 1.0f), 6.0f, 1.0f);

    const auto inset = juce::Rectangle<float> (30.0f, 30.0f, std::max (0.0f, bounds.getWidth() - 60.0f),
                                               std::max (0.0f, bounds.getHeight() - 60.0f));
    layout.draw (g, inset);
}

void AboutWindow::resized()
{
    // Keeps a 30-pixel margin on all sides. At 310 x 320 the button is 250 wide and 30 high with
    // its top at 30 + 260 - 30 = 260, so it ends at 290.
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
    // Other keys are reported as unused, so JUCE can offer them elsewhere.
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;

    close();
    return true;
}

void AboutWindow::Button::paintButton (juce::Graphics& g, bool isOver, bool isDown)
{
    // Down is tested first because a pressed button usually has the mouse over it too.
    g.setColour (Palette::getColour (isDown   ? AboutColours::buttonDown
                                     : isOver ? AboutColours::buttonOver
                                              : AboutColours::button));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
    g.setColour (Palette::getColour (AboutColours::value));
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centred, false);
}
