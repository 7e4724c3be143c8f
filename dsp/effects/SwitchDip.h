#pragma once

#include <algorithm>

// A switch of an effect's sound path (a mode, a curve, a routing) whose two sides cannot both be worked out:
// rather than jump from one to the other, the switched signal fades out, the switch takes effect once it is
// silent and the signal fades back in (a few milliseconds each way). A switch back while it fades out turns it
// round. Only the audio thread touches it.
class SwitchDip
{
public:
    // `seconds` for each way (at least one frame).
    void setRate (float sampleRate, float seconds = 0.003f) noexcept
    {
        step = 1.0f / std::max (1.0f, seconds * sampleRate);
        gain = 1.0f;
    }

    // The gain of the switched signal for the next frame. `switchWanted` says whether the setting in force
    // differs from the one asked for; `switchNow` turns true on the frame the switch is to take effect (its gain
    // is 0).
    float next (bool switchWanted, bool& switchNow) noexcept
    {
        switchNow = false;
        if (switchWanted)
        {
            if (gain <= 0.0f)
                switchNow = true;
            else
                gain = std::max (0.0f, gain - step);
            return switchNow ? 0.0f : gain;
        }
        gain = std::min (1.0f, gain + step);
        return gain;
    }

    // Back at full gain (a switch taken at once, as on the first block after a new rate).
    void reset() noexcept { gain = 1.0f; }

    bool isDipping() const noexcept { return gain < 1.0f; }

private:
    float gain = 1.0f, step = 1.0f / 132.0f;
};
