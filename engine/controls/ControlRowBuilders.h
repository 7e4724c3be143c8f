#pragma once

#include "engine/GlobalParameterId.h"
#include "engine/PartDispatchId.h"
#include "engine/PartParameterId.h"
#include "engine/controls/ControlRowDefinition.h"
#include "engine/controls/EffectRelativeId.h"

// Compact constructors for the constexpr row tables.
namespace control_rows
{
constexpr float volumeMaximum = 0.7062688f; // a layer's volume at 0 dB

using G = GlobalParameterId;
using P = PartParameterId;
using D = PartDispatchId;

// The parameter a row drives: a global id, a part's common id, a kind's dispatch id (passed unfolded: the
// part folds it onto the kind-specific id it names), a modulation slot field, an insert effect's parameter or
// an effect-relative id.
struct RowParameter
{
    int id;
    constexpr RowParameter (int n) : id (n) {}
    constexpr RowParameter (G n) : id (toInt (n)) {}
    constexpr RowParameter (P n) : id (toInt (n)) {}
    constexpr RowParameter (D n) : id (toInt (n)) {}
    constexpr RowParameter (EffectRelativeId n) : id (toInt (n)) {}
};
constexpr RowParameter modSlot (int slot, PartModField field)
{
    return partModSlotId (slot, field);
}
// Parameter 0-11 of the insert effect an Effect part holds.
constexpr RowParameter effectParameter (int index)
{
    return storedIdOf (D::effectParameterFirst) + index;
}

constexpr ControlSource none()
{
    return { ControlTargets::none };
}
constexpr ControlSource global()
{
    return { ControlTargets::global };
}
constexpr ControlSource globalTwice()
{
    return { ControlTargets::globalTwice };
}
constexpr ControlSource part (int n)
{
    return { ControlTargets::part, static_cast<std::int16_t> (n) };
}
constexpr ControlSource glideParts()
{
    return { ControlTargets::glideParts };
}
constexpr ControlSource sounding()
{
    return { ControlTargets::sounding };
}
constexpr ControlSource soundingFirst (int n, int nUnderType13)
{
    return { ControlTargets::soundingFirst, static_cast<std::int16_t> (n), static_cast<std::int16_t> (nUnderType13) };
}
constexpr ControlSource soundingTrimmed()
{
    return { ControlTargets::soundingTrimmed };
}
constexpr ControlSource kind2()
{
    return { ControlTargets::kind2 };
}
constexpr ControlSource kind2Trimmed()
{
    return { ControlTargets::kind2Trimmed };
}
constexpr ControlSource kind2FromEnd (int n)
{
    return { ControlTargets::kind2FromEnd, static_cast<std::int16_t> (n) };
}
constexpr ControlSource firstKind2()
{
    return { ControlTargets::firstKind2 };
}
constexpr ControlSource lastOfKind (int k)
{
    return { ControlTargets::lastOfKind, static_cast<std::int16_t> (k) };
}
constexpr ControlSource firstWithEffect (int e)
{
    return { ControlTargets::firstWithEffect, static_cast<std::int16_t> (e) };
}
constexpr ControlSource lastWithEffect (int e)
{
    return { ControlTargets::lastWithEffect, static_cast<std::int16_t> (e) };
}
constexpr ControlSource selector (int globalId, int variant)
{
    return { ControlTargets::selector, static_cast<std::int16_t> (globalId), static_cast<std::int16_t> (variant) };
}
constexpr ControlSource special()
{
    return { ControlTargets::special };
}

// A normal row in range mode.
constexpr ControlRowDefinition row (int id, const char* name, ControlSource source, RowParameter parameter,
                                    float minimum, float maximum, int style, RowParameter alternate = -1)
{
    ControlRowDefinition r;
    r.id = static_cast<std::int16_t> (id);
    r.name = name;
    r.source = source;
    r.parameter = static_cast<std::int16_t> (parameter.id);
    r.alternate = static_cast<std::int16_t> (alternate.id);
    r.minimum = minimum;
    r.maximum = maximum;
    r.style = static_cast<std::int8_t> (style);
    return r;
}

// A normal row in range mode 0-1.
constexpr ControlRowDefinition row (int id, const char* name, ControlSource source, RowParameter parameter, int style)
{
    return row (id, name, source, parameter, 0.0f, 1.0f, style);
}

// A label row of an assignable global.
constexpr ControlRowDefinition label (int id, G globalId, int style, float minimum = 0.0f, float maximum = 1.0f)
{
    ControlRowDefinition r = row (id, nullptr, global(), globalId, minimum, maximum, style);
    r.kind = ControlRowKind::label;
    return r;
}

// A label row in relative mode whose gain is the raw value of another global.
constexpr ControlRowDefinition relativeLabel (int id, G globalId, int style, G scaleGlobal)
{
    ControlRowDefinition r = label (id, globalId, style);
    r.scaleFrom = static_cast<std::int16_t> (scaleGlobal);
    return r;
}

constexpr ControlRowDefinition crossfade (int id, const char* name, ControlSource source, RowParameter parameter,
                                          int style)
{
    ControlRowDefinition r = row (id, name, source, parameter, style);
    r.kind = ControlRowKind::crossfade;
    return r;
}

// A row the program type builds with its own code.
constexpr ControlRowDefinition specialRow (int id)
{
    return row (id, nullptr, special(), 0, 0);
}
} // namespace control_rows
