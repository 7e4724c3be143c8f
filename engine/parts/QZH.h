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
};
