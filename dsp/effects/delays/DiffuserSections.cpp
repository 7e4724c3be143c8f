#include "dsp/effects/delays/DiffuserSections.h"

#include "dsp/common/UnitValue.h"

#include <algorithm>

namespace
{
// Each section's share of the longest length.
constexpr std::array<float, DiffuserSections::count> sectionShares = { 0.3747f, 0.2823f, 0.7309f, 1.0f };
constexpr float sectionGain = 0.5f;
constexpr float lengthPerTap = 0.4f;
constexpr float fadeSeconds = 0.01f;
} // namespace

DiffuserSections::Lengths DiffuserSections::lengthsFor (float diffusion, int shorterTap) noexcept
{
    const float q = unitValue (diffusion);
    const float d = lengthPerTap * q * q * static_cast<float> (std::max (shorterTap, 0));
    Lengths lengths {};
    for (int k = 0; k < count; ++k)
        lengths[(std::size_t) k] = 1 + static_cast<int> (sectionShares[(std::size_t) k] * d);
    return lengths;
}

int DiffuserSections::totalOf (const Lengths& lengths) noexcept
{
    int total = 0;
    for (int length : lengths)
        total += length;
    return total;
}

void DiffuserSections::prepare (int longestTap, float sampleRate)
{
    const Lengths longest = lengthsFor (1.0f, longestTap);
    for (int k = 0; k <= count; ++k)
    {
        // Signal k is read by section k + 1 (its input) and by section k (its output).
        int reach = 1;
        if (k < count)
            reach = std::max (reach, longest[(std::size_t) k]);
        if (k > 0)
            reach = std::max (reach, longest[(std::size_t) k - 1]);
        signals[(std::size_t) k].ring.assign ((std::size_t) reach + 1, 0.0f);
        signals[(std::size_t) k].write = 0;
    }
    for (auto& read : reads)
    {
        read.setRate (sampleRate, fadeSeconds);
        read.follow (1, true);
    }
}

void DiffuserSections::follow (const Lengths& target, bool settleNow) noexcept
{
    for (int k = 0; k < count; ++k)
    {
        // Within what both signals of the section keep.
        const int reach = (int) std::min (signals[(std::size_t) k].ring.size(), signals[(std::size_t) k + 1].ring.size())
                          - 1;
        reads[(std::size_t) k].follow (std::clamp (target[(std::size_t) k], 1, std::max (reach, 1)), settleNow);
    }
}

float DiffuserSections::process (float x) noexcept
{
    signals[0].push (x);
    for (int k = 0; k < count; ++k)
    {
        auto& read = reads[(std::size_t) k];
        const Signal& in = signals[(std::size_t) k];
        Signal& out = signals[(std::size_t) k + 1];
        // The input holds this sample already, the output not yet.
        float heldIn = in.at (read.delay);
        float heldOut = out.at (read.delay - 1);
        if (read.isFading())
        {
            const float share = read.nextPreviousShare();
            heldIn += (in.at (read.previous) - heldIn) * share;
            heldOut += (out.at (read.previous - 1) - heldOut) * share;
        }
        x = heldIn - sectionGain * x + sectionGain * heldOut;
        out.push (x);
    }
    return x;
}

float DiffuserSections::Signal::at (int delay) const noexcept
{
    const int n = (int) ring.size();
    const int i = write + delay;
    return ring[(std::size_t) (i >= n ? i - n : i)];
}

void DiffuserSections::Signal::push (float x) noexcept
{
    if (--write < 0)
        write = (int) ring.size() - 1;
    ring[(std::size_t) write] = x;
}
