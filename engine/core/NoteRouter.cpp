/*
 * Turns raw MIDI bytes into checked messages and keeps the record of held keys that the engine
 * reads when it chooses notes. A message first loses its offset prefix, then is decoded; the
 * engine then handles it at once or lets it wait for its offset. Held keys live in two lists with
 * one shared count, one by arrival and one by pitch, while ages, fine pitches and velocities are
 * indexed by key. The controller map is rebuilt as a whole for each layout, through atomic entries
 * that another thread may read.
 */
#include "engine/core/NoteRouter.h"

#include "engine/GlobalParameterId.h"
#include "engine/MidiMessageNames.h"
#include "engine/PartDispatchId.h"
#include "engine/PartParameterId.h"
#include "engine/core/ControllerLayout.h"

namespace
{
// Below 0x80, so it can't be mistaken for a status byte.
constexpr std::uint8_t offsetPrefix = 0x70;

// Bytes of a channel message by its status nibble (0 for system messages).
int messageLength (int status) noexcept
{
    // The channel is masked off first: 0x93 counts as 0x90 and gives 3.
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
    // Zero-filled entries would read as part 0, id 0 instead of -1 for none, so the map is filled
    // before anyone can look at it.
    resetControllerMap (0);
}

// --- Decoding -------------------------------------------------------------------------------------------

bool NoteRouter::takeOffsetPrefix (const std::uint8_t*& bytes, int& length, int& offset) noexcept
{
    // Set before any return, so a message without a prefix has offset 0. The first byte is read
    // unchecked: the caller passes at least one.
    offset = 0;
    if (bytes[0] != offsetPrefix)
        return true;
    // The prefix takes three bytes, so a message needs a fourth. On failure the pointer and length
    // stay as they were.
    if (length < 4)
        return false;
    // The high seven bits come first: 0x70 0x02 0x10 gives 2 * 128 + 16 = 272 frames; the largest
    // offset is 16383.
    offset = (bytes[1] & 0x7F) * 128 + (bytes[2] & 0x7F);
    bytes += 3;
    length -= 3;
    return true;
}

bool NoteRouter::decode (const std::uint8_t* bytes, int length, bool fromArpeggiator, ChannelMessage& message) noexcept
{
    const int status = bytes[0];
    const int expected = messageLength (status);
    // Refuses data bytes without a status, system messages and cut-off messages. Bytes past the
    // expected length are ignored, and the message is left unwritten on failure.
    if (status < midi_status::noteOff || status >= midi_status::system || expected == 0 || length < expected)
        return false;
    // The full mask keeps the bit pattern, not the sign: a fine-pitch byte of -10 arrives as 246,
    // and the reader must turn it back into a signed byte.
    const int mask = fromArpeggiator ? 0xFF : 0x7F;
    message.status = status;
    message.kind = status & midi_status::kindMask;
    message.data1 = bytes[1] & mask;
    // A two-byte message may end here, so its third byte is not read.
    message.data2 = expected == 3 ? (bytes[2] & mask) : 0;
    message.length = expected;
    return true;
}

bool NoteRouter::waitsForOffset (const ChannelMessage& m) noexcept
{
    using namespace midi_status;
    // Notes and program changes match none of these kinds and so do not wait.
    return m.kind == polyPressure || m.kind == channelPressure || m.kind == pitchBend
           || (m.kind == controlChange && m.data1 != midi_controller::sustain && m.data1 != midi_controller::allSoundOff
               && m.data1 != midi_controller::allNotesOff);
}

// --- Held keys ------------------------------------------------------------------------------------------

void NoteRouter::press (int key, int offset, int fineCents, int velocity) noexcept
{
    const auto k = static_cast<std::uint8_t> (key);
    bool isHeld = false;
    for (int i = 0; i < held && ! isHeld; ++i)
        isHeld = arrival[static_cast<std::size_t> (i)] == k;
    if (! isHeld && held < keyCount)
    {
        arrival[static_cast<std::size_t> (held)] = k;
        int position = held + 1;
        // Larger keys move up one to open a gap: with 60, 64, 67 held, key 62 shifts 67 and 64 and
        // lands at position 2. Stopping at 1 leaves the unused entry 0 alone.
        while (position > 1 && ascending[static_cast<std::size_t> (position - 1)] > k)
        {
            ascending[static_cast<std::size_t> (position)] = ascending[static_cast<std::size_t> (position - 1)];
            --position;
        }
        ascending[static_cast<std::size_t> (position)] = k;
        ++held;
    }
    // Negative until the note's offset has passed: struck at 100 in a block of 256 frames, the key
    // has age 156 once age() has added the block.
    ages[k] = -offset;
    // Kept in whole hundreds of cents, truncated toward zero: 250 is stored as 2 and read back as
    // 200.
    finePitch[k] = static_cast<std::int8_t> (fineCents / 100);
    velocities[k] = static_cast<std::uint8_t> (velocity & 0x7F);
    setPedalBit (key, false);
}

// Closes the gap in both lists and keeps the order of the rest. The key's age, fine pitch and
// velocity stay readable afterwards.
bool NoteRouter::lift (int key) noexcept
{
    const auto k = static_cast<std::uint8_t> (key);
    int out = 0;
    for (int i = 0; i < held; ++i)
        if (arrival[static_cast<std::size_t> (i)] != k)
            arrival[static_cast<std::size_t> (out++)] = arrival[static_cast<std::size_t> (i)];
    // Nothing was dropped, so the key was not held and each entry was copied onto itself.
    if (out == held)
        return false;
    int kept = 1;
    for (int i = 1; i <= held; ++i)
        if (ascending[static_cast<std::size_t> (i)] != k)
            ascending[static_cast<std::size_t> (kept++)] = ascending[static_cast<std::size_t> (i)];
    // Set only now, because the loop over the ascending list still needs the old count.
    held = out;
    return true;
}

// A lifted key's age stands still until press restarts it.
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

// The note itself counts: with 50, 60 and 72 held, note 60 gives 2.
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
    // Part 0 marks a global parameter; the layouts' part entries count from 1.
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
    // Controller to a kind-specific id of a part of that kind.
    using D = PartDispatchId;
    static constexpr auto toKind = [] (int controller, int part, D id) {
        return Entry { controller, part, storedIdOf (id) };
    };
    static constexpr Entry analogSynth[] = {
        toKind (20, 1, D::osc1Mix),    toPart (21, 1, P::wave),
        toKind (22, 1, D::osc2Mix),    toPart (23, 1, P::osc2Wave),
        toKind (24, 1, D::osc3Mix),    toKind (25, 1, D::subOsc),
        toKind (26, 1, D::noise),      toPart (27, 1, P::cutoff),
        toPart (28, 1, P::resonance),  { 29, 1, 35 }, // an analog id that is only stored
        toPart (30, 1, P::outputLevel)
    };
    static constexpr Entry dynamics[] = { toGlobal (70, G::dynamics) };
    // Controllers 12-20 reach the nine drawbars of part 1, 31 the first drawbar of part 2.
    static constexpr auto drawbar = [] (int controller, int part, int index) {
        // Adds the index to the first drawbar's id, which needs the nine ids to be consecutive.
        return Entry { controller, part, storedIdOf (D::drawbarFirst) + index };
    };
    // Controllers 16-19 are also in the base entries; here they move from the assignable
    // parameters to drawbars.
    static constexpr Entry drawbarOrgan[] = { drawbar (12, 1, 0),
                                              drawbar (13, 1, 1),
                                              drawbar (14, 1, 2),
                                              drawbar (15, 1, 3),
                                              drawbar (16, 1, 4),
                                              drawbar (17, 1, 5),
                                              drawbar (18, 1, 6),
                                              drawbar (19, 1, 7),
                                              drawbar (20, 1, 8),
                                              drawbar (31, 2, 0),
                                              toKind (66, 1, D::percussion),
                                              toKind (70, 1, D::percussionLevel),
                                              toKind (71, 1, D::percussionDecay),
                                              toKind (72, 1, D::percussionHarmonic) };
    static constexpr Entry modulationSlot[] = { { 77, 1, partModSlotId (0, PartModField::depth) },
                                                { 78, 1, partModSlotId (0, PartModField::parameter) } };
    // Holds the id range to nine, so index 8 lands exactly on the last drawbar.
    static_assert (storedIdOf (D::drawbarLast) - storedIdOf (D::drawbarFirst) == 8);

    // Clearing first keeps entries of the previous layout from surviving.
    for (auto& entry : controllerMap)
        entry.store (-1, std::memory_order_relaxed);
    auto apply = [this] (const auto& entries)
    {
        // Packs part and id into one number: part 1 with id 35 becomes 291, while a global
        // parameter is its bare id. A later entry for the same controller replaces the earlier
        // one.
        for (const Entry& e : entries)
            controllerMap[static_cast<std::size_t> (e.controller)].store (
                static_cast<std::int16_t> (e.part * 256 + e.id), std::memory_order_relaxed);
    };
    // The base goes in before the layout, so that the layout's entries win where both name a
    // controller.
    apply (base);
    switch (static_cast<ControllerLayout> (layout))
    {
        case ControllerLayout::analogSynth: apply (analogSynth); break;
        case ControllerLayout::dynamics: apply (dynamics); break;
        case ControllerLayout::drawbarOrgan: apply (drawbarOrgan); break;
        case ControllerLayout::modulationSlot: apply (modulationSlot); break;
        // Any other layout value keeps the base entries alone.
        default: break;
    }
}
