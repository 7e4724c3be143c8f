#pragma once

#include <array>

class ControlEngine;

// An ordered list of part numbers (0 = global, 1-64 = parts) that a control row targets.
struct ControlPartList
{
    static constexpr int capacity = 64;
    static constexpr int maxPart = 64;

    std::array<int, capacity> parts {};
    int count = 0;

    // Adds a part; part numbers outside 0..64 and additions to a full list are refused.
    void add (int part) noexcept;
    // The list cut to its first n entries.
    ControlPartList first (int n) const noexcept;
    // The n-th entry from the end (n = 1 is the last), or -1 when the list is shorter.
    int fromEnd (int n) const noexcept;
    // The list without its n-th entries from the end for every n in the given pair.
    ControlPartList withoutFromEnd (int n1, int n2) const noexcept;

    const int* data() const noexcept { return parts.data(); }
};

// What the builders know of the parts, read once per build in part-number order from part 1 up to the
// engine's number of parts in use.
class ControlPartSurvey
{
public:
    static constexpr int maxListed = 24; // the sounding and kind-2 target lists hold at most this many

    explicit ControlPartSurvey (const ControlEngine& engine);

    int kind (int part) const noexcept;
    bool muted (int part) const noexcept;
    bool sounding (int part) const noexcept { return kind (part) > 0 && ! muted (part); }

    // The sounding parts, at most 24.
    const ControlPartList& soundingList() const noexcept { return soundingParts; }
    // Every unmuted part of kind 2, in order (not cut).
    const ControlPartList& kind2All() const noexcept { return kind2Parts; }
    // The unmuted parts of kind 2, at most 24.
    ControlPartList kind2List() const noexcept { return kind2Parts.first (maxListed); }

    // The first or last unmuted part of the given kind, -1 when none; for kind 0 the part must also hold
    // the insert effect effectId.
    int firstPart (int kind, int effectId) const noexcept;
    int lastPart (int kind, int effectId) const noexcept;

    int partsInUse() const noexcept { return inUse; }

private:
    bool matches (int part, int wantedKind, int effectId) const noexcept;

    const ControlEngine& engine;
    int inUse = 0;
    std::array<int, ControlPartList::maxPart + 1> kinds {};
    std::array<bool, ControlPartList::maxPart + 1> mutes {};
    ControlPartList soundingParts;
    ControlPartList kind2Parts;
};

// The part list of a selector code (the program-type-7 builder's part choice): code 0 or below selects
// nothing; 1000 and above the single part code - 999; 500 the sounding parts; 501 the unmuted kind-2
// parts; 1 to 15 the entry (variant, code) of the selection table. Anything else selects nothing.
ControlPartList resolveControlTargets (int code, int variant, const ControlPartSurvey& survey) noexcept;
