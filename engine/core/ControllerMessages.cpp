/*
 * Turns control-change and bend messages into parameter writes, controller state and calls on the
 * notes. A control change is offered to the controller map first, and a hit ends it there; the
 * rest go through one switch. Expression also reaches the levels of parts, so it has its own path.
 * A bend becomes semitones through the host's ranges or the global parameters', and is stored
 * before the live key pitch is refreshed.
 */
#include "engine/core/ControllerMessages.h"

#include "dsp/effects/EffectIds.h"
#include "engine/MidiMessageNames.h"
#include "engine/PitchUnits.h"
#include "engine/ProgramType.h"
#include "engine/core/BendRangeMode.h"
#include "engine/core/GlobalParameters.h"
#include "engine/core/Morrow.h"
#include "engine/core/MorrowControllers.h"
#include "engine/core/MorrowNotes.h"
#include "engine/core/MorrowOwner.h"
#include "engine/core/PartWalk.h"
#include "engine/core/ProgramLayout.h"
#include "engine/parts/MorrowElement.h"
#include "engine/parts/MorrowSharedState.h"

#include <bit>
#include <cmath>

namespace
{
using pitch_units::semitone;

// The step table of the harmonic bend mode ("Harm").
constexpr float harmonicSteps[7] = { -11.55f, -6.72f, -3.0f, 0.0f, 4.87f, 8.84f, 11.55f };
} // namespace

void ControllerMessages::controlChange (int controller, int value)
{
    // The small addend keeps value 0 just above zero, while 127 still gives exactly 1.0 because
    // float rounding absorbs it; 64 gives about 0.504.
    const float normalised = static_cast<float> (value) / 127.0f + 1e-8f;

    // 1.-2. The controller map (controllers below 128).
    if (const int entry = links.notes.router().controllerEntry (controller); entry >= 0)
    {
        // An entry holds the parameter in its low byte and the part above it: 283 is part 1,
        // parameter 27.
        links.engine.setParameter (entry >> 8, entry & 255, normalised);
        return;
    }

    // 3. Built-in controllers.
    const float q = static_cast<float> (value - 63) * 0.015873f;
    switch (controller)
    {
        case midi_controller::modWheel:
            links.controllers.modWheelTarget = normalised;
            if (links.program.type.load (std::memory_order_relaxed) == program_type::modWheelEffect)
            {
                int part = modWheelEffectPart.load (std::memory_order_relaxed);
                // A hit is cached as a 1-based part, so later messages skip the walk; without one
                // the value stays -1 and the next message searches again.
                if (part < 0)
                {
                    for (int i = 0;
                         i < Morrow::partCount && i < links.program.partsInUse.load (std::memory_order_relaxed);
                         i = links.partWalk.next (i))
                        if (links.engine.element (i).kind() == MorrowElement::effectKind
                            && links.engine.element (i).insertEffect() != nullptr
                            && links.engine.element (i).effectId() == EffectId::rotarySpeaker2)
                        {
                            part = i + 1;
                            break;
                        }
                    modWheelEffectPart.store (part, std::memory_order_relaxed);
                }
                if (part > 0)
                {
                    // 27 is the effect's parameter 2, counted from 25 as in
                    // setEffectParameterById. The owner gets the same target as one number, 795
                    // for part 3.
                    links.engine.setParameter (part, 27, normalised);
                    links.owner.controlChanged (part * 256 + 27, normalised);
                }
            }
            break;
        case midi_controller::breath: links.controllers.breath = normalised; break;
        // The gain is the controller squared, so value 64 gives about 0.254.
        case midi_controller::expression: setExpression (normalised, normalised * normalised + 1e-8f); break;
        case midi_controller::sustain: links.notes.sustain (normalised, value >= midi_controller::pedalDownFrom); break;
        case midi_controller::portamentoSwitch:
            links.controllers.portamentoTarget = normalised > 0.5f ? 1.0f : 1e-8f;
            break;
        case midi_controller::softPedal:
            links.controllers.softPedalDown = value >= midi_controller::pedalDownFrom;
            break;
        case midi_controller::portamentoControl:
            // Cents from key 60, scaled to natural-log pitch: value 72 gives 1200 * 0.0005776227 =
            // 0.693, which is ln 2, one octave up.
            links.notes.setGlideStartPitches ((static_cast<float> (value) * 100.0f - 6000.0f) * 0.0005776227f);
            break;
        case midi_controller::allSoundOff: links.notes.allSoundOff(); break;
        case midi_controller::resetAllControllers:
            links.controllers.resetAll();
            // The pedal rises as it would by its own controller: the notes only it held are released (they would
            // otherwise sound on with the pedal up), and the key pitch follows the bend's reset.
            links.notes.sustain (1e-8f, false);
            // Expression back at full, in the parts' levels too: a player who faded out with expression before
            // the reset would otherwise go on playing at the faded level.
            resetExpression();
            break;
        case midi_controller::allNotesOff: links.notes.allNotesOff(); break;
        // Value 63 is the centre and gives 0; 0 gives about -1, 126 about 1 and 127 about 1.016.
        case midi_controller::stepValueA: links.controllers.stepValueA = q; break;
        case midi_controller::stepValueB: links.controllers.stepValueB = q; break;
        case midi_controller::stepNumber: links.shared.controller130 = static_cast<float> (value) + 0.5f; break;
        default: break;
    }
}

void ControllerMessages::setExpression (float expression, float gain)
{
    // Both values are stored before the walk, because followExpression takes no argument and has
    // to find the new gain in place.
    links.controllers.expression = expression;
    links.shared.expressionGain = gain;
    // The parts that are not Effect parts, in order (the walk's bits name the Effect parts), take the gain into
    // their levels.
    static_assert (Morrow::partCount == 64);
    // Each pass clears the lowest set bit. With Effect parts at indexes 1 and 2 it visits 0, 3, 4
    // and so on to 63, whether or not a part is in use.
    for (std::uint64_t due = ~links.engine.effectPartBits(); due != 0; due &= due - 1)
        links.engine.element (std::countr_zero (due)).followExpression();
}

void ControllerMessages::pitchBend (int lsb, int msb)
{
    // The 14-bit wheel position is centred on 8192: msb 64 with lsb 0 gives 0, both at 0 give -1,
    // and both at 127 give 8191/8192, just short of 1.
    const float b = static_cast<float> (lsb + msb * 128 - 8192) / 8192.0f;
    float semitones = 0.0f;
    if (links.owner.usesHostBendRange())
    {
        // The sign comes from b, so a down range of 12 at b = -0.5 bends by -6. The step modes and
        // the effect switch below do not apply to host ranges.
        semitones = static_cast<float> (b >= 0.0f ? links.owner.getBendRangeUp() : links.owner.getBendRangeDown()) * b;
    }
    else
    {
        const int up = links.globalParams.bendRangeUp();
        const int down = links.globalParams.bendRangeDown();
        const int mode = b >= 0.0f ? up : down;
        switch (static_cast<BendRangeMode> (mode))
        {
            case BendRangeMode::semitoneSteps: semitones = std::floor (12.0f * b + 0.5f); break;
            case BendRangeMode::harmonic:
            {
                // The table step changes at b = -5/6, -1/2, -1/6, 1/6, 1/2 and 5/6, with a slight
                // slope in between. b = 0.5 gives index 5 and 0.225 + 8.84 = 9.065 semitones; b =
                // -1 gives index 0 and -12.
                const int index = static_cast<int> (3.0f * b + 3.5f);
                semitones = 0.45f * b + harmonicSteps[index < 0 ? 0 : index > 6 ? 6 : index];
                break;
            }
            case BendRangeMode::twoOctaves: semitones = 24.0f * b; break;
            default: semitones = static_cast<float> (mode) * b; break;
        }
        // Program type 3 with both ranges at 0: the bend wheel switches parameter 2 of the first effect 55
        // or 56 part.
        if (links.program.type.load (std::memory_order_relaxed) == program_type::bendSwitch && up == -down
            && mode != toInt (BendRangeMode::semitoneSteps) && mode != toInt (BendRangeMode::harmonic))
        {
            // Between -0.25 and 0.25 nothing is written, so the effect keeps its last switch
            // position when the wheel returns to the centre.
            if (b > 0.25f)
                setEffectParameterById (EffectId::rotarySpeaker, EffectId::rotarySpeaker2, 2, 1.0f);
            else if (b < -0.25f)
                setEffectParameterById (EffectId::rotarySpeaker, EffectId::rotarySpeaker2, 2, 0.0f);
        }
    }
    links.controllers.pitchBend = b;
    links.controllers.bendSemitones = semitones;
    links.controllers.totalPitchOffset = semitones * semitone + links.controllers.basePitchOffset;
    links.notes.updateLiveKeyPitch();
}

// Searches by part index, not in the part walk's order, and writes nothing when no part matches. A
// match at index 4 with parameter 2 becomes setParameter (5, 27), as parts count from 1 there.
void ControllerMessages::setEffectParameterById (int effectA, int effectB, int parameter, float value)
{
    for (int i = 0; i < Morrow::partCount && i < links.program.partsInUse.load (std::memory_order_relaxed); ++i)
    {
        const MorrowElement& e = links.engine.element (i);
        if (e.kind() != MorrowElement::effectKind || e.settings().get (PartInt::muted) != 0)
            continue;
        if (e.effectId() == effectA || e.effectId() == effectB)
        {
            links.engine.setParameter (i + 1, 25 + parameter, value);
            return;
        }
    }
}
