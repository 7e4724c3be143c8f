/*
 * Turns short lists of decibel levels into scale marks that a painter can place along a fader or
 * meter. Each public getter passes its levels, listed from loudest to quietest, and its own
 * position formula to one shared builder, which adds the label text. The finished tables are
 * function-local statics, so they are built on the first call and later calls return a reference
 * to the same vector.
 */
#include "ui/lookandfeel/ScaleMarks.h"

#include "ui/lookandfeel/FaderLaw.h"

#include <cmath>

namespace
{
struct ScaleMarkLevel
{
    int decibels;
    bool major;
};

// Only levels above zero need an added plus sign: 6 gives "+6", 0 gives "0", and -6 brings its own
// minus.
juce::String decibelLabel (int decibels)
{
    return decibels > 0 ? "+" + juce::String (decibels) : juce::String (decibels);
}

// Marks keep the order of `levels`, so a list must run from loud to quiet to come out top to
// bottom. `position` takes decibels and returns the distance from the top as a fraction.
template <typename Position>
std::vector<ScaleMark> buildMarks (std::initializer_list<ScaleMarkLevel> levels, bool withMinusInfinity, Position position)
{
    std::vector<ScaleMark> marks;

    for (const auto& level : levels)
        marks.push_back ({ position ((float) level.decibels), decibelLabel (level.decibels), level.major });

    // No finite level reaches the very bottom of a logarithmic scale, so this mark gets its
    // position directly and must come last.
    if (withMinusInfinity)
        marks.push_back ({ 1.0f, minusInfinityLabel(), true });

    return marks;
}
} // namespace

juce::String minusInfinityLabel()
{
    // The three escaped bytes are the UTF-8 form of the infinity sign, hence the explicit
    // fromUTF8.
    return juce::String::fromUTF8 ("-\xe2\x88\x9e");
}

const std::vector<ScaleMark>& volumeFaderScaleMarks()
{
    static const std::vector<ScaleMark> marks = buildMarks ({ { 6, true },
                                                              { 0, true },
                                                              { -6, false },
                                                              { -12, false },
                                                              { -18, false },
                                                              { -24, false },
                                                              { -30, true },
                                                              { -36, false },
                                                              { -48, false },
                                                              { -60, true } },
                                                            false,
                                                            [] (float decibels)
                                                            {
                                                                // The gain is formed in double precision so that +6 dB meets the law's top point exactly.
                                                                const auto gain = (float) std::pow (10.0,
                                                                                                    decibels / 20.0);
                                                                // The law measures from the bottom and a mark from
                                                                // the top, so the result is flipped.
                                                                return 1.0f - faderPositionForGain (gain, 0, 100);
                                                            });

    return marks;
}

const std::vector<ScaleMark>& meterScaleMarks()
{
    // Dividing by 40 instead of 20 takes the square root of the gain: -20 dB gives 1 - 10^-0.5,
    // about 0.684.
    static const std::vector<ScaleMark> marks = buildMarks (
        { { 0, true }, { -3, false }, { -9, true }, { -20, true }, { -30, false } }, true,
        [] (float decibels) { return 1.0f - std::pow (10.0f, decibels / 40.0f); });

    return marks;
}

const std::vector<ScaleMark>& meterScaleMarksWithHeadroom()
{
    // Dividing by 10^0.3, the gain of +6 dB, puts that mark at 0 and moves 0 dB down to about
    // 0.292.
    static const std::vector<ScaleMark> marks = buildMarks (
        { { 6, true }, { 3, false }, { 0, true }, { -3, false }, { -9, true }, { -20, true }, { -30, false } }, true,
        [] (float decibels) { return 1.0f - std::sqrt (std::pow (10.0f, decibels / 20.0f) / std::pow (10.0f, 0.3f)); });

    return marks;
}
