#pragma once

#include "ui/widgets/EnumNames.h"

// Enumerations of widget classes that page records name. Each widget class takes its enumeration in as a
// member alias (for example `ExtendedComboBox::Style` is `ExtendedComboBoxStyle`), so records, readers and
// widgets share one type.

// The drawing style of the mouse-driven combo box.
enum class ExtendedComboBoxStyle : int
{
    standard = 0,
    simple = 1,
    outlined = 2
};

// The value laws and polarity of the touch sliders, knobs and their overlays.
namespace TouchSliderTypes
{
enum ScaleTypes : int
{
    SquareLaw = 0,
    SquareLaw24dB = 1,
    SquareLawAttenuating = 2,
    Linear = 3,
    LinearDB = 4
};

enum PolarityTypes : int
{
    Unipolar = 0,
    Bipolar = 1
};
} // namespace TouchSliderTypes

// The stage layouts of the touch envelope editor. Type 2 (attack, hold, decay, sustain, release) has no
// text and cannot be written in a page file.
enum class TouchEnvelopeType : int
{
    AD = 0,
    AHDS = 1,
    AHDSR = 2,
    ADSR = 3,
    ADSFR = 4,
    Pitch = 5,
    DADDSR = 6,
    DADSR = 7,
    DAHDSR = 8
};

enum class TouchEnvelopeStyle : int
{
    WithHeader = 0,
    WithoutHeader = 1
};

// The symbol of an envelope handle.
enum class TouchEnvelopeHandleShape : int
{
    Circle = 0,
    Square = 1
};

// Which stages an envelope type has. Pure functions of the type number; numbers outside 0 to 8 follow
// the same comparisons.
namespace TouchEnvelopeStages
{
constexpr bool hasDelay (int type) noexcept
{
    return type == 6 || type == 7 || type == 8;
}
constexpr bool hasAttackAndDecay (int type) noexcept
{
    return type != 5;
}
constexpr bool hasHold (int type) noexcept
{
    return type == 1 || type == 2 || type == 8;
}
constexpr bool hasDecay1 (int type) noexcept
{
    return type == 6;
}
constexpr bool hasSustain (int type) noexcept
{
    return type != 0 && type != 5;
}
constexpr bool hasFade (int type) noexcept
{
    return type == 4;
}
constexpr bool hasRelease (int type) noexcept
{
    return type == 2 || type == 3 || type == 4 || type == 6 || type == 7 || type == 8;
}
constexpr bool hasDecayFromEnd (int type) noexcept
{
    return type == 0;
}
constexpr bool isPitch (int type) noexcept
{
    return type == 5;
}
constexpr bool hasAttackShape (int type) noexcept
{
    return type == 0 || type == 1 || type == 2 || type == 3 || type == 6 || type == 7 || type == 8;
}
constexpr bool hasDecayShape (int type) noexcept
{
    return type == 0 || type == 1 || type == 2 || type == 3 || type == 6;
}
constexpr bool hasReleaseShape (int type) noexcept
{
    return type == 2 || type == 3 || type == 6 || type == 7 || type == 8;
}
} // namespace TouchEnvelopeStages

template <>
const EnumNameTable& enumNames<ExtendedComboBoxStyle>();
template <>
const EnumNameTable& enumNames<TouchSliderTypes::ScaleTypes>();
template <>
const EnumNameTable& enumNames<TouchSliderTypes::PolarityTypes>();
template <>
const EnumNameTable& enumNames<TouchEnvelopeType>();
template <>
const EnumNameTable& enumNames<TouchEnvelopeStyle>();
template <>
const EnumNameTable& enumNames<TouchEnvelopeHandleShape>();
