#pragma once

#include "content/generator/ContentLayout.h"
#include "content/generator/PatchImage.h"

#include <array>

// The instrument's two model patches. Both hold the six sections as sample parts 1-6 (Viola, Violin,
// Trumpet, Horn, Contra Bass, Cello) and the five effect sections as effect parts 7-11 in the order
// their effects run (Chorus, Tinctor, EQ, Delay, Spring Reverb); they differ only in the zone lists
// their sections play.

struct EffectSection
{
    const char* name;
    int effectId;
    std::array<float, 12> parameters; // the effect's parameters 0-11 (part parameters 25-36)
};

constexpr int effectSectionCount = 5;
const std::array<EffectSection, effectSectionCount>& effectSections();

PatchImage makeModelPatch (Model model);
