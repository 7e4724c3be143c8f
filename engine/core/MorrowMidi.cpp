// MIDI: deferral into the timed-event ring and the dispatch of decoded messages (the router decodes the
// messages and keeps the controller map; controllers and pitch bend are the controller messages').
#include "engine/core/Morrow.h"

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
    return ring.push (offset, bytes, length);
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
