/*
 * Draws small interface pictures from shapes in code and returns them as lists of names and
 * images. Each helper that returns an image makes its own Canvas, paints through the canvas's
 * graphics context and returns the canvas's image. The two functions at the end choose sizes and
 * colours, call the helpers and pair each result with the name it is written under. Coordinates
 * are pixels from the top left corner with y growing downwards, so later shapes cover earlier ones
 * where they overlap.
 */
#include "generators/images/EmbeddedImages.h"

namespace
{
const juce::Colour white = juce::Colours::white;

juce::Image closeButton (juce::Colour square, juce::Colour cross)
{
    Canvas c (15, 15);
    c.g.setColour (square);
    c.g.fillRoundedRectangle (0.0f, 0.0f, 15.0f, 15.0f, 3.0f);
    c.g.setColour (cross);
    // Both strokes run between 4.5 and 10.5, which centres the cross on 7.5, the middle of the 15
    // pixel square.
    c.g.drawLine (4.5f, 4.5f, 10.5f, 10.5f, 1.6f);
    c.g.drawLine (10.5f, 4.5f, 4.5f, 10.5f, 1.6f);
    // The image is a reference-counted handle, so its pixels outlive the canvas that goes away
    // here.
    return c.image;
}

juce::Image folder (int w, int h, juce::Colour colour)
{
    Canvas c (w, h);
    const auto fw = (float) w, fh = (float) h;
    juce::Path shape;
    shape.startNewSubPath (0.5f, 1.5f);
    // The tab's top stays at 1.5 while the body's top is a fifth of the height, so the tab shows
    // only on images taller than 7.5 pixels. At 17 by 13 the tab ends at x 6.8 and slopes to the
    // body's top at (8.5, 2.6).
    shape.lineTo (fw * 0.4f, 1.5f);
    shape.lineTo (fw * 0.5f, fh * 0.2f);
    shape.lineTo (fw - 0.5f, fh * 0.2f);
    shape.lineTo (fw - 0.5f, fh - 0.5f);
    shape.lineTo (0.5f, fh - 0.5f);
    shape.closeSubPath();
    c.g.setColour (colour);
    c.g.fillPath (shape);
    return c.image;
}

juce::Image treeBox (bool open)
{
    // The two states differ in size as well as in sign, so a caller cannot assume equal bounds.
    const int size = open ? 24 : 14;
    Canvas c (size, size);
    c.g.setColour (white);

    if (open)
    {
        c.g.fillRect (0, 0, 24, 24);
        // The minus is a hole: clear sets these pixels to transparent, whereas painting with a
        // transparent colour would leave the white as it is. It must follow the fill, which would
        // otherwise cover it.
        c.image.clear ({ 5, 11, 14, 2 });
    }
    else
    {
        // Two bars 2 pixels thick cross at (7, 7), the centre of the 14 pixel image.
        c.g.fillRect (0, 6, 14, 2);
        c.g.fillRect (6, 0, 2, 14);
    }

    return c.image;
}

juce::Image arrow (int w, int h, bool pointsLeft, float thickness)
{
    Canvas c (w, h);
    const auto fw = (float) w, fh = (float) h;
    juce::Path chevron;

    if (pointsLeft)
    {
        // The points are fractions of the size, so one shape serves each icon size. At 32 by 33
        // the stroke runs from (19.84, 5.94) to the tip at (9.6, 16.5) and back to (19.84, 27.06).
        chevron.startNewSubPath (fw * 0.62f, fh * 0.18f);
        chevron.lineTo (fw * 0.3f, fh * 0.5f);
        chevron.lineTo (fw * 0.62f, fh * 0.82f);
    }
    else
    {
        // This mirrors the other branch: 0.38 is 1 - 0.62 and 0.7 is 1 - 0.3, so a change to one
        // side needs the same change here.
        chevron.startNewSubPath (fw * 0.38f, fh * 0.18f);
        chevron.lineTo (fw * 0.7f, fh * 0.5f);
        chevron.lineTo (fw * 0.38f, fh * 0.82f);
    }

    c.g.setColour (white);
    c.g.strokePath (chevron,
                    juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
    return c.image;
}

juce::Image tick (int w, int h, float thickness)
{
    Canvas c (w, h);
    const auto fw = (float) w, fh = (float) h;
    juce::Path mark;
    // At 24 by 24 the mark goes from (3.6, 13.2) down to (9.6, 19.2) and up to (20.4, 5.28). The
    // thickness is in pixels and does not scale with the size.
    mark.startNewSubPath (fw * 0.15f, fh * 0.55f);
    mark.lineTo (fw * 0.4f, fh * 0.8f);
    mark.lineTo (fw * 0.85f, fh * 0.22f);
    c.g.setColour (white);
    c.g.strokePath (mark, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    return c.image;
}

// The digit two as strokes (no font is drawn into any image).
juce::Path digitTwo (juce::Rectangle<float> area)
{
    juce::Path two;
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    two.startNewSubPath (x + w * 0.1f, y + h * 0.28f);
    // The control points lie slightly above the area, but the curve does not reach them: halfway
    // along it is 0.06 of the height below the top. The base line sits exactly on the bottom edge,
    // so half the stroke's thickness falls outside the area and callers must leave room for it.
    two.cubicTo (x + w * 0.15f, y - h * 0.02f, x + w * 0.95f, y - h * 0.02f, x + w * 0.88f, y + h * 0.32f);
    two.cubicTo (x + w * 0.82f, y + h * 0.55f, x + w * 0.3f, y + h * 0.75f, x + w * 0.08f, y + h);
    two.lineTo (x + w * 0.95f, y + h);
    return two;
}

juce::Image keypadSign (bool plus)
{
    Canvas c (184, 91);
    c.g.setColour (juce::Colour (0xff818486));
    c.g.fillRoundedRectangle (2.0f, 2.0f, 180.0f, 87.0f, 8.0f);
    c.g.setColour (white);
    // The bar is centred on (92, 45.5), the middle of the image, and the upright added for the
    // plus shares that centre. Both keys therefore have the same face and differ only by the
    // upright.
    c.g.fillRect (juce::Rectangle<float> (72.0f, 43.0f, 40.0f, 5.0f));

    if (plus)
        c.g.fillRect (juce::Rectangle<float> (89.5f, 25.5f, 5.0f, 40.0f));

    return c.image;
}

juce::Image eraseKey()
{
    Canvas c (55, 37);
    juce::Path key;
    // The outline starts at the point on the left, at half the image's height. The cross drawn
    // later is centred at that same height, 18.5.
    key.startNewSubPath (1.0f, 18.5f);
    key.lineTo (16.0f, 2.0f);
    key.lineTo (53.0f, 2.0f);
    key.lineTo (53.0f, 35.0f);
    key.lineTo (16.0f, 35.0f);
    key.closeSubPath();
    c.g.setColour (juce::Colour (87, 90, 97));
    c.g.fillPath (key);
    c.g.setColour (white);
    c.g.drawLine (26.0f, 11.0f, 42.0f, 26.0f, 2.5f);
    c.g.drawLine (42.0f, 11.0f, 26.0f, 26.0f, 2.5f);
    return c.image;
}

juce::Image timesTwo()
{
    Canvas c (55, 38);
    c.g.setColour (white);
    c.g.drawLine (4.0f, 12.0f, 20.0f, 28.0f, 3.0f);
    c.g.drawLine (20.0f, 12.0f, 4.0f, 28.0f, 3.0f);
    // The digit's area is centred at height 20, like the cross beside it. Its base lies at 34 and
    // the stroke adds 1.5, which still fits the height of 38.
    c.g.strokePath (digitTwo ({ 28.0f, 6.0f, 22.0f, 28.0f }), juce::PathStrokeType (3.0f));
    return c.image;
}

juce::Image divideByTwo()
{
    Canvas c (35, 39);
    c.g.setColour (white);
    // The slash leans left as it falls and stays clear of the digit's area, which begins at x 15.
    c.g.drawLine (12.0f, 4.0f, 3.0f, 35.0f, 3.0f);
    c.g.strokePath (digitTwo ({ 15.0f, 7.0f, 17.0f, 26.0f }), juce::PathStrokeType (3.0f));
    return c.image;
}

juce::Image plusMinus()
{
    Canvas c (63, 43);
    c.g.setColour (white);
    // The plus is centred on (14, 12.5) at the upper left and the minus on (48, 30.5) at the lower
    // right, with the slash between them.
    c.g.fillRect (juce::Rectangle<float> (4.0f, 11.0f, 20.0f, 3.0f));
    c.g.fillRect (juce::Rectangle<float> (12.5f, 2.5f, 3.0f, 20.0f));
    c.g.drawLine (40.0f, 4.0f, 24.0f, 39.0f, 2.5f);
    c.g.fillRect (juce::Rectangle<float> (38.0f, 29.0f, 20.0f, 3.0f));
    return c.image;
}

juce::Image faderCap()
{
    Canvas c (73, 77);
    // Both gradient points have x 0, so the colour changes only from top to bottom, from lighter
    // to darker.
    juce::ColourGradient body (juce::Colour (0xff6a686d), 0.0f, 0.0f, juce::Colour (0xff3c3b3f), 0.0f, 77.0f, false);
    c.g.setGradientFill (body);
    c.g.fillRoundedRectangle (2.0f, 2.0f, 69.0f, 73.0f, 6.0f);
    c.g.setColour (juce::Colour (0xffc7ced1));
    c.g.fillRect (juce::Rectangle<float> (8.0f, 37.0f, 57.0f, 3.0f));

    // The centre line covers 37 to 40, around the middle at 38.5. These thinner, half-transparent
    // lines lie 10 and 18 pixels above and below it, so moving one means moving its partner.
    for (const auto y : { 20.0f, 28.0f, 48.0f, 56.0f })
    {
        c.g.setColour (juce::Colour (0x80c7ced1));
        c.g.fillRect (juce::Rectangle<float> (16.0f, y, 41.0f, 1.0f));
    }

    return c.image;
}

juce::Image thresholdArrow()
{
    Canvas c (106, 61);
    juce::Path arrowShape;
    // The triangle's tip touches x 60 while the shaft begins at 58, so the two overlap and leave
    // no gap. Both are centred on 30.5, half the image's height.
    arrowShape.addTriangle (4.0f, 4.0f, 4.0f, 57.0f, 60.0f, 30.5f);
    arrowShape.addRoundedRectangle (58.0f, 26.0f, 44.0f, 9.0f, 3.0f);
    c.g.setColour (juce::Colour (0xff6a686d));
    c.g.fillPath (arrowShape);
    c.g.setColour (juce::Colour (0xffc7ced1));
    c.g.strokePath (arrowShape, juce::PathStrokeType (1.5f));
    return c.image;
}

juce::Image minimalCap()
{
    Canvas c (110, 18);
    c.g.setColour (juce::Colour (0xff6a686d));
    c.g.fillRoundedRectangle (1.0f, 1.0f, 108.0f, 16.0f, 4.0f);
    c.g.setColour (juce::Colour (0xffc7ced1));
    // The line covers 8 to 10, centred in the height of 18.
    c.g.fillRect (juce::Rectangle<float> (6.0f, 8.0f, 98.0f, 2.0f));
    return c.image;
}

juce::Image clearButton()
{
    Canvas c (40, 40);
    c.g.setColour (juce::Colour (129, 132, 134));
    c.g.fillEllipse (2.0f, 2.0f, 36.0f, 36.0f);
    c.g.setColour (white);
    // The cross spans 13 to 27 both ways, centred on the circle's middle at (20, 20).
    c.g.drawLine (13.0f, 13.0f, 27.0f, 27.0f, 3.0f);
    c.g.drawLine (27.0f, 13.0f, 13.0f, 27.0f, 3.0f);
    return c.image;
}

juce::Image fileIcon (juce::Colour accent)
{
    Canvas c (16, 16);
    juce::Path page;
    page.startNewSubPath (2.5f, 0.5f);
    page.lineTo (10.0f, 0.5f);
    // This edge cuts off the page's top right corner.
    page.lineTo (13.5f, 4.0f);
    page.lineTo (13.5f, 15.5f);
    page.lineTo (2.5f, 15.5f);
    page.closeSubPath();
    c.g.setColour (juce::Colour (0xffc7ced1));
    c.g.fillPath (page);
    c.g.setColour (accent);
    // The band lies wholly inside the page and is the only part that takes the accent, so the
    // accent alone tells the file icons apart.
    c.g.fillRect (4, 8, 8, 5);
    return c.image;
}
} // namespace

// The names become file names once the writer adds the extension, so renaming an entry renames its
// file.
std::vector<NamedImage> drawEmbeddedImages()
{
    return {
        { "close-button-normal", closeButton (juce::Colour (0xff46484f), juce::Colour (0xffe6e7e8)) },
        { "close-button-dim", closeButton (juce::Colour (0xff2d2f34), juce::Colour (0xff8a8c90)) },
        { "folder", folder (17, 13, white) },
        { "tree-open", treeBox (true) },
        { "tree-closed", treeBox (false) },
        { "back-arrow", arrow (32, 33, true, 4.0f) },
        { "list-tick", tick (24, 24, 3.0f) },
        { "list-arrow", arrow (16, 16, false, 2.0f) },
        { "keypad-minus", keypadSign (false) },
        { "keypad-plus", keypadSign (true) },
        { "keypad-erase", eraseKey() },
        { "keypad-times-two", timesTwo() },
        { "keypad-divide-by-two", divideByTwo() },
        { "keypad-plus-minus", plusMinus() },
        { "keypad-check-mark", tick (29, 28, 3.5f) },
        { "fader-cap", faderCap() },
        { "fader-threshold-arrow", thresholdArrow() },
        { "fader-cap-minimal", minimalCap() },
        { "text-field-clear", clearButton() },
    };
}

// A slash in a name becomes a subfolder when the icon is written. The two up-directory arrows
// share size and shape and differ only in stroke thickness, so swapping them does not move the
// arrow.
std::vector<NamedImage> drawIconResources()
{
    return {
        { "shared/combo-check", tick (12, 10, 2.0f) },
        { "filebrowser/file-folder", folder (16, 16, juce::Colour (0xffc7ced1)) },
        { "filebrowser/file-sample", fileIcon (juce::Colour (0xff36a2c5)) },
        { "filebrowser/file-rex", fileIcon (juce::Colour (0xff10a4a0)) },
        { "filebrowser/file-program", fileIcon (juce::Colour (0xffc86b20)) },
        { "filebrowser/file-sequence", fileIcon (juce::Colour (0xff9ac84b)) },
        { "filebrowser/file-project", fileIcon (juce::Colour (0xffce1f3e)) },
        { "filebrowser/file-preset", fileIcon (juce::Colour (0xff5dd5a7)) },
        { "filebrowser/file-fxrack", fileIcon (juce::Colour (0xfff7e260)) },
        { "filebrowser/up-directory", arrow (20, 20, true, 2.5f) },
        { "filebrowser/up-directory-hover", arrow (20, 20, true, 3.5f) },
    };
}
