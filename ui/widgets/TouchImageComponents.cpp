/*
 * Paints widget faces from a numbered shape type and up to three stored colours, with text, image,
 * arrow and envelope handle faces built on that base. The colour and text setters only store a
 * changed value and request a repaint; the next paint reads what is stored. Text and image faces
 * let the base draw its shape first and put their content over it, while the envelope handles
 * replace that painting and share symbolSize and paintLabel. A separate two-state component owns
 * two child faces: its mouse handlers flip a flag, and its paint turns that flag into child
 * visibility.
 */
#include "ui/widgets/TouchImageComponents.h"

#include "ui/lookandfeel/Fonts.h"
#include "ui/lookandfeel/TouchColours.h"
#include "ui/lookandfeel/TouchLookAndFeel.h"

namespace
{
// Shrinks the bounds by k in total, k / 2 on each side. With k equal to the line thickness, a
// stroke centred on the outline stays inside the component. Sizes stop at zero, so bounds smaller
// than k give an empty rectangle.
juce::Rectangle<float> inset (juce::Rectangle<int> b, float k)
{
    return { (float) b.getX() + k / 2, (float) b.getY() + k / 2, std::max (0.0f, (float) b.getWidth() - k),
             std::max (0.0f, (float) b.getHeight() - k) };
}

// The connector path from (0, y) to (width, y) with both ends rounded down by 5, closed back along y.
juce::Path tabPath (float width, float y)
{
    auto path = TouchLookAndFeel::roundedConnectorPath (0.0f, y, width, y, true, 3, 5.0f, 5.0f);
    path.lineTo (0.0f, path.getCurrentPosition().y);
    return path;
}

juce::Font faceFont (int style, float height)
{
    return Fonts::getTitilliumWeb (style, height / Fonts::titilliumHeightToPoints);
}
} // namespace

TouchImageComponent::TouchImageComponent (juce::Colour fill, juce::Colour line, juce::Colour accent, int type,
                                          int style, float height)
    : fillColour (fill), lineColour (line), accentColour (accent), imageType (type), fontStyle (style), fontHeight (height)
{
    // Clicks fall through to what lies behind, which lets a TouchDrawable get mouseDown when one
    // of these faces is its child.
    setInterceptsMouseClicks (false, false);
}

void TouchImageComponent::setFillColour (juce::Colour c)
{
    if (c != fillColour)
    {
        fillColour = c;
        repaint();
    }
}

void TouchImageComponent::setLineColour (juce::Colour c)
{
    if (c != lineColour)
    {
        lineColour = c;
        repaint();
    }
}

void TouchImageComponent::setAccentColour (juce::Colour c)
{
    if (c != accentColour)
    {
        accentColour = c;
        repaint();
    }
}

// Type 0 and unknown types draw nothing. The fill colour is selected up front, and the cases that
// need the line colour switch to it themselves. The accent colour plays no part here.
void TouchImageComponent::paint (juce::Graphics& g)
{
    if (imageType == 0)
        return;

    const auto b = getLocalBounds();
    const auto w = (float) getWidth(), h = (float) getHeight();
    g.setColour (fillColour);

    switch (imageType)
    {
        case 1: g.drawRect (b, 1); break;
        case 2: g.drawEllipse (inset (b, 1), 1.0f); break;
        case 3: g.drawRoundedRectangle (inset (b, 1), 5.0f, 1.0f); break;
        case 4: g.drawRoundedRectangle (inset (b, 2), 5.0f, 2.0f); break;
        // An inset of 21 leaves a 10.5 pixel margin: bounds of 100 by 40 give an outline of 79 by
        // 19 at (10.5, 10.5). Type 10 fills the same area.
        case 5: g.drawRoundedRectangle (inset (b, 21), 5.0f, 1.0f); break;
        case 6:
            g.setColour (lineColour);
            g.drawRoundedRectangle (inset (b, 1), 5.0f, 1.0f);
            g.fillPath (tabPath (w, 0.0f));
            break;
        case 7: g.fillAll(); break;
        case 8: g.fillEllipse (b.toFloat()); break;
        case 9: g.fillRoundedRectangle (b.toFloat(), 5.0f); break;
        case 10: g.fillRoundedRectangle (inset (b, 21), 5.0f); break;
        case 11:
            g.fillRoundedRectangle (inset (b, 1), 5.0f);
            g.setColour (lineColour);
            g.fillRect (5.0f, 5.0f, w - 10.0f, 5.0f);
            break;
        case 12:
            g.fillRect (b);
            g.setColour (lineColour);
            g.fillRect (0.0f, 0.0f, w, 3.0f);
            break;
        case 13:
            g.setColour (lineColour);
            g.fillPath (tabPath (w, h - 5.0f));
            break;
        case 14:
            g.setColour (lineColour);
            // A one pixel outline on a rectangle two pixels high leaves no interior, so this shows
            // as a solid strip along the bottom edge.
            g.drawRect (juce::Rectangle<float> (0.0f, h - 2.0f, w, 2.0f), 1.0f);
            break;
        case 15: g.drawRect (juce::Rectangle<float> (0.0f, h - 2.0f, w, 2.0f), 1.0f); break;
        case 16:
            // The black shape sits two pixels lower and the fill colour covers all but its lower
            // edge. At height 40 black spans 2 to 40 and the fill 0 to 38, so the black has to be
            // drawn first.
            g.setColour (juce::Colours::black);
            g.fillRoundedRectangle ({ (float) b.getX(), (float) b.getY() + 2.0f, w, std::max (0.0f, h - 2.0f) }, 5.0f);
            g.setColour (fillColour);
            g.fillRoundedRectangle ({ (float) b.getX(), (float) b.getY(), w, std::max (0.0f, h - 2.0f) }, 5.0f);
            break;
        default: break;
    }
}

TouchTextImageComponent::TouchTextImageComponent (const juce::String& t, int type, juce::Colour fill, juce::Colour line,
                                                  int style, float height, int just)
    : TouchImageComponent (fill, line, {}, type, style, height), text (t), justification (just)
{
}

void TouchTextImageComponent::setText (const juce::String& newText)
{
    if (newText != text)
    {
        text = newText;
        repaint();
    }
}

// Splits at the two characters slash and n, not at a newline. "a/nb" gives "a" and "b", and
// "a/n/nb" keeps the empty middle line. The loop ends once nothing is left, so "a/n" gives just
// "a", while empty text still gives one empty line.
juce::StringArray TouchTextImageComponent::splitLines (const juce::String& text)
{
    juce::StringArray lines;
    auto rest = text;

    do
    {
        const auto at = rest.indexOfIgnoreCase ("/n");

        if (at < 0)
        {
            lines.add (rest);
            break;
        }

        lines.add (rest.substring (0, at));
        rest = rest.substring (at + 2);
    } while (rest.isNotEmpty());

    return lines;
}

void TouchTextImageComponent::paint (juce::Graphics& g)
{
    TouchImageComponent::paint (g);

    const auto lines = splitLines (text);
    const auto step = (float) getHeight() * 0.155f;
    const auto n = lines.size();

    g.setFont (faceFont (fontStyle, fontHeight));
    g.setColour (lineColour);

    for (int i = 0; i < n; ++i)
    {
        // Spreads the lines evenly around the centre, two steps (0.31 of the height) apart. A
        // single line has offset 0; two lines at height 100 get -15.5 and 15.5, cut to -15 and 15.
        const auto offset = (int) (-(float) (n - 1) * step + 2.0f * (float) i * step);
        g.drawText (lines[i], getLocalBounds().translated (0, offset), juce::Justification (justification), false);
    }
}

TouchPNGImageComponent::TouchPNGImageComponent (const juce::Image& im, int place, juce::Colour fill, juce::Colour line,
                                                juce::Colour accent, int type)
    : TouchImageComponent (fill, line, accent, type, 7, 16.0f), image (im), placement (place)
{
}

void TouchPNGImageComponent::paint (juce::Graphics& g)
{
    // A transparent fill skips the whole base face, including the types that draw in the line
    // colour.
    if (! fillColour.isTransparent())
        TouchImageComponent::paint (g);

    if (! image.isValid())
        return;

    // When tinted, the image serves as a mask: its alpha channel is filled with the accent colour
    // and its own colours don't show.
    const bool tinted = ! accentColour.isTransparent();

    if (tinted)
        g.setColour (accentColour);

    const auto area = juce::RectanglePlacement (placement).appliedTo (image.getBounds(), getLocalBounds());
    g.drawImageAt (image, area.getX(), area.getY(), tinted);
}

TouchDownArrowImageComponent::TouchDownArrowImageComponent (juce::Colour fill, juce::Colour line)
    : TouchImageComponent (fill, line, {}, 0, 7, 16.0f)
{
}

// The constructor passes type 0, so the base call draws nothing and the triangle is the whole
// face.
void TouchDownArrowImageComponent::paint (juce::Graphics& g)
{
    TouchImageComponent::paint (g);

    const int w = getWidth();
    const auto h = (float) getHeight();
    // Integer arithmetic keeps the corners on whole pixels. Width 20 gives c = 11 and d = 4, so
    // the top edge runs from 4 to 15 with the tip at 10; width 21 gives 5 to 15, also with the tip
    // at 10.
    const int c = w / 2 + (w % 2 == 0 ? 1 : 0);
    const int d = (w - c) / 2;

    juce::Path arrow;
    arrow.addTriangle ((float) d, 0.33f * h, (float) (c + d), 0.33f * h, (float) ((c + 1) / 2 + d), 0.66f * h);
    g.setColour (lineColour);
    g.fillPath (arrow);
}

// handleLineColour is not set here and starts as JUCE's transparent default, so the outline shows
// only after the field is given a colour.
TouchEnvelopeHandleImageComponent::TouchEnvelopeHandleImageComponent (const juce::String& label, float height)
    : TouchTextImageComponent (label, 7, TouchColours::EnvelopeColours::handleFill,
                               TouchColours::EnvelopeColours::handleLine, 7, 16.0f, juce::Justification::centred),
      handleFillColour (TouchColours::EnvelopeColours::handleFill),
      handleTextColour (juce::Colour (7, 29, 39)),
      labelHeight (height)
{
}

// A positive fixedSize wins. A square component gets a smaller symbol, 26 for 45 by 45, which
// leaves a margin the highlight version uses for its arrows. Other shapes use the shorter side, so
// 60 by 30 gives 30.
float TouchEnvelopeHandleImageComponent::symbolSize() const
{
    if (fixedSize > 0.0f)
        return fixedSize;

    if (getWidth() == getHeight())
        return (float) getWidth() / 1.7307693f;

    return (float) std::min (getWidth(), getHeight());
}

// Draws the text as one line without splitLines, at labelHeight rather than the base's fontHeight.
void TouchEnvelopeHandleImageComponent::paintLabel (juce::Graphics& g) const
{
    g.setColour (handleTextColour);
    g.setFont (Fonts::getTitilliumWeb (Fonts::SemiBold, labelHeight / Fonts::titilliumHeightToPoints));
    g.drawText (text, getLocalBounds(), juce::Justification::centred, false);
}

void TouchEnvelopeHandleImageComponent::paint (juce::Graphics& g)
{
    const auto s = symbolSize() * 0.9f;
    const juce::Rectangle<float> square (((float) getWidth() - s) / 2, ((float) getHeight() - s) / 2, s, s);

    g.setColour (handleFillColour);

    if (shape == Shape::Circle)
        g.fillEllipse (square);
    else
        g.fillRect (square);

    g.setColour (handleLineColour);

    if (shape == Shape::Circle)
        g.drawEllipse (square, handleLineWidth);
    else
        g.drawRect (square, handleLineWidth);

    paintLabel (g);
}

TouchEnvelopeHandleHighlightImageComponent::TouchEnvelopeHandleHighlightImageComponent (const juce::String& label,
                                                                                        float height)
    : TouchEnvelopeHandleImageComponent (label, height), arrowFillColour (juce::Colours::white)
{
    // These colours are inherited members that the base constructor has already set, so they are
    // replaced in the body. The empty handle fill leaves only the outline of the symbol visible.
    fillColour = TouchColours::EnvelopeColours::highlightHandleFill;
    lineColour = TouchColours::EnvelopeColours::highlightHandleLine;
    handleLineColour = TouchColours::EnvelopeColours::highlightHandleLine;
    handleFillColour = {};
    handleTextColour = juce::Colours::white;
}

// For a 45 by 45 component d is 26, s is 24.7 and x0 is 10.15. The arrows fill the margins between
// the symbol and the component's edges.
void TouchEnvelopeHandleHighlightImageComponent::paint (juce::Graphics& g)
{
    const auto d = symbolSize();
    const auto s = d * 0.95f;
    const auto width = (float) getWidth(), height = (float) getHeight();
    const auto x0 = (width - s) / 2, y0 = (height - s) / 2;
    const juce::Rectangle<float> square (x0, y0, s, s);
    const bool circle = shape == Shape::Circle;

    g.setColour (handleFillColour);
    circle ? g.fillEllipse (square) : g.fillRect (square);
    g.setColour (handleLineColour);
    circle ? g.drawEllipse (square, handleLineWidth) : g.drawRect (square, handleLineWidth);

    const auto len = d * 31.0f / 100.0f;
    const auto cx = (float) (int) (s / 2 + x0), cy = (float) (int) (s / 2 + y0);
    const auto gx = width * 3.0f / 100.0f;
    const auto mx = (float) ((3 * getWidth()) / 100), my = (float) ((3 * getHeight()) / 100);
    const auto a = width * 0.04f, b = height * 0.04f;
    const auto n = (float) (int) len;

    // Draws one arrowhead from two base corners and a tip. For a circle the base is a curve whose
    // control point lies towards the tip, which hollows it to follow the round symbol; for a
    // square it is straight.
    const auto arrow =
        [&] (juce::Point<float> from, juce::Point<float> tip, juce::Point<float> to, juce::Point<float> control)
    {
        juce::Path path;
        path.startNewSubPath (from);
        path.lineTo (tip);
        path.lineTo (to);

        if (circle)
            path.quadraticTo (control, from);
        else
            path.lineTo (from);

        path.closeSubPath();
        g.setColour (arrowFillColour);
        g.fillPath (path);
        g.setColour (arrowLineColour);
        g.strokePath (path, juce::PathStrokeType (handleLineWidth));
    };

    // At 45 by 45 the base stands at x = 8.8, just left of the symbol, and the tip touches the
    // left edge at y = 22.
    if (showsLeftArrow)
        arrow ({ x0 - gx, cy + len }, { 0.0f, cy }, { x0 - gx, cy - len }, { a, cy });

    if (showsRightArrow)
    {
        // The base starts mx right of the symbol. At 45 by 45 that is 35.85, with the tip at
        // 44.65, just inside the right edge.
        const auto bx = x0 + s + mx;
        arrow ({ bx, cy + len }, { bx + x0 - gx, cy }, { bx, cy - len }, { bx + len - a, cy });
    }

    if (showsDownArrow)
    {
        const auto yb = y0 + s + my;
        arrow ({ cx + n, yb }, { cx, yb + (float) (int) y0 - my }, { cx - n, yb }, { cx, yb + n - b });
    }

    if (showsUpArrow)
    {
        const auto ya = (float) (int) y0 - my;
        arrow ({ cx + n, ya }, { cx, 0.0f }, { cx - n, ya }, { cx, b });
    }

    // Comes last so that the label lies over the symbol and arrows.
    paintLabel (g);
}

// Takes ownership of both raw pointers, and either may be null. The pressed face is added hidden,
// matching isDown being false at the start.
TouchDrawable::TouchDrawable (const juce::String& name, juce::Component* normal, juce::Component* pressed)
    : juce::Component (name), normalImage (normal), pressedImage (pressed)
{
    if (normalImage != nullptr)
        addAndMakeVisible (*normalImage);

    if (pressedImage != nullptr)
        addChildComponent (*pressedImage);
}

TouchDrawable::~TouchDrawable()
{
    pressedImage.reset();
    normalImage.reset();
}

void TouchDrawable::mouseDown (const juce::MouseEvent&)
{
    if (! isDown)
    {
        isDown = true;
        repaint();
    }
}

// JUCE sends mouseUp to the component that got the mouseDown, so the held state ends even when the
// pointer was released outside.
void TouchDrawable::mouseUp (const juce::MouseEvent&)
{
    if (isDown)
    {
        isDown = false;
        repaint();
    }
}

// JUCE paints children after their parent, so the visibility set here decides which face is drawn.
// setVisible does nothing when the state is unchanged, so the swap doesn't keep causing repaints.
void TouchDrawable::paint (juce::Graphics&)
{
    if (pressedImage != nullptr)
        pressedImage->setVisible (isDown);

    if (normalImage != nullptr)
        normalImage->setVisible (! isDown);
}

void TouchDrawable::resized()
{
    if (normalImage != nullptr)
        normalImage->setBounds (getLocalBounds());

    if (pressedImage != nullptr)
        pressedImage->setBounds (getLocalBounds());
}
