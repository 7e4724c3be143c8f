/*
 * Finds the display name of a part parameter from its id. The main list is expanded at compile
 * time into an array indexed by dispatch id, so the usual lookup is a single array access. Two
 * short lists hold replacement names for analog parts and for the legato program type and are
 * searched from the start at each call. The three lookups are independent: a caller that knows the
 * part kind and program type asks for a replacement first and falls back to the main name on
 * nullptr.
 */
#include "engine/parts/PartParameterNames.h"

#include "engine/parts/PartParameterMap.h"

#include <array>
#include <string_view>

namespace
{
// One id with its text. The pointers refer to string literals, so a name handed out stays valid
// for the whole run and must not be freed.
struct NameRow
{
    // A dispatch id in the main list; the two replacement lists hold common ids below 256.
    int id;
    const char* name;
};

// Ids may be missing but must not repeat; their order has no effect. Equal texts under different
// ids are fine, as with Mode at 4, 5 and 103. Kind-specific entries use 256 + 32 * kind + id, so
// the Bank of kind 3, id 18, stands at 256 + 96 + 18 = 370. The blanks after some drawbar names
// are part of the text.
constexpr NameRow names[] = {
    // Common ids
    { 0, "Mute" },
    { 1, "Element Type" },
    { 2, "Receive CC/EE" },
    { 3, "ECO Mode" },
    { 4, "Mode" },
    { 5, "Mode" },
    { 6, "Dest 1" },
    { 7, "Depth 1" },
    { 8, "Dest 2" },
    { 9, "Depth 2" },
    { 10, "Dest 1" },
    { 11, "Depth 1" },
    { 12, "Dest 2" },
    { 13, "Depth 2" },
    { 14, "Knob (test only)" },
    { 15, "Knob (test only)" },
    { 16, "OFF" },
    { 49, "Keyrange Low" },
    { 50, "Keyrange High" },
    { 51, "Keyrange X-fade" },
    { 52, "Velocity Low" },
    { 53, "Velocity High" },
    { 54, "Velocity X-fade" },
    { 55, "Trigger Condition" },
    { 56, "Mute Condition" },
    { 57, "Mono Mode" },
    { 58, "Max Voices" },
    { 59, "Envelope Mode" },
    { 60, "Mono Unison Voices" },
    { 61, "Unison Voice Detune" },
    { 62, "Unison Voice Pan" },
    { 63, "Note Delay" },
    { 64, "Delay Time" },
    { 65, "Velocity to Delay" },
    { 66, "Random Delay" },
    { 67, "Sample Startpoint" },
    { 68, "Velocity to Startpoint" },
    { 69, "Random Startpoint" },
    { 70, "Octave" },
    { 71, "Semitones" },
    { 72, "Cents" },
    { 73, "Pitch Keytrack" },
    { 74, "Random Pitch" },
    { 75, "Patch Pitch Bend" },
    { 76, "Glide" },
    { 77, "Type" },
    { 78, "Time" },
    { 79, "Vel>Time" },
    { 80, "Attack Bend" },
    { 81, "Vel>Depth" },
    { 82, "Release Bend" },
    { 83, "Legato Retrig" },
    { 84, "Mono Release Retrig" },
    { 85, "(Poly) LFO3 Wave" },
    { 86, "Sync" },
    { 87, "Rate" },
    { 88, "Phase" },
    { 89, "Level 1" },
    { 90, "Time 1" },
    { 91, "Level 2" },
    { 92, "Time 2" },
    { 93, "Level 3" },
    { 94, "Time 3" },
    { 95, "Sustain Level" },
    { 96, "Release Time" },
    { 97, "Level 5" },
    { 98, "Wave" },
    { 99, "Key to Waveform" },
    { 100, "Vel to Waveform" },
    { 101, "Random Waveform" },
    { 103, "Mode" },
    { 104, "Resonance" },
    { 105, "Vel to Resonance" },
    { 106, "Cutoff" },
    { 107, "Key" },
    { 108, "Velocity" },
    { 109, "Random Cutoff" },
    { 110, "Env2" },
    { 111, "F. Attack" },
    { 112, "F. Decay" },
    { 113, "F. Sustain" },
    { 114, "F. Fade Up/Down" },
    { 115, "F. Release" },
    { 116, "F. Decay Curve" },
    { 117, "F. Velocity to Level" },
    { 118, "F. Velocity to Attack" },
    { 119, "F. Velocity to Decay" },
    { 120, "F. Dec/Rel Keytrack" },
    { 123, "Tempo to Env Rates" },
    { 124, "Voice Mute Fadeout" },
    { 125, "Note-on Click" },
    { 126, "Attack" },
    { 127, "Decay" },
    { 128, "Sustain" },
    { 129, "Fade Up/Down" },
    { 130, "Release" },
    { 131, "Decay Curve" },
    { 132, "Velocity to Level" },
    { 133, "Velocity to Attack" },
    { 134, "Velocity to Decay" },
    { 135, "Decay Keytrack" },
    { 137, "Release Keytrack" },
    { 138, "Receive Velocity" },
    { 139, "Output Level" },
    { 140, "Output Pan" },
    { 141, "Pan Keytrack" },
    { 142, "Random Pan" },
    { 143, "Alternating Pan" },
    { 144, "Priority" },
    { 145, "1.  Source" },
    { 146, "2.  Source" },
    { 147, "Receive AT" },
    { 148, "Undamped >" },
    { 149, "Receive MW" },
    { 150, "Bend Time" },
    { 154, "Glitch Length" },
    { 155, "Glitch Mode" },
    { 222, "Vc Clip On" },
    { 223, "Vc Clip Drive" },
    { 224, "Vc Clip Sym" },
    { 225, "Vc Clip Knee" },
    { 226, "Vc Clip Mode" },
    { 227, "Vc EQ1 On" },
    { 228, "Vc EQ1 Freq" },
    { 229, "Vc EQ1 Gain" },
    { 230, "Vc EQ1 Q" },
    { 231, "Vc EQ1 Mst Gain" },
    { 232, "Vc EQ2 On" },
    { 233, "Vc EQ2 Freq" },
    { 234, "Vc EQ2 Gain" },
    { 235, "Vc EQ2 Q" },
    { 236, "Vc EQ2 Mst Gain" },

    // Kind 0, Effect
    { 275, "FX" },
    { 276, "Aux Out" },
    { 277, "FX Send 1" },
    { 278, "FX Send 2" },
    { 279, "FX Send 3" },
    { 280, "FX Send 4" },

    // Kind 1, Drawbar
    { 308, "Perc Trig" },
    { 309, "Percussion" },
    { 310, "Perc Level" },
    { 311, "Perc Decay" },
    { 312, "Perc Harm" },
    { 313, "16    " },
    { 314, "5 1/3" },
    { 315, "8     " },
    { 316, "4     " },
    { 317, "2 2/3" },
    { 318, "2     " },
    { 319, "1 3/5" },
    { 320, "1 1/3" },
    { 321, "1     " },
    { 322, "Key Click" },
    { 323, "Click Length" },
    { 324, "Off Click" },

    // Kind 2, Sample
    { 338, "Bank" },
    { 339, "Wave" },
    { 340, "Force Mono" },
    { 341, "Wave -> Formant" },
    { 342, "Formant" },
    { 343, "Velocity" },
    { 344, "Random" },
    { 345, "String Leg Max Up" },
    { 346, "String Leg Max Down" },
    { 348, "Leg>Start" },
    { 349, "Leg>Attack" },
    { 350, "Leg>F.Attack" },
    { 353, "Vel Offs" },
    { 354, "Vel Scale" },
    { 355, "Vel Rnd" },
    { 356, "Stereo Width" },

    // Kind 3, Wavetable
    { 370, "Bank" },
    { 371, "Wave" },
    { 373, "Sync" },
    { 374, "Semi" },
    { 375, "Cent" },
    { 376, "Wavetable Aliasing" },
    { 380, "Osc2 Wave" },
    { 381, "Osc2 Mix" },
    { 382, "Num Osc" },
    { 383, "Spread" },
    { 384, "Detune" },
    { 385, "Focus" },
    { 386, "Voicing" },
    { 387, "Random Phase" },

    // Kind 4, FM
    { 401, "Coarse" },
    { 402, "Fine" },
    { 403, "Thru Mix" },
    { 404, "Depth" },
    { 405, "Vel Sens" },
    { 406, "Lo Scale" },
    { 407, "Breakpoint" },
    { 408, "Hi Scale" },
    { 409, "Coarse" },
    { 410, "Fine" },
    { 411, "Keytrack" },
    { 412, "Depth" },
    { 413, "Vel Sens" },
    { 414, "Lo Scale" },
    { 415, "Breakpoint" },
    { 416, "Hi Scale" },
    { 417, "Env Rate" },
    { 418, "Env Level" },
    { 419, "LF Carrier" },
    { 420, "Vel->Decay" },

    // Kind 5, Analog
    { 433, "Filter" },
    { 434, "Osc1 Phase" },
    { 435, "Wave" },
    { 436, "Highpass Filter" },
    { 437, "Osc1 Mix" },
    { 438, "Semi" },
    { 439, "Cent" },
    { 440, "Minimum Pulse Width" },
    { 441, "Osc2 Semi" },
    { 442, "Osc2 Cent" },
    { 443, "Osc2 Wave" },
    { 444, "Osc3 Wave" },
    { 445, "Osc3 Mix" },
    { 446, "Sub Osc" },
    { 447, "Noise" },
    { 448, "Osc3 Filter Mod" },
    { 449, "Osc2 Mix" },
    { 450, "Wavetable" },
    { 451, "-- REMOVED --" },
    { 452, "Wavetable Aliasing" },
    { 453, "Osc3 Mute" },
};

// Most of these replace a name in the main list, but id 102 has no entry there and gets a name
// from this list alone.
constexpr NameRow analogNames[] = {
    { 67, "Note-on Osc Phase" }, { 68, "Vel to Osc Phase" },  { 69, "Random Osc Phase" },  { 98, "Osc1 Wave" },
    { 99, "Key to Osc1 Wave" },  { 100, "Vel to Osc1 Wave" }, { 101, "Random Osc1 Wave" }, { 102, "Osc2 Wave" },
};

// Covers 76 to 83 without a gap, plus 150 and 155. Several of these ids change their meaning and
// not just their wording: writeLegatoProgramText formats 77 as a note name, where the general text
// is a choice of two words. Names and texts therefore have to be switched together.
constexpr NameRow legatoProgramNames[] = {
    { 76, "Legato (Global!)" }, { 77, "Legato Note Split" }, { 78, "Leg Time Slow" },   { 79, "No Porta Vel" },
    { 80, "Leg Time Fast" },    { 81, "Fast Leg Velo" },     { 82, "Porta Time Slow" }, { 83, "Porta Mode" },
    { 150, "Glide Time Fast" }, { 155, "Legato" },
};

// Spreads the list over one slot for each dispatch id and rejects an id that appears twice. An id
// outside the array would fail the build too, since the function is evaluated as a constant
// expression.
constexpr std::array<const char*, partDispatchIdCount> buildDenseNames()
{
    std::array<const char*, partDispatchIdCount> dense {};
    // Has to run before the names are placed: a fresh slot holds a null pointer, and building a
    // string_view from null is undefined. It also means that a lookup in range returns a usable
    // string even for an id without a name.
    for (auto& n : dense)
        n = "";
    for (const auto& row : names)
    {
        // A text of length zero marks a slot as free, so any name already placed there is noticed.
        // The list itself should therefore not contain empty names, which would pass as free
        // slots.
        if (std::string_view (dense[static_cast<std::size_t> (row.id)]).size() != 0)
            throw "duplicate name"; // a constant-evaluation error
        // Stores the pointer and copies no characters.
        dense[static_cast<std::size_t> (row.id)] = row.name;
    }
    return dense;
}

// Being constexpr, this forces the build to run the function, which makes the throw a compile-time
// error.
constexpr auto denseNames = buildDenseNames();

// N is deduced from the array, so a list can grow without a change here. There is no duplicate
// check as in the main list: if an id stood twice, the first entry would win.
template <std::size_t N>
const char* findName (const NameRow (&table)[N], int id) noexcept
{
    for (const auto& row : table)
        if (row.id == id)
            return row.name;
    // Null, unlike an empty string, tells the caller that there is no replacement and that the
    // main name applies.
    return nullptr;
}
} // namespace

// Returns a string for any int, so the result can be shown without a null test, unlike the results
// of the two functions below.
const char* partParameterName (int dispatchId) noexcept
{
    // Tested before the cast, which would turn a negative id into a huge index.
    if (dispatchId < 0 || dispatchId >= partDispatchIdCount)
        return "";
    return denseNames[static_cast<std::size_t> (dispatchId)];
}

// Looks at the id alone. The caller must have checked that the part is an analog one, or other
// kinds would get oscillator names for ids 67 to 69.
const char* analogPartParameterName (int id) noexcept
{
    return findName (analogNames, id);
}

// Does not know the program type either, so the caller asks only while the legato type is active.
const char* legatoProgramParameterName (int id) noexcept
{
    return findName (legatoProgramNames, id);
}
