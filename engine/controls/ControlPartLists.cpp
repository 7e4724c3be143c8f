/*
 * Turns the state of the engine's parts into the ordered part lists that control rows act on. The
 * survey's constructor reads the kind and mute of the parts once and fills two lists from that
 * copy; later lookups use the copy, and only insert effect ids are still asked of the engine. The
 * survey keeps a reference, so the engine has to outlive it.
 */
#include "engine/controls/ControlPartLists.h"

#include "engine/controls/ControlEngine.h"
#include "engine/controls/ControlMath.h"
#include "engine/controls/ControlSelectionTable.h"

#include <algorithm>

void ControlPartList::add (int part) noexcept
{
    if (part < 0 || part > maxPart || count >= capacity)
        return;
    parts[static_cast<std::size_t> (count++)] = part;
}

ControlPartList ControlPartList::first (int n) const noexcept
{
    ControlPartList list = *this;
    list.count = std::clamp (n, 0, count);
    return list;
}

int ControlPartList::fromEnd (int n) const noexcept
{
    return n >= 1 && n <= count ? parts[static_cast<std::size_t> (count - n)] : -1;
}

ControlPartList ControlPartList::withoutFromEnd (int n1, int n2) const noexcept
{
    ControlPartList list;
    for (int i = 0; i < count; ++i)
    {
        // Position counted from the end, 1 being the last entry. With five entries and the pair
        // (4, 2), indexes 1 and 3 drop out and 0, 2 and 4 stay in order.
        const int n = count - i;
        if (n != n1 && n != n2)
            list.add (parts[static_cast<std::size_t> (i)]);
    }
    return list;
}

ControlPartSurvey::ControlPartSurvey (const ControlEngine& e) : engine (e)
{
    inUse = std::clamp (engine.partsInUse(), 0, ControlPartList::maxPart);

    // Covers all 64 parts, so kind() and muted() also answer for parts past inUse, while the lists
    // and the first/last searches stop there. A stored kind of 0.15 gives int(0.15 x 15.9) = 2.
    for (int part = 1; part <= ControlPartList::maxPart; ++part)
    {
        kinds[static_cast<std::size_t> (part)] = control_math::scaledIndex (engine.readParameter (part, 1), 15.9f, 16);
        mutes[static_cast<std::size_t> (part)] = control_math::unitValue (engine.readParameter (part, 0)) > 0.5f;
    }

    for (int part = 1; part <= inUse; ++part)
    {
        // This list is cut while it fills. kind2Parts is kept whole, because positions counted
        // from its end would shift if later parts were dropped.
        if (sounding (part) && soundingParts.count < maxListed)
            soundingParts.add (part);
        if (kind (part) == 2 && ! muted (part))
            kind2Parts.add (part);
    }
}

int ControlPartSurvey::kind (int part) const noexcept
{
    return part >= 1 && part <= ControlPartList::maxPart ? kinds[static_cast<std::size_t> (part)] : -1;
}

bool ControlPartSurvey::muted (int part) const noexcept
{
    return part >= 1 && part <= ControlPartList::maxPart ? mutes[static_cast<std::size_t> (part)] : true;
}

bool ControlPartSurvey::matches (int part, int wantedKind, int effectId) const noexcept
{
    if (kind (part) != wantedKind || muted (part))
        return false;
    // The effect id matters for kind 0 alone; for another kind any value can be passed.
    return wantedKind != 0 || engine.partEffectId (part) == effectId;
}

int ControlPartSurvey::firstPart (int wantedKind, int effectId) const noexcept
{
    for (int part = 1; part <= inUse; ++part)
        if (matches (part, wantedKind, effectId))
            return part;
    return -1;
}

int ControlPartSurvey::lastPart (int wantedKind, int effectId) const noexcept
{
    for (int part = inUse; part >= 1; --part)
        if (matches (part, wantedKind, effectId))
            return part;
    return -1;
}

ControlPartList resolveControlTargets (int code, int variant, const ControlPartSurvey& survey) noexcept
{
    ControlPartList list;
    if (code <= 0)
        return list;
    if (code >= 1000)
    {
        list.add (code - 999); // refuses anything past part 64
        return list;
    }
    if (code == 500)
        return survey.soundingList();
    if (code == 501)
        return survey.kind2List();

    for (int part : controlSelection (variant, code))
        list.add (part);
    return list;
}
