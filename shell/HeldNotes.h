#pragma once

#include <array>
#include <bitset>
#include <cstdint>

// What the player holds and has set, as the engine that sounds has heard it: the keys down with their
// velocities, the keys the sustain pedal holds after their release, and the last value of every controller,
// of the pitch bend and of the channel pressure. When another engine takes over the sound, the old one
// releases all of it and the new one is given all of it, so that held keys carry on in the new sound.
//
// The engine plays every channel alike, so keys and controllers are kept without their channel.
// Audio thread only; no allocation.
class HeldNotes
{
public:
    static constexpr int keyCount = 128;
    static constexpr int controllerCount = 120; // 120-127 are channel mode messages, not values
    static constexpr int sustainController = 64;

    // A channel message (status byte with its channel, then its data bytes) that the sounding engine receives.
    void take (const std::uint8_t* bytes, int length) noexcept;

    // Whether a key is down or held by the pedal.
    bool anySounding() const noexcept;
    bool isDown (int key) const noexcept { return velocities[(std::size_t) key] > 0; }
    bool isSustained (int key) const noexcept { return sustained[(std::size_t) key]; }
    bool isPedalDown() const noexcept { return pedalDown; }

    // What the engine that stops sounding is sent: the pedal lifted (when it is down), then a note-off for
    // every key down or held by the pedal, so that its voices go into their release.
    template <typename Send>
    void releaseAll (Send&& send) const
    {
        if (pedalDown)
            sendThree (send, 0xB0, sustainController, 0);
        for (int key = 0; key < keyCount; ++key)
            if (isDown (key) || isSustained (key))
                sendThree (send, 0x80, key, 0);
    }

    // What the engine that starts sounding is sent: every controller value, the pitch bend and the channel
    // pressure as last heard, then a note-on for every key down or held by the pedal (with the velocity it
    // was struck with), and a note-off for the keys that only the pedal holds, which the pedal then keeps.
    template <typename Send>
    void handTo (Send&& send) const
    {
        for (int c = 0; c < controllerCount; ++c)
            if (controllers[(std::size_t) c] >= 0)
                sendThree (send, 0xB0, c, controllers[(std::size_t) c]);
        if (bend >= 0)
            sendThree (send, 0xE0, bend & 0x7f, bend >> 7);
        if (pressure >= 0)
        {
            const std::uint8_t message[2] = { 0xD0, (std::uint8_t) pressure };
            send (message, 2);
        }
        for (int key = 0; key < keyCount; ++key)
            if (isDown (key) || isSustained (key))
                sendThree (send, 0x90, key,
                           isDown (key) ? velocities[(std::size_t) key] : sustainedVelocities[(std::size_t) key]);
        for (int key = 0; key < keyCount; ++key)
            if (! isDown (key) && isSustained (key))
                sendThree (send, 0x80, key, 0);
    }

    void clear() noexcept;
    // What a preparation of the engine that goes on sounding leaves it: no key or pedal held, expression at full;
    // the other controllers, the bend and the pressure as they were.
    void restart() noexcept;

private:
    template <typename Send>
    static void sendThree (Send& send, int status, int data1, int data2)
    {
        const std::uint8_t message[3] = { (std::uint8_t) status, (std::uint8_t) data1, (std::uint8_t) data2 };
        send (message, 3);
    }

    void keyDown (int key, int velocity) noexcept;
    void keyUp (int key) noexcept;
    void controller (int number, int value) noexcept;

    std::array<std::uint8_t, keyCount> velocities {}; // 0: the key is up
    std::array<std::uint8_t, keyCount> sustainedVelocities {}; // the velocity of a key the pedal holds
    std::bitset<keyCount> sustained;
    std::array<std::int16_t, controllerCount> controllers = []
    {
        std::array<std::int16_t, controllerCount> unset {};
        unset.fill (-1);
        return unset;
    }();
    int bend = -1; // 14 bits; -1: never heard
    int pressure = -1;
    bool pedalDown = false;
};
