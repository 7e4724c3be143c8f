// Notes, held keys and the engine side of the voices.
#include "engine/core/Morrow.h"

#include "engine/core/MorrowOwner.h"
#include "engine/parts/MorrowElement.h"

#include <algorithm>

namespace
{
constexpr float semitone = 0.057762265f;
constexpr float noKeyPitch = -10.0f;
} // namespace

void Morrow::handleNoteOn (int key, int, int offset, int)
{
    if (contentGate.load (std::memory_order_relaxed) >= 0)
        return;

    // Held keys: a key already held only restarts its age.
    const auto k = static_cast<std::uint8_t> (key);
    bool held = false;
    for (int i = 0; i < heldCount; ++i)
        held = held || heldKeys[static_cast<std::size_t> (i)] == k;
    if (! held && heldCount < 128)
    {
        heldKeys[static_cast<std::size_t> (heldCount)] = k;
        int position = heldCount + 1;
        while (position > 1 && heldAscending[static_cast<std::size_t> (position - 1)] > k)
        {
            heldAscending[static_cast<std::size_t> (position)] = heldAscending[static_cast<std::size_t> (position - 1)];
            --position;
        }
        heldAscending[static_cast<std::size_t> (position)] = k;
        ++heldCount;
    }
    heldAges[static_cast<std::size_t> (key)] = -offset;
    fineKeyPitch[static_cast<std::size_t> (key)] = 0;
    updateLiveKeyPitch();
}

void Morrow::handleNoteOff (int key, int)
{
    const auto k = static_cast<std::uint8_t> (key);
    int out = 0;
    for (int i = 0; i < heldCount; ++i)
        if (heldKeys[static_cast<std::size_t> (i)] != k)
            heldKeys[static_cast<std::size_t> (out++)] = heldKeys[static_cast<std::size_t> (i)];
    if (out == heldCount)
        return;
    int ascending = 1;
    for (int i = 1; i <= heldCount; ++i)
        if (heldAscending[static_cast<std::size_t> (i)] != k)
            heldAscending[static_cast<std::size_t> (ascending++)] = heldAscending[static_cast<std::size_t> (i)];
    heldCount = out;
    updateLiveKeyPitch();
}

void Morrow::updateLiveKeyPitch()
{
    if (heldCount > 0)
    {
        const int highest = heldAscending[static_cast<std::size_t> (heldCount)];
        shared.keyPitch = static_cast<float> (highest + transpose.load (std::memory_order_relaxed)) * semitone + totalPitchOffset;
    }
    else if (! sustainDown)
    {
        shared.keyPitch = noKeyPitch;
    }
}

void Morrow::handleSustain (float, bool down)
{
    sustainDown = down;
}

void Morrow::allSoundOff()
{
    endAllVoicesNow();
    heldCount = 0;
}

void Morrow::allNotesOff()
{
    heldCount = 0;
}

void Morrow::setGlideStartPitches (float)
{
}

bool Morrow::renderVoice (int, float*, int)
{
    return false;
}

void Morrow::ageHeldKeys (int n)
{
    for (int i = 0; i < heldCount; ++i)
        heldAges[heldKeys[static_cast<std::size_t> (i)]] += n;
}

void Morrow::retireSilentVoices()
{
}

void Morrow::endAllVoicesNow()
{
    activeCount.store (0, std::memory_order_relaxed);
    for (auto& key : voiceItemKeys)
        key.store (0, std::memory_order_release);
    owner->allVoicesEnded();
}

void Morrow::retimeVoiceLfos (double)
{
}

void Morrow::processPendingNotes()
{
    AudioScope scope (*this);
    if (! scope.entered())
        return;
    if (releaseAllRequest.exchange (false, std::memory_order_acq_rel))
    {
        heldCount = 0;
    }
}
