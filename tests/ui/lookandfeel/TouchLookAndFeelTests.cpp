/*
 * Draws touch-style controls into off-screen images and compares single pixels or whole pictures,
 * next to checks of font replacement, derived colours, plugin identification and the label's
 * typing filter. Look-and-feel methods go through one shared instance, while the drawing helpers
 * are static and are called without it. The instance is created on demand and may be deleted,
 * after which the next request builds another, so a reference must not be used past a delete.
 */
#include "ui/lookandfeel/EditLabel.h"
#include "ui/lookandfeel/Fonts.h"
#include "ui/lookandfeel/HostedPluginCheck.h"
#include "ui/lookandfeel/TouchColours.h"
#include "ui/lookandfeel/TouchLookAndFeel.h"

#include <gtest/gtest.h>

using L = TouchLookAndFeel;

namespace
{
template <typename Draw>
juce::Image draw (int w, int h, Draw&& drawing)
{
    // The image starts out transparent, so untouched pixels keep alpha 0. isBlank and the alpha
    // checks below depend on that.
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    drawing (g);
    return image;
}

bool isBlank (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;

    return true;
}

// The loops run over the size of the first image, so both must be equally large.
bool sameImage (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}
} // namespace

TEST (TouchLookAndFeel, OneInstanceUntilItIsDeleted)
{
    auto& first = L::getInstance();
    EXPECT_EQ (&L::getInstance(), &first);
    // The next getInstance call must notice the deletion. The new address is not compared with the
    // old one, since the allocator may hand out the same block again.
    delete &first;
    auto& second = L::getInstance();
    EXPECT_EQ (&L::getInstance(), &second);
}

TEST (TouchLookAndFeel, PlainFontsBecomeRobotoOfTheirStyle)
{
    auto& lf = L::getInstance();
    EXPECT_EQ (lf.getTypefaceForFont (juce::Font (12.0f)), Fonts::getRoboto (Fonts::Regular, 1.0f).getTypefacePtr());
    // A family that is not embedded is replaced by Roboto, but its bold flag survives.
    EXPECT_EQ (lf.getTypefaceForFont (juce::Font ("Arial", 12.0f, juce::Font::bold)),
               Fonts::getRoboto (Fonts::Bold, 1.0f).getTypefacePtr());
    // Here the style is the typeface's own name: "ExtraLight" belongs to the face kept under Thin
    // and, below, Roboto's "Medium" to the one under SemiBold. Fonts::styleFromName would turn
    // "Medium" into Regular instead.
    EXPECT_EQ (lf.getTypefaceForFont (juce::Font ("Titillium Web", "ExtraLight", 12.0f)),
               Fonts::getTitilliumWeb (Fonts::Thin, 1.0f).getTypefacePtr());
    EXPECT_EQ (lf.getTypefaceForFont (juce::Font ("Roboto", "Medium", 12.0f)),
               Fonts::getRoboto (Fonts::SemiBold, 1.0f).getTypefacePtr());
    // The height is that of a 34-point Titillium font. The temporary box lives until the end of
    // the full expression, long enough for the call.
    EXPECT_NEAR (lf.getComboBoxFont (*std::make_unique<juce::ComboBox>()).getHeight(), 51.714104f, 1.0e-3f);
    EXPECT_EQ (lf.getPopupMenuFont().getTypefacePtr(), Fonts::getRoboto (Fonts::Regular, 1.0f).getTypefacePtr());
}

TEST (TouchLookAndFeel, TextButtonsAreOutlinedUpAndFilledDown)
{
    auto& lf = L::getInstance();
    juce::TextButton button;
    button.setBounds (0, 0, 80, 40);

    const auto up = draw (
        80, 40, [&] (juce::Graphics& g) { lf.drawButtonBackground (g, button, juce::Colours::green, false, false); });
    EXPECT_EQ (up.getPixelAt (40, 1), juce::Colour (0xff808285));
    EXPECT_EQ (up.getPixelAt (40, 20).getAlpha(), 0);

    const auto down = draw (
        80, 40, [&] (juce::Graphics& g) { lf.drawButtonBackground (g, button, juce::Colours::green, true, true); });
    // The fill is a fixed grey. The green passed as background colour shows neither here nor in
    // the raised state.
    EXPECT_EQ (down.getPixelAt (40, 20), juce::Colour (0xffc7ced1));
}

TEST (TouchLookAndFeel, ComboBoxesDrawNoBackgroundAndPopupMenusTheirOwn)
{
    auto& lf = L::getInstance();
    juce::ComboBox box;
    // The box is passed as pressed and must still leave the image untouched.
    EXPECT_TRUE (
        isBlank (draw (50, 20, [&] (juce::Graphics& g) { lf.drawComboBox (g, 50, 20, true, 0, 0, 50, 20, box); })));

    const auto menu = draw (50, 20, [&] (juce::Graphics& g) { lf.drawPopupMenuBackground (g, 50, 20); });
    EXPECT_EQ (menu.getPixelAt (25, 10), juce::Colour (0xff222224));

    // Highlight changes nothing.
    const auto plain = draw (
        200, 40,
        [&] (juce::Graphics& g) {
            lf.drawPopupMenuItem (g, { 0, 0, 200, 40 }, false, true, false, false, false, "Item", {}, nullptr, nullptr);
        });
    // This call differs from the one before in the highlight flag alone, so a single differing
    // pixel would come from it.
    const auto lit = draw (
        200, 40,
        [&] (juce::Graphics& g) {
            lf.drawPopupMenuItem (g, { 0, 0, 200, 40 }, false, true, true, false, false, "Item", {}, nullptr, nullptr);
        });
    EXPECT_TRUE (sameImage (plain, lit));
}

TEST (TouchDrawing, ValueArcsBelowTheThresholdDrawNothing)
{
    constexpr auto pi = juce::MathConstants<float>::pi;
    // The limit lies between the two angles tried: pi / 200 is 0.9 degrees and draws nothing, pi /
    // 100 is 1.8 degrees and does.
    EXPECT_TRUE (isBlank (draw (100, 100,
                                [] (juce::Graphics& g) {
                                    L::drawValueArc (g, { 50, 50 }, 40, 30, 0.0f, pi / 200.0f, juce::Colours::red);
                                })));
    EXPECT_FALSE (isBlank (draw (100, 100,
                                 [] (juce::Graphics& g) {
                                     L::drawValueArc (g, { 50, 50 }, 40, 30, 0.0f, pi / 100.0f, juce::Colours::red);
                                 })));

    const auto quarter = draw (100, 100,
                               [] (juce::Graphics& g) {
                                   L::drawValueArc (g, { 50, 50 }, 40, 30, 0.0f, pi / 2, juce::Colours::red);
                               });
    // Angles run clockwise from twelve o'clock. This point is 25 right of and 25 above the centre,
    // so its distance is about 35.4, between 30 and 40. The next one is 35 away as well and
    // differs in angle.
    EXPECT_EQ (quarter.getPixelAt (75, 25), juce::Colours::red); // half way round, between the radii
    EXPECT_EQ (quarter.getPixelAt (15, 50).getAlpha(), 0); // nine o'clock is outside the arc
}

TEST (TouchDrawing, BarSliderBarsAreAtLeastTwoPixels)
{
    const auto bar = [] (float p, bool bipolar)
    {
        return draw (100, 20,
                     [=] (juce::Graphics& g)
                     {
                         L::drawBarSliderBar (g, { 0, 0, 100, 20 }, p, false, bipolar, juce::Colours::black,
                                              juce::Colours::grey, juce::Colours::red);
                     });
    };

    // At 0 the bar still covers x = 2 and x = 3, so it starts after a margin of two pixels and has
    // the least width.
    const auto start = bar (0.0f, false);
    EXPECT_EQ (start.getPixelAt (2, 10), juce::Colours::red);
    EXPECT_EQ (start.getPixelAt (3, 10), juce::Colours::red);
    EXPECT_EQ (start.getPixelAt (4, 10), juce::Colours::black);

    // A bipolar bar grows from the middle. At 0.5 its length would be zero, and the minimum is
    // added to the right, on 50 and 51.
    const auto centre = bar (0.5f, true);
    EXPECT_EQ (centre.getPixelAt (49, 10), juce::Colours::black);
    EXPECT_EQ (centre.getPixelAt (50, 10), juce::Colours::red);
    EXPECT_EQ (centre.getPixelAt (51, 10), juce::Colours::red);
    EXPECT_EQ (centre.getPixelAt (52, 10), juce::Colours::black);

    // Comparisons with NaN are false, so it can slip through a plain clamp and must be caught
    // before it is turned into a pixel position.
    EXPECT_EQ (bar (std::nanf (""), false).getPixelAt (2, 10), juce::Colours::red); // a NaN value draws as 0
}

TEST (TouchDrawing, HorizontalBarSliderMarker)
{
    const int w = 200, h = 40;
    const auto image = draw (w, h,
                             [] (juce::Graphics& g) { L::drawHorizontalBarSlider (g, 200, 40, 0.25f, true, true); });
    // Integer steps: e = 192, which leaves x0 = 4, and y0 = 19. The multiplication has to come
    // first, as 963 / 1000 alone is 0.
    const int e = w * 963 / 1000, x0 = (w - e) / 2, y0 = h * 476 / 1000;
    const int v = (int) ((float) (e - 4) * 0.25f) + 2, c = (e - 2) / 2;
    // The coloured part starts at the value or the centre, whichever is further left. Here v = 188
    // * 0.25 + 2 = 49 and c = 95, so barX = 53. The white marker sits at that end, and the value
    // colour follows it at 59.
    const int barX = x0 + std::min (c, v);
    EXPECT_EQ (image.getPixelAt (barX + 1, y0 + 4), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (barX + 6, y0 + 4), juce::Colour (0xffcc113c));
    EXPECT_EQ (image.getPixelAt (1, 1), juce::Colour (0xff1d1d1d));
}

TEST (TouchDrawing, DecibelScalePutsZeroAtTheTopAndMinusInfinityAtTheBottom)
{
    // k / 2 = 20 pixels stay free at the top and the bottom, so q = 0 falls on y = 20 and q = 1 on
    // y = 380. The ticks are read in column 3 * 64 / 16 + 1 = 13.
    const int w = 64, h = 400, k = 40;
    const auto image = draw (w, h, [] (juce::Graphics& g) { L::drawFaderScaleDb (g, 64, 400, 40); });
    const juce::Colour tick (0xff6a686d);
    EXPECT_EQ (image.getPixelAt (3 * w / 16 + 1, k / 2), tick); // "0": q = 0
    EXPECT_EQ (image.getPixelAt (3 * w / 16 + 1, h - k / 2), tick); // "-inf": q = 1
    // Three pixels further down the column is empty, so the match above is a thin tick and not a
    // filled strip.
    EXPECT_EQ (image.getPixelAt (3 * w / 16 + 1, k / 2 + 3).getAlpha(), 0);
}

TEST (TouchDrawing, KnobRingAndFace)
{
    const auto ring = draw (100, 100, [] (juce::Graphics& g) { L::drawKnobRing (g, { 50, 50 }, 41, 31, 27.5f); });
    EXPECT_EQ (ring.getPixelAt (50, 50), juce::Colour (0xff343535)); // disc
    // This point and (50, 86) are both 36 from the centre, between the radii 31 and 41. They
    // differ in angle alone, which shows that the ring is open at the bottom.
    EXPECT_EQ (ring.getPixelAt (50, 14), juce::Colour (0xff34312b)); // ring segment at the top
    EXPECT_EQ (ring.getPixelAt (50, 86), juce::Colours::black); // no segment at the bottom

    const auto face = draw (100, 100, [] (juce::Graphics& g) { L::drawKnobFace (g, 100, { 50, 50 }, 10, 20); });
    // The corner lies outside the knob, so the face paints its background there too.
    EXPECT_EQ (face.getPixelAt (0, 0), juce::Colour (0xff1d1d1d));
}

TEST (TouchDrawing, ComboBoxTextShowsADashForTheMissingValue)
{
    const auto font = Fonts::getTitilliumWeb (Fonts::Thin, 20.0f);
    const auto text = [&] (const char* t)
    {
        return draw (200, 40,
                     [&] (juce::Graphics& g) {
                         L::drawComboBoxText (g, 200, 40, false, false, t, juce::Colours::white, font,
                                              juce::Justification::centredLeft);
                     });
    };

    // 2147483647 is the largest 32-bit int and stands for the missing value. The check after this
    // one rules out that the two pictures match just because both are empty.
    EXPECT_TRUE (sameImage (text ("2147483647"), text ("-")));
    EXPECT_FALSE (isBlank (text ("-")));

    const auto underline = draw (100, 30,
                                 [] (juce::Graphics& g) {
                                     L::drawComboBoxUnderline (g, juce::Colours::white, { 0, 0, 100, 30 });
                                 });
    // The line hugs the lower edge, and row 10 confirms that the area above it is not filled.
    EXPECT_GT (underline.getPixelAt (50, 29).getAlpha(), 100);
    EXPECT_EQ (underline.getPixelAt (50, 10).getAlpha(), 0);
}

TEST (TouchDrawing, FaderCapsFollowTheValue)
{
    juce::Image cap (juce::Image::ARGB, 20, 10, true);
    cap.clear (cap.getBounds(), juce::Colours::yellow);

    const auto top = draw (40, 200, [&] (juce::Graphics& g) { L::drawFaderCap (g, 40, 200, 1.0f, cap); });
    // At 1.0 the 10-pixel cap touches the top, so row 3 is inside it. Being 20 wide and centred,
    // it covers the columns from 10 to 29.
    EXPECT_EQ (top.getPixelAt (20, 3), juce::Colours::yellow);

    const auto track = draw (40, 200,
                             [&] (juce::Graphics& g) { L::drawFaderCapWithValueTrack (g, 40, 200, 6, 0.5f, cap); });
    // Rows 150 and 40 are well clear of the cap, which sits around the middle at 0.5, so they show
    // the track itself.
    EXPECT_EQ (track.getPixelAt (20, 150), juce::Colour (0xffcc113c)); // the lower half is the value
    EXPECT_EQ (track.getPixelAt (20, 40), juce::Colours::black);
}

TEST (TouchColours, DerivedValues)
{
    using namespace TouchColours;
    // These values come out of calculations, so the exact bytes are pinned: a change in mixing or
    // rounding that shifts a channel by one fails here.
    EXPECT_EQ (KeyboardColours::spaceBarDown, juce::Colour (128, 132, 136));
    EXPECT_EQ (TextFieldColours::clearButtonDown, juce::Colour (139, 139, 140));
    EXPECT_EQ (FocusRingColours::fill.getAlpha(), 25);
    EXPECT_EQ (EnvelopeColours::handleFill.getAlpha(), 127);
    EXPECT_EQ (KnobColours::faceTicks.getAlpha(), 179);
}

TEST (HostedPluginCheck, OnlyTheHostProgramAsAnInstrument)
{
    const auto identity = [] (const char* name, const char* format, int code, bool instrument)
    {
        juce::PluginDescription d;
        d.name = name;
        d.pluginFormatName = format;
        d.uniqueId = code;
        d.isInstrument = instrument;
        return d;
    };

    // The first character goes into the top byte. 'Z' is 0x5a, so the result, 0x5a565421, stays
    // positive in a 32-bit int.
    constexpr int zvt = ('Z' << 24) | ('V' << 16) | ('T' << 8) | '!';
    EXPECT_TRUE (isZvtPlugin (identity ("ZVT", "VST", zvt, true)));
    // The AudioUnit form has a different id, so the expected id depends on the format.
    EXPECT_TRUE (isZvtPlugin (identity ("ZVT", "AudioUnit", 0x76575c3d, true)));
    // The refused cases change one property of the accepted VST entry at a time: instrument flag,
    // format, then the case of the name. The last changes name and format together.
    EXPECT_FALSE (isZvtPlugin (identity ("ZVT", "VST", zvt, false)));
    EXPECT_FALSE (isZvtPlugin (identity ("ZVT", "VST3", zvt, true)));
    EXPECT_FALSE (isZvtPlugin (identity ("zvt", "VST", zvt, true)));
    EXPECT_FALSE (isZvtPlugin (identity ("Vantor", "QRX", zvt, true)));
}

namespace
{
// Makes createEditorComponent callable from the tests and inherits the constructors, so an editor
// can be examined without showing a label on screen.
struct ExposedEditLabel : EditLabel
{
    using EditLabel::createEditorComponent;
    using EditLabel::EditLabel;
};
} // namespace

TEST (EditLabel, RestrictsTypingOnlyWithAMaximumLength)
{
    ExposedEditLabel restricted ("l", "", 4, "0123456789");
    std::unique_ptr<juce::TextEditor> editor (restricted.createEditorComponent());
    editor->insertTextAtCaret ("12a345");
    // The "a" is filtered out before the limit of 4 applies: "12a345" becomes "12345" and then
    // "1234". Cutting first would leave "123".
    EXPECT_EQ (editor->getText(), "1234");
    EXPECT_TRUE (restricted.isEditableOnSingleClick());
    EXPECT_FALSE (restricted.isEditableOnDoubleClick());

    // A maximum of 0 means no limit, and it switches off the list of allowed characters as well,
    // so letters and a length of 8 both pass.
    ExposedEditLabel free ("l", "", 0, "0123456789");
    std::unique_ptr<juce::TextEditor> unrestricted (free.createEditorComponent());
    unrestricted->insertTextAtCaret ("abc12345");
    EXPECT_EQ (unrestricted->getText(), "abc12345");
}
