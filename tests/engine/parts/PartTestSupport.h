#pragma once

#include "dsp/effects/MorFX.h"
#include "engine/ContentReleaseQueue.h"
#include "dsp/common/TextBuffer.h"
#include "engine/parts/AudioBlockClock.h"
#include "engine/parts/MorrowElement.h"
#include "engine/parts/QZH.h"
#include "engine/parts/RetiredEffects.h"
#include "tests/support/ParameterValues.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace parts_test
{
// Per effect id: how many effects of that id were destroyed.
inline std::array<std::atomic<int>, 256> destroyedEffects {};

// An insert effect that remembers how it was configured.
class RecordingEffect final : public MorFX
{
public:
    explicit RecordingEffect (unsigned int effectId) : id (static_cast<int> (effectId)) {}
    ~RecordingEffect() override
    {
        alive.store (false);
        destroyedEffects[static_cast<std::size_t> (id)].fetch_add (1);
    }

    void setKeyTrackSource (const float* keyPitch) override { keySource = keyPitch; }
    void setTempo (float bpmValue, float beatsPerSampleValue) override
    {
        bpm = bpmValue;
        beatsPerSample = beatsPerSampleValue;
    }
    void getParameterName (int index, char* text, std::size_t capacity) const override
    {
        writeText (text, capacity, index == -1 ? "Effect %d" : "P%d", index == -1 ? id : index);
    }
    void getParameterDisplay (int index, char* text, std::size_t capacity, float value) const override
    {
        writeText (text, capacity, "%d=%.2f", index, static_cast<double> (value));
    }

    float rate() const { return sampleRate; }

    const int id;
    std::atomic<bool> alive { true };
    std::atomic<int> processed { 0 };
    float bpm = 0.0f;
    float beatsPerSample = 0.0f;
    const float* keySource = nullptr;

protected:
    // Every block it is handed counts, silent or not.
    bool enterBlock (int, bool*) override { return true; }
    void render (float*, int, double, bool*) override { processed.fetch_add (1, std::memory_order_relaxed); }
};

inline MorFX* recordingEffectFactory (unsigned int id, char* nameOut, std::size_t capacity, int tag)
{
    if (nameOut != nullptr)
    {
        writeText (nameOut, capacity, "Effect %u", id);
        return nullptr;
    }
    auto* fx = new RecordingEffect (id);
    fx->setTag (tag);
    return fx;
}

// The engine side of a part: a release queue, the audio block clock and the retired effects.
class TestEngine final : public QZH
{
public:
    void queueContentRelease (std::uint32_t itemKey) override { releases.push (itemKey); }
    void retireEffect (std::unique_ptr<MorFX> effect) override { retired.retire (std::move (effect)); }

    std::vector<std::uint32_t> drainReleases()
    {
        std::vector<std::uint32_t> keys;
        std::uint32_t key = 0;
        while (releases.peek (key))
        {
            keys.push_back (key);
            releases.pop();
        }
        return keys;
    }

    ContentReleaseQueue releases;
    AudioBlockClock clock;
    RetiredEffects retired { clock };
};

constexpr std::uint32_t itemKey (int contentKind, int flag, int bank, int item)
{
    return (static_cast<std::uint32_t> (contentKind) << 24) | (static_cast<std::uint32_t> (flag) << 16)
           | (static_cast<std::uint32_t> (bank) << 8) | static_cast<std::uint32_t> (item);
}

using vantor::test::semitone;
using vantor::test::valueFor;

// A part's base pitch at 44.1 kHz: the logarithm of middle C's frequency over the sample rate.
inline const float basePitch44100 = std::log (261.62558f / 44100.0f);
} // namespace parts_test
