/*
 * Follows the channel messages sent to the sounding engine and keeps the state that releaseAll and
 * handTo later replay. take decodes a message and passes it to keyDown, keyUp or controller, or
 * stores the bend or pressure itself. A key moves from velocities to sustained when it is released
 * under the pedal, and leaves sustained when struck again or when the pedal lifts.
 */
#include "shell/HeldNotes.h"

namespace
{
constexpr int kModWheel = 1;
constexpr int kExpression = 11;
constexpr int kPortamentoSwitch = 65;
constexpr int kSoftPedal = 67;
constexpr int kAllSoundOff = 120;
constexpr int kResetAllControllers = 121;
constexpr int kAllNotesOff = 123;
constexpr int kLastModeMessage = 127;
constexpr int kPedalDownFrom = 64;
} // namespace

void HeldNotes::take (const std::uint8_t* bytes, int length) noexcept
{
    if (bytes == nullptr || length < 2)
        return;
    const int kind = bytes[0] & 0xF0;
    const int data1 = bytes[1] & 0x7f;
    // A two-byte message reads as data2 = 0; the kinds that need a third byte check the length
    // themselves.
    const int data2 = length > 2 ? bytes[2] & 0x7f : 0;

    switch (kind)
    {
        case 0x90:
            if (length < 3)
                return;
            // A note-on with velocity 0 is a note-off in MIDI.
            if (data2 > 0)
                keyDown (data1, data2);
            else
                keyUp (data1);
            break;
        case 0x80:
            if (length >= 3)
                keyUp (data1);
            break;
        case 0xB0:
            if (length >= 3)
                controller (data1, data2);
            break;
        case 0xE0:
            // The low seven bits come first: data bytes 0 and 64 give 8192, the centre.
            if (length >= 3)
                bend = data1 | (data2 << 7);
            break;
        case 0xD0: pressure = data1; break;
        default: break;
    }
}

bool HeldNotes::anySounding() const noexcept
{
    for (int key = 0; key < keyCount; ++key)
        if (isDown (key) || isSustained (key))
            return true;
    return false;
}

void HeldNotes::clear() noexcept
{
    velocities.fill (0);
    sustainedVelocities.fill (0);
    sustained.reset();
    pedalDown = false;
    controllers.fill (-1);
    bend = -1;
    pressure = -1;
}

void HeldNotes::restart() noexcept
{
    velocities.fill (0);
    sustainedVelocities.fill (0);
    sustained.reset();
    pedalDown = false;
    controllers[(std::size_t) sustainController] = -1;
    controllers[(std::size_t) kExpression] = -1;
}

void HeldNotes::keyDown (int key, int velocity) noexcept
{
    velocities[(std::size_t) key] = (std::uint8_t) velocity;
    // The key itself holds the note again, so lifting the pedal must not end it.
    sustained.reset ((std::size_t) key);
}

void HeldNotes::keyUp (int key) noexcept
{
    // A repeated note-off stops here; otherwise it would overwrite the sustained velocity with 0.
    const auto velocity = velocities[(std::size_t) key];
    if (velocity == 0)
        return;
    velocities[(std::size_t) key] = 0;
    if (pedalDown)
    {
        sustained.set ((std::size_t) key);
        sustainedVelocities[(std::size_t) key] = velocity;
    }
}

void HeldNotes::controller (int number, int value) noexcept
{
    if (number == kAllSoundOff || number == kAllNotesOff)
    {
        velocities.fill (0);
        // The sustained velocities may stay stale, as they are read only for keys whose sustained
        // bit is set. The pedal stays as it was.
        sustained.reset();
        return;
    }
    if (number == kResetAllControllers)
    {
        // What the engine's reset sets back (the wheel, expression, the pedals, the bend and the pressure) is
        // its starting value in a new engine too; what it keeps (the volume, breath, the controllers the map
        // sends to settings) the new engine is still given.
        for (const int reset : { kModWheel, kExpression, sustainController, kPortamentoSwitch, kSoftPedal })
            controllers[(std::size_t) reset] = -1;
        bend = -1;
        pressure = -1;
        pedalDown = false;
        sustained.reset();
        return;
    }
    // Keeps the index below within the 120 slots.
    if (number > kLastModeMessage || number >= controllerCount)
        return;

    controllers[(std::size_t) number] = (std::int16_t) value;
    if (number == sustainController)
    {
        // Values 0 to 63 lift the pedal, 64 to 127 press it.
        pedalDown = value >= kPedalDownFrom;
        if (! pedalDown)
            sustained.reset();
    }
}
