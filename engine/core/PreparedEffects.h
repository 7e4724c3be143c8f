#pragma once

#include <memory>
#include <vector>

class MorFX;
class MorrowPatchImage;

// The insert effects of a patch made ready before the engine is rebuilt for it. Creating an effect and
// sizing it for the sample rate allocates and clears its buffers, which can take milliseconds; the rebuild
// runs with the render gate closed, so that work is done first, while the old patch still plays, and the
// parts take their new effects from here during the rebuild. What no part took is deleted afterwards (the
// audio side never saw it). Only the engine's structure writer uses it.
class PreparedEffects
{
public:
    PreparedEffects();
    ~PreparedEffects();

    PreparedEffects (const PreparedEffects&) = delete;
    PreparedEffects& operator= (const PreparedEffects&) = delete;

    // Creates the insert effect of every Effect part record of a checked image, given the tempo and then
    // the sample rate, in the order a part gives them to a new effect.
    void prepare (const MorrowPatchImage& image, float bpm, float beatsPerSample, float sampleRate);

    // A prepared effect of that id that was given exactly this tempo and rate, or nullptr.
    std::unique_ptr<MorFX> take (int effectId, float bpm, float beatsPerSample, float sampleRate) noexcept;

    void clear() noexcept;
    bool isEmpty() const noexcept { return ready.empty(); }

private:
    struct Entry
    {
        int id = 0;
        float bpm = 0.0f, beatsPerSample = 0.0f, sampleRate = 0.0f;
        std::unique_ptr<MorFX> effect;
    };

    std::vector<Entry> ready;
};
