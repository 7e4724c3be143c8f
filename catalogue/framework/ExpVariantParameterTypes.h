#pragma once

#include "catalogue/framework/FloatParameterTypes.h"

// Exponential types that show an end of their range as a word ("Off", "inf", "Linked"), change the mapping at
// one end, or show rates in millihertz.
namespace Halden::T4M
{
// An exponential type whose values that Mark::at selects display Mark::display and show Mark::unit as unit;
// a null text of the mark keeps the exponential type's own.
template <typename Mark>
class ExpWithMarkedValue : public qdParameterTypeExp
{
public:
    using qdParameterTypeExp::qdParameterTypeExp;

    void getDisplayText (char* out, float n) const override
    {
        if constexpr (Mark::display != nullptr)
        {
            if (Mark::at (n))
            {
                formatParameterText (out, "%s", Mark::display);
                return;
            }
        }
        qdParameterTypeExp::getDisplayText (out, n);
    }

    void getUnitText (char* out, float n) const override
    {
        if constexpr (Mark::unit != nullptr)
        {
            if (Mark::at (n))
            {
                formatParameterText (out, "%s", Mark::unit);
                return;
            }
        }
        qdParameterTypeExp::getUnitText (out, n);
    }
};

namespace ModMatrixRow
{
struct InfiniteAtTop
{
    static bool at (float n) { return n >= 0.99f; }
    static constexpr const char* display = "inf";
    static constexpr const char* unit = "";
};
class qdParameterTypeExpInf : public ExpWithMarkedValue<InfiniteAtTop>
{
public:
    using ExpWithMarkedValue::ExpWithMarkedValue;
};
} // namespace ModMatrixRow

namespace Zividir
{
struct OffAtBottom
{
    static bool at (float n) { return n < 0.001f; }
    static constexpr const char* display = "Off";
    static constexpr const char* unit = "";
};
class qdParameterTypeGlide : public ExpWithMarkedValue<OffAtBottom>
{
public:
    using ExpWithMarkedValue::ExpWithMarkedValue;
};
} // namespace Zividir

namespace FilterTapDelay
{
struct LinkedAtTop
{
    static bool at (float n) { return n > 0.99f; }
    static constexpr const char* display = "Linked";
    static constexpr const char* unit = "";
};
class qdParameterTypeFbkDel : public ExpWithMarkedValue<LinkedAtTop>
{
public:
    using ExpWithMarkedValue::ExpWithMarkedValue;
};
} // namespace FilterTapDelay

namespace StereoWidth
{
// The top shows no number and "Off" as its unit.
struct OffAtTop
{
    static bool at (float n) { return n > 0.99f; }
    static constexpr const char* display = "";
    static constexpr const char* unit = "Off";
};
class qdParameterTypeWidthAllpass : public ExpWithMarkedValue<OffAtTop>
{
public:
    using ExpWithMarkedValue::ExpWithMarkedValue;
};
} // namespace StereoWidth

namespace HighpassFilter
{
struct ZeroAtBottom
{
    static bool at (float n) { return n < 0.001f; }
    static constexpr const char* display = "0";
    static constexpr const char* unit = nullptr;
};
class qdParameterTypeHPCutoff : public ExpWithMarkedValue<ZeroAtBottom>
{
public:
    using ExpWithMarkedValue::ExpWithMarkedValue;
};
} // namespace HighpassFilter

namespace HalfSpeed
{
struct OffAtOne
{
    static bool at (float n) { return n == 1.0f; }
    static constexpr const char* display = "Off";
    static constexpr const char* unit = "";
};
struct OffAtZero
{
    static bool at (float n) { return n == 0.0f; }
    static constexpr const char* display = "Off";
    static constexpr const char* unit = "";
};
class qdParameterTypeFilterLP_withOff : public ExpWithMarkedValue<OffAtOne>
{
public:
    using ExpWithMarkedValue::ExpWithMarkedValue;
};
class qdParameterTypeFilterHP_withOff : public ExpWithMarkedValue<OffAtZero>
{
public:
    using ExpWithMarkedValue::ExpWithMarkedValue;
};
} // namespace HalfSpeed

namespace VinylNoise
{
struct InfiniteAtTop
{
    static bool at (float n) { return n > 0.99f; }
    static constexpr const char* display = "Inf";
    static constexpr const char* unit = nullptr;
};
class qdParameterTypeRelease : public ExpWithMarkedValue<InfiniteAtTop>
{
public:
    using ExpWithMarkedValue::ExpWithMarkedValue;
};
} // namespace VinylNoise

namespace TinctorMKII
{
struct OffAtBottom
{
    static bool at (float n) { return n < 0.01f; }
    static constexpr const char* display = "Off";
    static constexpr const char* unit = "";
};
struct OffAtTop
{
    static bool at (float n) { return n > 0.99f; }
    static constexpr const char* display = "Off";
    static constexpr const char* unit = "";
};
class qdParameterTypeHP : public ExpWithMarkedValue<OffAtBottom>
{
public:
    using ExpWithMarkedValue::ExpWithMarkedValue;
};
class qdParameterTypeLP : public ExpWithMarkedValue<OffAtTop>
{
public:
    using ExpWithMarkedValue::ExpWithMarkedValue;
};
} // namespace TinctorMKII

namespace DigitalDistortion
{
// The bottom 1 % is pinned at 50000.
class qdParameterTypeRate : public qdParameterTypeExp
{
public:
    using qdParameterTypeExp::qdParameterTypeExp;
    float toPlain (float n) const override;
};
} // namespace DigitalDistortion

namespace ProDelay
{
// The plain value is in millihertz: shown in mHz below 1 Hz, in Hz with two decimals from there.
class qdParameterTypeLFORate : public qdParameterTypeExp
{
public:
    using qdParameterTypeExp::qdParameterTypeExp;
    void getDisplayText (char* out, float n) const override;
    void getUnitText (char* out, float n) const override;
};
} // namespace ProDelay

class qdParameterTypeSMLFORate : public ProDelay::qdParameterTypeLFORate
{
public:
    using ProDelay::qdParameterTypeLFORate::qdParameterTypeLFORate;
};

namespace AnaloguePoly
{
// The exponential curve read through a signed square around the centre: finer near the centre.
class qdParameterTypeWarpedExp : public qdParameterTypeExp
{
public:
    using qdParameterTypeExp::qdParameterTypeExp;
    float parseText (const char* text, float current) const override;
    float toPlain (float n) const override;
};
} // namespace AnaloguePoly
} // namespace Halden::T4M
