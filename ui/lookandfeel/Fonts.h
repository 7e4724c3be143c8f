#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <memory>

// The two font families compiled into the library: Roboto (the mouse-driven widgets and their
// look-and-feels) and Titillium Web (the touch widgets). No text is drawn with a font of the machine.
namespace Fonts
{
// Style index of the embedded families, 0 to 10.
using Style = int;

enum StyleIndex : int
{
    Black = 0,
    Bold = 1,
    BoldItalic = 2,
    Italic = 3,
    Light = 4,
    LightItalic = 5,
    Regular = 6,
    SemiBold = 7,
    SemiBoldItalic = 8,
    Thin = 9,
    ThinItalic = 10
};

inline constexpr int numStyles = 11;

// The height-to-point factor of Titillium Web: a touch font of point size s has height s / this.
inline constexpr float titilliumHeightToPoints = 0.65746087f;

// "Black" 0, "Bold" 1, "BoldItalic" 2, "Italic" 3, "Light" 4, "LightItalic" 5, "Regular" or "Medium" 6,
// "SemiBold" 7, "SemiBoldItalic" 8, "Thin" 9, "ThinItalic" 10 (exact comparison); any other text 6.
Style styleFromName (const juce::String& name);

// The family's font of that style (outside 0..10: Regular) at `height` pixels.
juce::Font getRoboto (Style style, float height);
juce::Font getTitilliumWeb (Style style, float height);

// Roboto for JUCE style flags: bold 1 -> Bold, italic 2 -> Italic, 3 -> BoldItalic, anything else (the
// underline flag included) -> Regular; at `height` - 0.5.
juce::Font getRobotoForStyleFlags (int juceStyleFlags, float height);

// The height of a font of point size `points`, from the family's own metrics (units per em over the
// ascent and descent its text boxes are laid out with).
float robotoHeightForPoints (float points);
float titilliumHeightForPoints (float points);

// The height-to-point factor of Roboto, from the embedded font's metrics.
float robotoHeightToPoints();

// The bytes of an embedded font file; empty for a style outside 0..10.
struct FontFile
{
    const void* data = nullptr;
    size_t size = 0;
};

FontFile robotoFile (Style style);
FontFile titilliumWebFile (Style style);

// One family's lazily created fonts, one per style, over the family's (data, length) pairs. Destroying the
// cache releases its fonts and their typefaces.
class Cache
{
public:
    explicit Cache (std::array<FontFile, numStyles> files);

    juce::Font get (Style style, float height);

private:
    std::array<FontFile, numStyles> files;
    std::array<std::unique_ptr<juce::Font>, numStyles> fonts;
};
} // namespace Fonts
