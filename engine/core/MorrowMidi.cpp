// MIDI: deferral into the timed-event ring, the dispatch of decoded messages, controllers, pressure and
// pitch bend (the router decodes the messages and keeps the controller map).
#include "engine/core/Morrow.h"

#include "dsp/effects/EffectIds.h"
#include "engine/MidiMessageNames.h"
#include "engine/ProgramType.h"
#include "engine/core/BendRangeMode.h"
#include "engine/core/MorrowOwner.h"
#include "engine/parts/MorrowElement.h"
#include "engine/PitchUnits.h"

#include <cmath>

namespace
{
using pitch_units::semitone;

// The step table of the harmonic bend mode ("Harm").
constexpr float harmonicSteps[7] = { -11.55f, -6.72f, -3.0f, 0.0f, 4.87f, 8.84f, 11.55f };
} // namespace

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
        case midi_status::controlChange: handleController (data1, data2); break;
        case midi_status::polyPressure:
            controllers.pressureTarget = static_cast<float> (data2 & 0x7F) / 127.0f + 1e-8f;
            break;
        case midi_status::channelPressure:
            controllers.pressureTarget = static_cast<float> (data1 & 0x7F) / 127.0f + 1e-8f;
            break;
        case midi_status::pitchBend: handlePitchBend (data1 & 0x7F, data2 & 0x7F); break;
        default: break; // program change
    }
}

void Morrow::handleController (int controller, int value)
{
    const float normalised = static_cast<float> (value) / 127.0f + 1e-8f;

    // 1.-2. The controller map (controllers below 128).
    if (const int entry = notes.router().controllerEntry (controller); entry >= 0)
    {
        setParameter (entry >> 8, entry & 255, normalised);
        return;
    }

    // 3. Built-in controllers.
    const float q = static_cast<float> (value - 63) * 0.015873f;
    switch (controller)
    {
        case midi_controller::modWheel:
            controllers.modWheelTarget = normalised;
            if (programType.load (std::memory_order_relaxed) == program_type::modWheelEffect)
            {
                int part = modWheelEffectPart.load (std::memory_order_relaxed);
                if (part < 0)
                {
                    for (int i = 0; i < partCount && i < partsInUse.load (std::memory_order_relaxed);
                         i = partWalk.next (i))
                        if (element (i).kind() == MorrowElement::effectKind && element (i).insertEffect() != nullptr
                            && element (i).effectId() == EffectId::rotarySpeaker2)
                        {
                            part = i + 1;
                            break;
                        }
                    modWheelEffectPart.store (part, std::memory_order_relaxed);
                }
                if (part > 0)
                {
                    setParameter (part, 27, normalised);
                    owner->controlChanged (part * 256 + 27, normalised);
                }
            }
            break;
        case midi_controller::breath: controllers.breath = normalised; break;
        case midi_controller::expression:
            controllers.expression = normalised;
            shared.expressionGain = normalised * normalised + 1e-8f;
            for (auto& part : parts)
                if (part->kind() != MorrowElement::effectKind)
                    part->setParameter (139, part->getParameter (139));
            break;
        case midi_controller::sustain: notes.sustain (normalised, value >= midi_controller::pedalDownFrom); break;
        case midi_controller::portamentoSwitch: controllers.portamentoTarget = normalised > 0.5f ? 1.0f : 1e-8f; break;
        case midi_controller::softPedal: controllers.softPedalDown = value >= midi_controller::pedalDownFrom; break;
        case midi_controller::portamentoControl:
            notes.setGlideStartPitches ((static_cast<float> (value) * 100.0f - 6000.0f) * 0.0005776227f);
            break;
        case midi_controller::allSoundOff: notes.allSoundOff(); break;
        case midi_controller::resetAllControllers:
            controllers.resetAll();
            shared.expressionGain = 1.0f;
            break;
        case midi_controller::allNotesOff: notes.allNotesOff(); break;
        case midi_controller::stepValueA: controllers.stepValueA = q; break;
        case midi_controller::stepValueB: controllers.stepValueB = q; break;
        case midi_controller::stepNumber: shared.controller130 = static_cast<float> (value) + 0.5f; break;
        default: break;
    }
}

void Morrow::handlePitchBend (int lsb, int msb)
{
    const float b = static_cast<float> (lsb + msb * 128 - 8192) / 8192.0f;
    float semitones = 0.0f;
    if (owner->usesHostBendRange())
    {
        semitones = static_cast<float> (b >= 0.0f ? owner->getBendRangeUp() : owner->getBendRangeDown()) * b;
    }
    else
    {
        const int up = globalParams.bendRangeUp();
        const int down = globalParams.bendRangeDown();
        const int mode = b >= 0.0f ? up : down;
        switch (static_cast<BendRangeMode> (mode))
        {
            case BendRangeMode::semitoneSteps: semitones = std::floor (12.0f * b + 0.5f); break;
            case BendRangeMode::harmonic:
            {
                const int index = static_cast<int> (3.0f * b + 3.5f);
                semitones = 0.45f * b + harmonicSteps[index < 0 ? 0 : index > 6 ? 6 : index];
                break;
            }
            case BendRangeMode::twoOctaves: semitones = 24.0f * b; break;
            default: semitones = static_cast<float> (mode) * b; break;
        }
        // Program type 3 with both ranges at 0: the bend wheel switches parameter 2 of the first effect 55
        // or 56 part.
        if (programType.load (std::memory_order_relaxed) == program_type::bendSwitch && up == -down
            && mode != toInt (BendRangeMode::semitoneSteps) && mode != toInt (BendRangeMode::harmonic))
        {
            if (b > 0.25f)
                setEffectParameterById (EffectId::rotarySpeaker, EffectId::rotarySpeaker2, 2, 1.0f);
            else if (b < -0.25f)
                setEffectParameterById (EffectId::rotarySpeaker, EffectId::rotarySpeaker2, 2, 0.0f);
        }
    }
    controllers.pitchBend = b;
    controllers.bendSemitones = semitones;
    controllers.totalPitchOffset = semitones * semitone + controllers.basePitchOffset;
    notes.updateLiveKeyPitch();
}

void Morrow::setEffectParameterById (int effectA, int effectB, int parameter, float value)
{
    for (int i = 0; i < partCount && i < partsInUse.load (std::memory_order_relaxed); ++i)
    {
        const MorrowElement& e = element (i);
        if (e.kind() != MorrowElement::effectKind || e.settings().get (PartInt::muted) != 0)
            continue;
        if (e.effectId() == effectA || e.effectId() == effectB)
        {
            setParameter (i + 1, 25 + parameter, value);
            return;
        }
    }
}
