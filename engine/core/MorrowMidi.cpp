// MIDI: deferral into the timed-event ring and the dispatch of decoded messages (the router decodes the
// messages and keeps the controller map; controllers and pitch bend are the controller messages').
#include "engine/core/Morrow.h"

#include "dsp/common/RarePath.h"
#include "dsp/effects/EffectIds.h"
#include "engine/MidiMessageNames.h"
#include "engine/ProgramType.h"
#include "engine/core/BendRangeMode.h"
#include "engine/core/MorrowOwner.h"
#include "engine/parts/MorrowElement.h"
#include "engine/PitchUnits.h"

#include <cmath>

bool Morrow::queueTimedEvent (int offset, const std::uint8_t* bytes, int length)
{
    return ring.push (offset, bytes, length) || queueIntoFullRing (offset, bytes, length);
}

bool Morrow::queueIntoFullRing (int offset, const std::uint8_t* bytes, int length)
{
    rare_path::taken(); // more timed events than the ring holds: a host's dense stream in a long block
    return ring.pushReplacing (offset, bytes, length,
                               [this] (const TimedEventRing::Event& e) { return timedEventKey (e); });
}

int Morrow::timedEventKey (const TimedEventRing::Event& event) const noexcept
{
    // A message whose handling leaves only its own value behind: a later one of the same status (its channel
    // too) and, for controllers and key pressure, the same number makes the earlier one's state as if it had
    // never come. Not so: the channel mode messages, the portamento note (it moves the glides of the keys
    // held), the bend while it switches an effect part (a switch that holds its last side), and any message
    // whose data bytes are not all below 128.
    const int status = event.bytes[0];
    const int channel = status & 0x0F;
    const int data1 = event.bytes[1], data2 = event.bytes[2];
    if (data1 > 0x7F || data2 > 0x7F)
        return -1;
    switch (status & midi_status::kindMask)
    {
        case midi_status::controlChange:
            if (event.length < 3 || data1 >= midi_controller::allSoundOff || data1 == midi_controller::portamentoControl)
                return -1;
            return channel * 128 + data1;
        case midi_status::polyPressure: return event.length < 3 ? -1 : 2048 + channel * 128 + data1;
        case midi_status::channelPressure: return event.length < 2 ? -1 : 4096 + channel;
        case midi_status::pitchBend:
            if (event.length < 3 || program.type.load (std::memory_order_relaxed) == program_type::bendSwitch)
                return -1;
            return 4112 + channel;
        default: return -1;
    }
}

void Morrow::handleMidiEvent (const std::uint8_t* bytes, int length, bool fromArpeggiator)
{
    if (bytes == nullptr || length <= 0)
        return;

    // 1. The offset prefix.
    int offset = 0;
    if (! NoteRouter::takeOffsetPrefix (bytes, length, offset))
        return;

    AudioScope scope (*this);
    if (! scope.entered())
    {
        // A writer is rebuilding the engine: the message waits in the ring for the next block.
        if (! fromArpeggiator)
            queueTimedEvent (offset, bytes, length);
        return;
    }
    idle.store (false, std::memory_order_relaxed);

    // 2. The arpeggiator may take the message.
    if (! fromArpeggiator && arpeggiator.takeInput (bytes, length))
        return;

    // 3. Whole channel messages only.
    NoteRouter::ChannelMessage message;
    if (! NoteRouter::decode (bytes, length, fromArpeggiator, message))
        return;
    const int kind = message.kind, data1 = message.data1, data2 = message.data2;

    // 4. Timed messages wait in the ring for their offset.
    if (NoteRouter::waitsForOffset (message) && offset > 0)
    {
        const std::uint8_t timed[3] = { static_cast<std::uint8_t> (message.status), static_cast<std::uint8_t> (data1),
                                        static_cast<std::uint8_t> (data2) };
        queueTimedEvent (offset, timed, message.length);
        return;
    }

    switch (kind)
    {
        case midi_status::noteOn:
            if (data2 > 0)
            {
                const int fine = fromArpeggiator && length >= 4 ? 100 * static_cast<std::int8_t> (bytes[3]) : 0;
                notes.noteOn (data1 & 0x7F, data2 & 0x7F, offset, fine);
            }
            else
                notes.noteOff (data1 & 0x7F, offset);
            break;
        case midi_status::noteOff: notes.noteOff (data1 & 0x7F, offset); break;
        case midi_status::controlChange: controllerMessages.controlChange (data1, data2); break;
        case midi_status::polyPressure:
            controllers.pressureTarget = static_cast<float> (data2 & 0x7F) / 127.0f + 1e-8f;
            break;
        case midi_status::channelPressure:
            controllers.pressureTarget = static_cast<float> (data1 & 0x7F) / 127.0f + 1e-8f;
            break;
        case midi_status::pitchBend: controllerMessages.pitchBend (data1 & 0x7F, data2 & 0x7F); break;
        default: break; // program change
    }
}
