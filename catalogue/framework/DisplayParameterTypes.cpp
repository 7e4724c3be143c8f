/*
 * Describes normalised parameter values in words, shares and times for display. The methods pick a
 * wording by range or by rounded step and write it into the caller's buffer through
 * formatParameterText. Several treat 0.5 as the centre and scale the distance from it by 200, so
 * that each side runs from 0 to 100 percent. The macro display works differently: it ignores the
 * value it is asked for and shows its own, through another node's parameter type where it can.
 */
#include "catalogue/framework/DisplayParameterTypes.h"

#include "catalogue/framework/DspNode.h"
#include "catalogue/framework/ParameterTypeSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace Halden::T4M
{
using specialisedTypeSupport::truncatedInt;

namespace
{
// Handing a null pointer to %s is undefined, so optional names and format texts pass through here
// first.
const char* orEmpty (const char* text)
{
    return text != nullptr ? text : "";
}

// The distance from the centre as a percentage, in aboveFormat or belowFormat by side; centreText at it.
void showSidedPercent (char* out, float n, const char* aboveFormat, const char* belowFormat, const char* centreText)
{
    const double a = std::fabs ((double) n - 0.5) * 200.0;

    if (n > 0.5f)
        formatParameterText (out, aboveFormat, a);
    else if (n < 0.5f)
        formatParameterText (out, belowFormat, a);
    else
        formatParameterText (out, "%s", centreText);
}
} // namespace

//==============================================================================
qdParameterTypeStyleMix::qdParameterTypeStyleMix (const char* firstName, const char* secondName)
    : qdParameterTypeFloat ("%.2f", nullptr, 0.0f, 100.0f), nameA (firstName), nameB (secondName)
{
}

// One style stays at 100% while the other fades: 0.25 shows the second at 50%, 0.75 shows the
// first at 50%, and at the centre both read 100%.
void qdParameterTypeStyleMix::getDisplayText (char* out, float n) const
{
    if (n < 0.5f)
        formatParameterText (out, "%s:100%% %s:%.0f%%", orEmpty (nameA), orEmpty (nameB), (double) n * 200.0);
    else
        formatParameterText (out, "%s:%.0f%% %s:100%%", orEmpty (nameA), 100.0 - ((double) n - 0.5) * 200.0,
                             orEmpty (nameB));
}

//==============================================================================
qdParameterTypeThermionLFOFade::qdParameterTypeThermionLFOFade() : qdParameterTypeFloat ("%.2f", nullptr, 0.0f, 1.0f) {}

// Fade-in time is linear, 0.75 giving 10 s and 1 giving 20 s. Fade-out time follows a square law
// that grows towards the centre, 0.25 giving 5 s and 0.49 about 19.2 s. The band from 0.495 to
// 0.505 counts as no fade.
void qdParameterTypeThermionLFOFade::getDisplayText (char* out, float n) const
{
    if (n > 0.505f)
        formatParameterText (out, "%.2fs fadein", ((double) n - 0.5) * 2.0 * 20.0);
    else if (n < 0.495f)
        formatParameterText (out, "%.2fs fadeout", 80.0 * (double) n * (double) n);
    else
        formatParameterText (out, "%s", "No Fade");
}

//==============================================================================
void qdParameterTypeModSourceMix::getDisplayText (char* out, float n) const
{
    // Only the second share is rounded and the first is what remains, so the two add up to 100:
    // 0.3 becomes 30.5, then 30, and shows 70:30.
    const int a = truncatedInt ((double) n * 100.0 + 0.5);
    formatParameterText (out, "%d:%d", 100 - a, a);
}

void qdParameterTypeModSourceMix::getUnitText (char* out, float) const
{
    out[0] = 0;
}

//==============================================================================
qdParameterTypeMacroKnobDisplay::qdParameterTypeMacroKnobDisplay (const char* formatText, const char* unitText,
                                                                  float minimum, float maximum, qdDSP* target,
                                                                  uint32_t targetTag, float shownValue)
    : qdParameterTypeFloat (formatText, unitText, minimum, maximum), node (target), tag (targetTag), value (shownValue)
{
}

void qdParameterTypeMacroKnobDisplay::getDisplayText (char* out, float) const
{
    // The mute and solo tags are excluded by name because both are below INT32_MAX and would
    // otherwise pass as indices. The bound keeps the cast to int from turning a large tag
    // negative.
    if (node != nullptr && tag != muteTag && tag != soloTag && tag <= (uint32_t) INT32_MAX)
    {
        const T4ParameterInfo* info = node->getParameterInfo ((int) tag);

        // A row that shows through another macro display could lead back here without end.
        if (info != nullptr && info->type != nullptr
            && dynamic_cast<const qdParameterTypeMacroKnobDisplay*> (info->type) == nullptr)
        {
            info->type->getDisplayTextWithUnit (out, value);
            return;
        }
    }

    // Reached for the two state tags and also when no usable parameter was found; in that case a
    // value of 0.5 or more reads "Solo", as does every tag but muteTag.
    formatParameterText (out, "%s", value < 0.5f ? "On" : tag == muteTag ? "Mute" : "Solo");
}

//==============================================================================
void qdParameterTypeLoHiBal::getDisplayText (char* out, float n) const
{
    formatParameterText (out, "%.0f:%.0f", 100.0 - 100.0 * (double) n, 100.0 * (double) n);
}

//==============================================================================
namespace TalkBox
{
void qdParameterTypeVowel::getDisplayText (char* out, float n) const
{
    static const char* const vowels[] { "OO", "OU", "AU", "AH", "AA", "AE", "EA", "EE", "EH", "ER", "UH", "OH", "OO" };
    constexpr int lastVowel = (int) std::size (vowels) - 1;

    char number[parameterTextCapacity];
    qdParameterTypeFloat::getDisplayText (number, n);

    // The factor 12.9 lets 1.0 land on the last entry, index 12, without running past it; 0.25
    // gives 3.225 and so index 3, "AH". The clamp covers values outside 0..1.
    const int i = std::clamp (truncatedInt (12.9 * (double) n), 0, lastVowel);
    formatParameterText (out, "%s - %s", vowels[i], number);
}
} // namespace TalkBox

//==============================================================================
namespace VintageBassline
{
void qdParameterTypeEQEnv::getDisplayText (char* out, float n) const
{
    showSidedPercent (out, n, "Freq %.0f%%", "Gain %.0f%%", "Off");
}

void qdParameterTypeAttck::getDisplayText (char* out, float n) const
{
    showSidedPercent (out, n, "%.0f%% Hard", "%.0f%% Soft", "Neutral");
}

// Three blends of about a third of the range each, separated by narrow bands that show a pure
// shape's name. 0.18 reads 45%Oct 55%Sw, 0.5 reads 52%Sw 48%Squ and 0.84 reads 49%Sq 51%Sn. The
// tests run upwards, so each range starts where the previous one ended.
void qdParameterTypeWaveform::getDisplayText (char* out, float n) const
{
    const double x = n;

    if (n < 0.01f)
    {
        formatParameterText (out, "%s", "Saw Oct");
    }
    else if (n < 0.32f)
    {
        const double a = (0.33 - x) * 300.0;
        formatParameterText (out, "%.0f%%Oct %.0f%%Sw", a, 100.0 - a);
    }
    else if (n < 0.35f)
    {
        formatParameterText (out, "%s", "Saw");
    }
    else if (n < 0.65f)
    {
        const double a = (x - 0.34) * 300.0;
        formatParameterText (out, "%.0f%%Sw %.0f%%Squ", 100.0 - a, a);
    }
    else if (n < 0.68f)
    {
        formatParameterText (out, "%s", "Square");
    }
    else if (n < 0.99f)
    {
        const double a = (x - 0.67) * 300.0;
        formatParameterText (out, "%.0f%%Sq %.0f%%Sn", 100.0 - a, a);
    }
    else
    {
        formatParameterText (out, "%s", "Sine");
    }
}
} // namespace VintageBassline

//==============================================================================
namespace ElectricPianoModel
{
// The exact centre belongs to the second branch and reads "0% Hard"; 0.75 reads "50% Soft".
void qdParameterAttack::getDisplayText (char* out, float n) const
{
    if (n > 0.5f)
        formatParameterText (out, "%.0f%% Soft", ((double) n - 0.5) * 200.0);
    else
        formatParameterText (out, "%.0f%% Hard", 100.0 - 200.0 * (double) n);
}

// Both percentages fall to 0 at the centre: 0.25 reads "50% El-Sta." and 0.75 "50% El-Mag.".
// Values close to either end show the plain name instead.
void qdParameterPUMix::getDisplayText (char* out, float n) const
{
    if (n < 0.02f)
        formatParameterText (out, "%s", "El-Static");
    else if (n < 0.5f)
        formatParameterText (out, "%.0f%% El-Sta.", 100.0 - 200.0 * (double) n);
    else if (n < 0.99f)
        formatParameterText (out, "%.0f%% El-Mag.", ((double) n - 0.5) * 200.0);
    else
        formatParameterText (out, "%s", "El-Magnetic");
}
} // namespace ElectricPianoModel

//==============================================================================
namespace AnaloguePoly
{
void qdParameterTypeThermionWave::getDisplayText (char* out, float n) const
{
    // Values a little outside 0..1 show the nearest end.
    const int a = std::clamp (truncatedInt (300.0 * (double) n + 0.5), 0, 300);

    switch (a)
    {
        // The inherited format text serves here as the first wave's name, so it is passed as an
        // argument and not interpreted as a format.
        case 0: formatParameterText (out, "%s", orEmpty (format)); return;
        case 100: formatParameterText (out, "%s", "Saw"); return;
        case 200: formatParameterText (out, "%s", "Square"); return;
        // Goes through %s so that its percent sign is not taken for a conversion.
        case 300: formatParameterText (out, "%s", "1% Pulse"); return;
        default: break;
    }

    // Within each hundred the remainder is the share of the next wave: 0.25 gives step 75 and "75%
    // Saw". In the last hundred two steps make one percent of width, so 0.9 gives step 270 and 50
    // - 35 = "15% Pulse".
    if (a < 100)
        formatParameterText (out, "%d%% Saw", a % 100);
    else if (a < 200)
        formatParameterText (out, "%d%% Square", a % 100);
    else
        formatParameterText (out, "%d%% Pulse", 50 - (a % 100) / 2);
}
} // namespace AnaloguePoly
} // namespace Halden::T4M
