#pragma once

#include <cstdint>
#include <memory>

class MorFX;

// What a part needs of the engine that owns it.
class QZH
{
public:
    virtual ~QZH() = default;

    // A content item (packed key: kind x 2^24 + flag x 2^16 + bank x 2^8 + item) that the part stopped
    // using; the engine unloads it on the message thread once no voice sounds it. Any thread, never blocks.
    virtual void queueContentRelease (std::uint32_t itemKey) = 0;

    // A replaced insert effect, handed over right after its successor was published; the engine deletes
    // it once the audio thread has moved past the replacement.
    virtual void retireEffect (std::unique_ptr<MorFX> effect) = 0;

    // An insert effect of that id that the engine made ready for a patch load, already given exactly this
    // tempo and then this sample rate, owned by the caller from now on; or nullptr (the part creates one).
    // Structure writer only.
    virtual MorFX* takePreparedEffect ([[maybe_unused]] int effectId, [[maybe_unused]] float bpm,
                                       [[maybe_unused]] float beatsPerSample, [[maybe_unused]] float sampleRate)
    {
        return nullptr;
    }

    // Whether a new insert effect is sized for the part's sample rate now. An engine answers false until it
    // has the host's rate: the effects of a patch loaded before then (while the plug-in is made) are sized
    // once, when that rate arrives, instead of first for a stand-in rate and then again. An effect not yet
    // sized renders nothing, and nothing renders before the rate. Structure writer only.
    virtual bool sizesNewEffects() const noexcept { return true; }
};
