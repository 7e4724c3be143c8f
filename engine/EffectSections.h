#pragma once

// The instrument's effect sections as its model patches hold them: each is one insert effect in an effect part.
// What the plug-in around the engine needs of them is asked here, so that it never reaches into the effects:
// which of a patch's parts is a section's, and the named steps of the section rows that pick one of a list.
// The laws behind the answers keep their one home beside their effects, where the sound reads them too.

// The effect sections, in the order the instrument keeps their parts.
enum class EffectSection
{
    springReverb,
    delay, // the NuDelay, not the plain Delay effect
    eq,
    tinctor, // the Timbre effect
    chorus,
};
inline constexpr int effectSectionCount = 5;

// How a section's part is found among a patch's effect parts (muted ones included): the first, or the last, that
// holds the section's effect.
struct EffectPartSearch
{
    int effectId;
    bool fromTheEnd;
};
EffectPartSearch effectPartSearch (EffectSection section) noexcept;

// The section rows whose value picks one of a list of named steps.
enum class SteppedEffectRow
{
    delayDivision, // the Delay's synced time: a tempo division (the effect itself counts its finer free time)
    tinctorProfile, // the Tinctor's playback-device profile
};

// Any thread; never blocks or allocates.
int stepCount (SteppedEffectRow row) noexcept;
// The name of the step `value` picks, by the law the effect sounds it with; a value outside 0..1 (NaN included)
// is taken as the nearer end, as unitValue does.
const char* stepText (SteppedEffectRow row, float value) noexcept;
