#include "engine/core/NoteRouter.h"

#include "engine/GlobalParameterId.h"
#include "engine/MidiMessageNames.h"
#include "engine/PartParameterId.h"

namespace
{
constexpr std::uint8_t offsetPrefix = 0x70;

// Bytes of a channel message by its status nibble (0 for system messages).
int messageLength (int status) noexcept
{
    switch (status & midi_status::kindMask)
    {
        case midi_status::noteOff:
        case midi_status::noteOn:
        case midi_status::polyPressure:
        case midi_status::controlChange:
        case midi_status::pitchBend: return 3;
        case midi_status::programChange:
        case midi_status::channelPressure: return 2;
        default: return 0;
    }
}
} // namespace

NoteRouter::NoteRouter()
{
    resetControllerMap (0);
}

// --- Decoding -------------------------------------------------------------------------------------------

bool NoteRouter::takeOffsetPrefix (const std::uint8_t*& bytes, int& length, int& offset) noexcept
{
    offset = 0;
    if (bytes[0] != offsetPrefix)
        return true;
    if (length < 4)
        return false;
    offset = (bytes[1] & 0x7F) * 128 + (bytes[2] & 0x7F);
    bytes += 3;
    length -= 3;
    return true;
}

bool NoteRouter::decode (const std::uint8_t* bytes, int length, bool fromArpeggiator, ChannelMessage& message) noexcept
{
    const int status = bytes[0];
    const int expected = messageLength (status);
    if (status < midi_status::noteOff || status >= midi_status::system || expected == 0 || length < expected)
        return false;
    const int mask = fromArpeggiator ? 0xFF : 0x7F;
    message.status = status;
    message.kind = status & midi_status::kindMask;
    message.data1 = bytes[1] & mask;
    message.data2 = expected == 3 ? (bytes[2] & mask) : 0;
    message.length = expected;
    return true;
}

bool NoteRouter::waitsForOffset (const ChannelMessage& m) noexcept
{
    using namespace midi_status;
    return m.kind == polyPressure || m.kind == channelPressure || m.kind == pitchBend
           || (m.kind == controlChange && m.data1 != midi_controller::sustain && m.data1 != midi_controller::allSoundOff
               && m.data1 != midi_controller::allNotesOff);
}

// --- Held keys ------------------------------------------------------------------------------------------

void NoteRouter::press (int key, int offset, int fineCents) noexcept
{
    const auto k = static_cast<std::uint8_t> (key);
    bool isHeld = false;
    for (int i = 0; i < held && ! isHeld; ++i)
        isHeld = arrival[static_cast<std::size_t> (i)] == k;
    if (! isHeld && held < keyCount)
    {
        arrival[static_cast<std::size_t> (held)] = k;
        int position = held + 1;
        while (position > 1 && ascending[static_cast<std::size_t> (position - 1)] > k)
        {
            ascending[static_cast<std::size_t> (position)] = ascending[static_cast<std::size_t> (position - 1)];
            --position;
        }
        ascending[static_cast<std::size_t> (position)] = k;
        ++held;
    }
    ages[k] = -offset;
    finePitch[k] = static_cast<std::int8_t> (fineCents / 100);
}

bool NoteRouter::lift (int key) noexcept
{
    const auto k = static_cast<std::uint8_t> (key);
    int out = 0;
    for (int i = 0; i < held; ++i)
        if (arrival[static_cast<std::size_t> (i)] != k)
            arrival[static_cast<std::size_t> (out++)] = arrival[static_cast<std::size_t> (i)];
    if (out == held)
        return false;
    int kept = 1;
    for (int i = 1; i <= held; ++i)
        if (ascending[static_cast<std::size_t> (i)] != k)
            ascending[static_cast<std::size_t> (kept++)] = ascending[static_cast<std::size_t> (i)];
    held = out;
    return true;
}

void NoteRouter::age (int frames) noexcept
{
    for (int i = 0; i < held; ++i)
        ages[arrival[static_cast<std::size_t> (i)]] += frames;
}

bool NoteRouter::anyAtOrAbove (int note) const noexcept
{
    for (int i = 0; i < held; ++i)
        if (arrival[static_cast<std::size_t> (i)] >= note)
            return true;
    return false;
}

int NoteRouter::countAtOrAbove (int note) const noexcept
{
    int above = 0;
    for (int i = 0; i < held; ++i)
        above += arrival[static_cast<std::size_t> (i)] >= note ? 1 : 0;
    return above;
}

// --- Controller map -------------------------------------------------------------------------------------

void NoteRouter::resetControllerMap (int layout) noexcept
{
    struct Entry
    {
        int controller, part, id;
    };
    using G = GlobalParameterId;
    // Controller to a global parameter.
    static constexpr auto toGlobal = [] (int controller, G id) { return Entry { controller, 0, toInt (id) }; };
    static constexpr Entry base[] = {
        toGlobal (5, G::controller5Value), toGlobal (7, G::volume),         toGlobal (9, G::engineMute),
        toGlobal (16, G::assignable1),     toGlobal (17, G::assignable2),   toGlobal (18, G::assignable3),
        toGlobal (19, G::assignable4),     toGlobal (69, G::arpeggiatorOn), toGlobal (80, G::assignable5),
        toGlobal (81, G::assignable6),     toGlobal (91, G::sendLevel1),    toGlobal (92, G::sendLevel2),
        toGlobal (93, G::sendLevel3),      toGlobal (94, G::sendLevel4),
    };
    // Controller to a part parameter; ids 17-48 are the kind-specific ids of that part.
    using P = PartParameterId;
    static constexpr auto toPart = [] (int controller, int part, P id) {
        return Entry { controller, part, toInt (id) };
    };
    static constexpr Entry layout1[] = { { 20, 1, 21 },
                                         toPart (21, 1, P::wave),
                                         { 22, 1, 33 },
                                         toPart (23, 1, P::osc2Wave),
                                         { 24, 1, 29 },
                                         { 25, 1, 30 },
                                         { 26, 1, 31 },
                                         toPart (27, 1, P::cutoff),
                                         toPart (28, 1, P::resonance),
                                         { 29, 1, 35 },
                                         toPart (30, 1, P::outputLevel) };
    static constexpr Entry layout2[] = { toGlobal (70, G::dynamics) };
    static constexpr Entry layout3[] = { { 12, 1, 25 }, { 13, 1, 26 }, { 14, 1, 27 }, { 15, 1, 28 }, { 16, 1, 29 },
                                         { 17, 1, 30 }, { 18, 1, 31 }, { 19, 1, 32 }, { 20, 1, 33 }, { 31, 2, 25 },
                                         { 66, 1, 21 }, { 70, 1, 22 }, { 71, 1, 23 }, { 72, 1, 24 } };
    static constexpr Entry layout4[] = { { 77, 1, partModSlotId (0, PartModField::depth) },
                                         { 78, 1, partModSlotId (0, PartModField::parameter) } };

    for (auto& entry : controllerMap)
        entry.store (-1, std::memory_order_relaxed);
    auto apply = [this] (const auto& entries)
    {
        for (const Entry& e : entries)
            controllerMap[static_cast<std::size_t> (e.controller)].store (
                static_cast<std::int16_t> (e.part * 256 + e.id), std::memory_order_relaxed);
    };
    apply (base);
    switch (layout)
    {
        case 1: apply (layout1); break;
        case 2: apply (layout2); break;
        case 3: apply (layout3); break;
        case 4: apply (layout4); break;
        default: break;
    }
    mapLayout.store (layout, std::memory_order_relaxed);
}
