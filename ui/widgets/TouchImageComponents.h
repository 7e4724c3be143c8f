#pragma once

#include "ui/widgets/WidgetEnums.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The small faces of the touch widget set: shapes in up to three colours, texts, images, a down arrow and
// the envelope handle symbols. None of them takes mouse clicks.
class TouchImageComponent : public juce::Component
{
public:
    TouchImageComponent (juce::Colour fill, juce::Colour line, juce::Colour accent, int imageType, int fontStyle,
                         float fontHeight);

    virtual bool hasText() const { return false; }
    virtual juce::String getText() const { return {}; }
    virtual bool hasImage() const { return false; }

    // Store the colour and repaint, only when it changes.
    void setFillColour (juce::Colour);
    void setLineColour (juce::Colour);
    void setAccentColour (juce::Colour);

    juce::Colour getFillColour() const noexcept { return fillColour; }
    juce::Colour getLineColour() const noexcept { return lineColour; }
    juce::Colour getAccentColour() const noexcept { return accentColour; }
    int getImageType() const noexcept { return imageType; }

    void paint (juce::Graphics&) override;

protected:
    juce::Colour fillColour;
    juce::Colour lineColour;
    juce::Colour accentColour;
    int imageType = 0;
    int fontStyle = 7;
    float fontHeight = 16.0f;
};

// A face with lines of text; "/n" (either case) separates lines.
class TouchTextImageComponent : public TouchImageComponent
{
public:
    TouchTextImageComponent (const juce::String& text, int imageType, juce::Colour fill, juce::Colour line,
                             int fontStyle, float fontHeight, int justification);

    bool hasText() const override { return true; }
    juce::String getText() const override { return text; }
    void setText (const juce::String& newText);

    void paint (juce::Graphics&) override;

    // The lines of a face text.
    static juce::StringArray splitLines (const juce::String& text);

protected:
    juce::String text;
    int justification = juce::Justification::centred;
};

// A face with an image placed in its bounds, tinted with the accent colour when that is set.
class TouchPNGImageComponent : public TouchImageComponent
{
public:
    TouchPNGImageComponent (const juce::Image& image, int placement, juce::Colour fill, juce::Colour line,
                            juce::Colour accent, int imageType);

    bool hasImage() const override { return image.isValid(); }
    void paint (juce::Graphics&) override;

private:
    juce::Image image;
    int placement = juce::RectanglePlacement::centred;
};

// A small downward triangle in the line colour.
class TouchDownArrowImageComponent : public TouchImageComponent
{
public:
    TouchDownArrowImageComponent (juce::Colour fill, juce::Colour line);
    void paint (juce::Graphics&) override;
};

// The symbol of an envelope handle: a circle or square with its label.
class TouchEnvelopeHandleImageComponent : public TouchTextImageComponent
{
public:
    using Shape = TouchEnvelopeHandleShape;

    TouchEnvelopeHandleImageComponent (const juce::String& label, float labelHeight);
    void paint (juce::Graphics&) override;

    Shape shape = Shape::Circle;
    float fixedSize = 0.0f; // 0: from the component's size
    float handleLineWidth = 3.0f;
    juce::Colour handleLineColour;
    juce::Colour handleFillColour;
    juce::Colour handleTextColour;
    float labelHeight = 16.0f;

protected:
    // The symbol's size d.
    float symbolSize() const;
    void paintLabel (juce::Graphics&) const;
};

// The handle symbol while it is held: with arrows showing the directions it can move in.
class TouchEnvelopeHandleHighlightImageComponent : public TouchEnvelopeHandleImageComponent
{
public:
    TouchEnvelopeHandleHighlightImageComponent (const juce::String& label, float labelHeight);
    void paint (juce::Graphics&) override;

    juce::Colour arrowLineColour;
    juce::Colour arrowFillColour;
    bool showsLeftArrow = true;
    bool showsRightArrow = true;
    bool showsDownArrow = true;
    bool showsUpArrow = true;
};

// Shows one of two faces depending on whether it is held down.
class TouchDrawable : public juce::Component
{
public:
    TouchDrawable (const juce::String& name, juce::Component* normalImage, juce::Component* pressedImage);
    ~TouchDrawable() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    bool isHeldDown() const noexcept { return isDown; }

private:
    bool isDown = false;
    std::unique_ptr<juce::Component> normalImage;
    std::unique_ptr<juce::Component> pressedImage;
};
