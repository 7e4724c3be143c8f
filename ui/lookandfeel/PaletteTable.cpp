// The palette's colour table.
#include "ui/lookandfeel/Palette.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace
{
// One entry: a constant, a themed grey of a brightness, or one of the derived colours.
struct Entry
{
    // Tells which of the other two fields counts: argb for constant and derived, brightness for
    // grey. The unused one is zero.
    enum Kind : std::uint8_t
    {
        constant,
        grey,
        derived
    };

    Kind kind;
    std::uint32_t argb; // the constant, or the number of the derived rule
    float brightness;
};

// Such an entry ignores the theme. Its alpha byte is kept, so id 41 (0x80b0e0e6) is half
// transparent.
constexpr Entry c (std::uint32_t argb)
{
    return { Entry::constant, argb, 0.0f };
}
// Only the brightness is stored; the colour is computed at each lookup and so follows the theme of
// that moment.
constexpr Entry g (float brightness)
{
    return { Entry::grey, 0, brightness };
}
// The rule number is the entry's own id and needs a case in derivedColour; without one the colour
// is transparent black.
constexpr Entry d (std::uint32_t rule)
{
    return { Entry::derived, rule, 0.0f };
}

// An entry's position is its colour id, so inserting or removing one shifts the ids after it for
// callers that pass plain numbers. New entries belong at the end, with the array size raised to
// match. If the list is shorter than the size, the remaining entries become constants of value 0,
// which is transparent black.
constexpr std::array<Entry, 181> table { {
    // 0 - 9
    c (0xff151819),
    g (0.95f),
    c (0xff3c4044),
    c (0xffffffff),
    g (0.95f),
    g (0.5f),
    g (0.3f),
    g (0.6f),
    c (0xff2e3034),
    g (0.12f),
    // 10 - 19
    c (0xffeeeeee),
    g (0.35f),
    g (0.98f),
    g (0.6f),
    g (0.5f),
    g (0.2f),
    c (0xff525257),
    g (0.9f),
    g (0.5f),
    g (0.95f),
    // 20 - 29
    c (0xfff0f0f0),
    c (0xffff9600),
    d (22),
    d (23),
    c (0xffffffff),
    c (0xff6a6e6a),
    c (0xff00323b),
    c (0xff1e5461),
    c (0xff0a404d),
    c (0xff81d4f7),
    // 30 - 39
    c (0xff37b34a),
    c (0xffcc1f3d),
    c (0xff000000),
    c (0xffeae9d7),
    c (0xff1e5461),
    d (35),
    c (0xffe8e8e3),
    c (0xff000000),
    c (0xff333333),
    c (0xff555555),
    // 40 - 49
    c (0xffb0e0e6),
    c (0x80b0e0e6),
    g (0.75f),
    g (0.25f),
    c (0xff202830),
    g (0.95f),
    c (0xff3b3d41),
    c (0xffc2c2c2),
    d (48),
    c (0xff1e2023),
    // 50 - 59
    c (0xff436d7e),
    c (0xff7e4343),
    c (0xff436d7e),
    c (0xff437e4e),
    c (0xff303e48),
    d (55),
    g (0.25f),
    g (0.26f),
    c (0xffa7d6ff),
    c (0xff222327),
    // 60 - 69
    c (0xff222327),
    c (0xff222327),
    c (0xff3c3d41),
    c (0xffbabcbe),
    c (0xffffffff),
    c (0xffffffff),
    c (0xff5a5b5f),
    c (0xffc8c8c8),
    c (0xff3b3c40),
    c (0xff000000),
    // 70 - 79
    c (0xff1e2023),
    c (0xff212327),
    c (0xff2d2f33),
    c (0xff96999b),
    c (0xff2b2a2c),
    c (0xff2d2f33),
    c (0xffbabcbe),
    c (0xff212327),
    c (0xffc7ced1),
    c (0xff3b3c40),
    // 80 - 89
    c (0xff0d1f26),
    c (0xff2cb1cb),
    c (0xff63c089),
    c (0xff9ac84b),
    c (0xffc93d3e),
    c (0xffd3cab9),
    c (0xff5c6163),
    c (0xff838689),
    c (0xffffffff),
    c (0xff5c6163),
    // 90 - 99
    c (0xffd8d8d8),
    c (0xffd3cab9),
    c (0xffffffff),
    c (0xff414347),
    c (0xff6f7174),
    c (0xff495157),
    c (0xff838689),
    c (0xffbfbfc0),
    c (0xff1e2023),
    c (0xff2e3034),
    // 100 - 109
    c (0xff79c8e9),
    c (0xff1b677f),
    c (0xff092e3c),
    c (0xff871424),
    c (0xff1e2023),
    c (0xff3b3c40),
    c (0xff999999),
    c (0xff5a5e60),
    c (0xff3b3c40),
    c (0xffcc1f3d),
    // 110 - 119
    c (0xff821725),
    c (0xff0d77b7),
    c (0xff3a3c3d),
    c (0xfff0e4e6),
    c (0xffd3cab9),
    c (0xff34b476),
    c (0xffffa500),
    c (0xff1a1c1f),
    c (0xff2c2e2e),
    c (0xff000000),
    // 120 - 129
    c (0xa6015561),
    c (0xff81d4f7),
    c (0xff81d4f7),
    c (0x7f46484c),
    c (0xffa7a9ac),
    c (0xffa7a9ac),
    c (0xa60a3b44),
    c (0xff2b6572),
    c (0xff000000),
    c (0x7f2d2f33),
    // 130 - 139
    c (0xff515151),
    c (0xff000000),
    c (0xa63e4045),
    c (0xffd31245),
    c (0xffd31245),
    c (0xff000000),
    c (0xffffffff),
    c (0xffb1b3b6),
    c (0xffc7ced1),
    c (0xff656564),
    // 140 - 149
    c (0xff10a4a0),
    c (0xff36a2c5),
    c (0x597cd1f4),
    c (0x59656564),
    c (0xff24aae1),
    c (0xff959594),
    c (0xffc7ced1),
    c (0xff3b3c40),
    c (0xff495157),
    c (0xff4f5051),
    // 150 - 159
    c (0xff1a1c1f),
    c (0xff212327),
    c (0xff2a2d31),
    c (0xff323437),
    c (0xff1a1c1f),
    c (0xffc7ced1),
    d (156),
    c (0xff1a1c1f),
    c (0xff1f2124),
    c (0xffc86b20),
    // 160 - 169
    c (0xff2e3034),
    c (0xff3b3d41),
    c (0xff4a5158),
    c (0xffc7ced1),
    c (0xff838689),
    c (0xff1e2023),
    c (0xff000000),
    c (0xff212327),
    c (0xfff7e260),
    c (0xff47b473),
    // 170 - 179
    c (0xffce1f3e),
    c (0xff351211),
    c (0xff212327),
    c (0xff222327),
    c (0xff3c3d41),
    c (0xffeeeeee),
    c (0xff959699),
    c (0xffffffff),
    c (0xffffffff),
    c (0xff2f2f32),
    // 180
    c (0xffffffff),
} };

// The theme, written by look-and-feel construction on the message thread.
std::atomic<float> themeHue { 0.0f };
// Zero until initialiseTheme runs, so greys looked up before that have no tint.
std::atomic<float> themeSaturation { 0.0f };

juce::Colour derivedColour (std::uint32_t rule)
{
    switch (rule)
    {
        // 0xffff9600 at alpha 0.15 and 0.05, the alpha byte taken as alpha x 255.996 truncated.
        case 22: return juce::Colour (0x26ff9600);
        // 0.05 x 255.996 is 12.8 and truncates to 12 (0x0c), where rounding would give 13. In the
        // same way 0.15 gives 38.4 and so 38 (0x26).
        case 23: return juce::Colour (0x0cff9600);
        // darker divides each channel by 1 + the amount: 211 / 1.3 gives 162.
        case 35: return juce::Colours::lightgrey.darker (0.3f);
        case 48: return juce::Colours::orange.darker (0.2f);
        // The base repeats the constant of id 54, so a change there has to be made here too.
        // brighter divides each channel's distance from 255 by 1.16.
        case 55: return juce::Colour (0xff303e48).brighter (0.16f);
        // Looks up id 155 instead of repeating its value, so the two change together. Id 155 must
        // not become derived from 156, or the lookups would call each other without end.
        case 156: return Palette::getColour (155).darker (0.9f);
        default: return {};
    }
}
} // namespace

juce::Colour Palette::getColour (ColourId id)
{
    // Tested before the cast to size_t, which would turn a negative id into a huge index.
    if (id < 0 || id >= (int) table.size())
        return {};

    const auto& entry = table[(size_t) id];

    switch (entry.kind)
    {
        case Entry::constant: return juce::Colour (entry.argb);
        case Entry::grey: return themedGrey (entry.brightness, 1.0f);
        case Entry::derived: return derivedColour (entry.argb);
    }

    // Each kind returns inside the switch; this covers a value outside the enum.
    return {};
}

juce::Colour Palette::themedGrey (float brightness, float alpha)
{
    const auto hue = themeHue.load (std::memory_order_relaxed);
    // Darker greys take more tint: with the factor 0.15, brightness 0.25 gets saturation 0.1125,
    // and pure white gets none.
    const auto saturation = (1.0f - brightness) * themeSaturation.load (std::memory_order_relaxed);
    return juce::Colour::fromHSV (hue, saturation, brightness, alpha);
}

void Palette::initialiseTheme()
{
    // The stored values are fixed, so calling this again for another look-and-feel leaves the
    // colours as they are. The two stores are separate, so a reader on another thread could see
    // one without the other.
    themeHue.store (0.57f, std::memory_order_relaxed);
    themeSaturation.store (0.15f, std::memory_order_relaxed);
}
