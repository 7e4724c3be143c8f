#include "dsp/effects/delays/DiffuserSections.h"

#include "dsp/common/UnitValue.h"

#include <algorithm>

namespace
{
// Each section's share of the longest length.
constexpr std::array<float, DiffuserSections::count> sectionShares = { 0.3747f, 0.2823f, 0.7309f, 1.0f };
constexpr float sectionGain = 0.5f;
constexpr float lengthPerTap = 0.4f;
// A new chain's input rises over 30 ms (a smooth start: an input that began with a jump would come out of every
// section a length later as a click), and the output moves from the old chain to the new one over 200 ms, while
// the new chain's echoes build up: over a shorter fade the build-up is heard as a swell (at the effect's own
// settings a switch of Sync rose 3.0 dB over the steady sample step with 150 ms, 2.4 dB with 200 ms).
constexpr float riseSeconds = 0.03f;
constexpr float fadeSeconds = 0.2f;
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
    // Signal k (the input, then each section's output) is read by section k + 1 and by section k.
    const auto reachOf = [&] (int k)
    {
        int reach = 1;
        if (k < count)
            reach = std::max (reach, longest[(std::size_t) k]);
        if (k > 0)
            reach = std::max (reach, longest[(std::size_t) k - 1]);
        return reach;
    };
    for (auto& input : inputs)
    {
        input.ring.assign ((std::size_t) reachOf (0) + 1, 0.0f);
        input.write = 0;
    }
    for (auto& chain : chains)
    {
        for (int k = 0; k < count; ++k)
        {
            chain.outputs[(std::size_t) k].ring.assign ((std::size_t) reachOf (k + 1) + 1, 0.0f);
            chain.outputs[(std::size_t) k].write = 0;
        }
        chain.settleAt ({ 1, 1, 1, 1 });
    }
    playing = 0;
    fadeLength = std::max (1, static_cast<int> (fadeSeconds * sampleRate));
    riseLength = std::max (1, static_cast<int> (riseSeconds * sampleRate));
    fadeStep = 1.0f / static_cast<float> (fadeLength);
    fadeRemaining = 0;
}

DiffuserSections::Lengths DiffuserSections::fit (const Lengths& target) const noexcept
{
    Lengths fitted {};
    for (int k = 0; k < count; ++k)
    {
        // Within what both signals of the section keep.
        const auto& in = k == 0 ? inputs[0].ring : chains[0].outputs[(std::size_t) k - 1].ring;
        const int reach = (int) std::min (in.size(), chains[0].outputs[(std::size_t) k].ring.size()) - 1;
        fitted[(std::size_t) k] = std::clamp (target[(std::size_t) k], 1, std::max (reach, 1));
    }
    return fitted;
}

void DiffuserSections::follow (const Lengths& target, bool settleNow) noexcept
{
    const Lengths fitted = fit (target);
    auto& heard = chains[(std::size_t) playing];
    if (settleNow)
    {
        // The playing chain takes the lengths with its memories as they are, as if they had always been these.
        heard.settleAt (fitted);
        fadeRemaining = 0;
        return;
    }
    if (fadeRemaining > 0 || fitted == heard.lengths)
        return;
    playing = 1 - playing;
    chains[(std::size_t) playing].start (fitted, riseLength);
    fadeRemaining = fadeLength;
}

void DiffuserSections::Chain::start (const Lengths& newLengths, int riseFrames) noexcept
{
    lengths = newLengths;
    age = 0;
    risenAge = *std::max_element (lengths.begin(), lengths.end()) + riseFrames;
}

void DiffuserSections::Chain::settleAt (const Lengths& newLengths) noexcept
{
    lengths = newLengths;
    age = risenAge = 0;
}

float DiffuserSections::Chain::process (const Signal& chainInput, float x, int riseFrames) noexcept
{
    if (age >= risenAge)
    {
        for (int k = 0; k < count; ++k)
        {
            const int length = lengths[(std::size_t) k];
            Signal& out = outputs[(std::size_t) k];
            // The input holds this sample already, the output not yet.
            const Signal& in = k == 0 ? chainInput : outputs[(std::size_t) k - 1];
            x = in.at (length) - sectionGain * x + sectionGain * out.at (length - 1);
            out.push (x);
        }
        return x;
    }
    // The share of the input a new chain takes in, by the frame of its own time it arrived on (a smoothstep).
    const auto rise = [riseFrames] (int at)
    {
        if (at <= 0)
            return 0.0f;
        if (at >= riseFrames)
            return 1.0f;
        const float r = static_cast<float> (at) / static_cast<float> (riseFrames);
        return r * r * (3.0f - 2.0f * r);
    };
    x *= rise (age + 1);
    for (int k = 0; k < count; ++k)
    {
        const int length = lengths[(std::size_t) k];
        Signal& out = outputs[(std::size_t) k];
        // Where the chain has written nothing yet it reads silence; its input holds its past, taken in as the
        // rise had it (what the input ring kept from before the start counts as silence).
        const bool written = length <= age;
        const float heldIn = k == 0 ? chainInput.at (length) * rise (age + 1 - length)
                                    : (written ? outputs[(std::size_t) k - 1].at (length) : 0.0f);
        const float heldOut = written ? out.at (length - 1) : 0.0f;
        x = heldIn - sectionGain * x + sectionGain * heldOut;
        out.push (x);
    }
    ++age;
    return x;
}

float DiffuserSections::process (float x, float xBefore) noexcept
{
    auto& heardInput = inputs[(std::size_t) playing];
    heardInput.push (x);
    float y = chains[(std::size_t) playing].process (heardInput, x, riseLength);
    if (fadeRemaining > 0)
    {
        auto& fadingInput = inputs[(std::size_t) (1 - playing)];
        fadingInput.push (xBefore);
        const float oldShare = static_cast<float> (--fadeRemaining) * fadeStep;
        const float old = chains[(std::size_t) (1 - playing)].process (fadingInput, xBefore, riseLength);
        y += (old - y) * oldShare;
    }
    return y;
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
