/*
 * Turns a stored parameter value between 0 and 1 into the text shown for it, written into a buffer
 * the caller supplies. formatPartValueText tries several sources in a fixed order: texts for the
 * legato program type, cases with code of their own, a table of word lists, a table of number
 * formats, and last a plain percentage. The first source that knows the id wins, so an earlier one
 * hides entries for the same id in a later one. Ids whose text cannot be made from the value and
 * the context are refused before that. Modulation slots have a separate entry point, because their
 * text depends on other fields of the same slot.
 */
#include "engine/parts/PartParameterTexts.h"

#include "engine/ProgramType.h"
#include "engine/parts/PartMath.h"

#include "dsp/common/Curves.h"
#include "dsp/common/NoteNames.h"
#include "dsp/common/SyncDivisions.h"
#include "dsp/common/TextBuffer.h"
#include "dsp/common/UnitValue.h"
#include "dsp/common/ValueFormat.h"
#include "engine/PartDispatchId.h"
#include "engine/parts/AnalogWave.h"
#include "engine/parts/NoteDelayMode.h"
#include "engine/parts/PartModSlots.h"
#include "engine/parts/PartKind.h"

#include <array>
#include <cmath>
#include <initializer_list>

namespace
{

// Choice texts: index int(v * scale), or v > 0.5 when scale is 0; indices past the list give `beyond`.
struct ChoiceRow
{
    // An initializer_list does not own its elements. It works here because the rows are aggregates
    // in a namespace-scope table, which keeps the element arrays alive as long as the table. A
    // copied row still points to those same arrays.
    std::initializer_list<int> ids;
    // For ids cooked as a choice this should equal the scale in the id's PartParameterMap row, for
    // example 7.9 for id 63, so that the word shown matches the index in use.
    float scale;
    // May be shorter than the range of indices: a scale of 7.9 reaches index 7, yet id 444 lists
    // three words.
    std::initializer_list<const char*> texts;
    const char* beyond;
};

// Searched from the top. Id 0 lists On before Off, so a value above 0.5 shows Off, the reverse of
// the other on/off rows. Worked example for id 1: v = 0.2 gives 0.2 * 15.9 = 3.18, index 3,
// Wavetable. The rows for 83 and 155 are not reached under the legato program type, which has its
// own texts for them.
const ChoiceRow choiceRows[] = {
    { { 0 }, 0.0f, { "On", "Off" }, " " },
    { { 1 }, 15.9f, { "Effect", "Drawbar", "Sample", "Wavetable", "FM", "Analog", "Model" }, " " },
    { { 2, 147, 149, 340, 341, 373, 453 }, 0.0f, { "OFF", "ON" }, " " },
    { { 4, 5 }, 3.9f, { "Positive", "Negative", "Bipolar", "Switch" }, " " },
    { { 55 },
      15.9f,
      { "None", "Mod Wheel Up", "Mod Wheel Down", "Sustain Up", "Sustain Down", "Odd Patch Note", "Even Patch Note",
        "Odd Elem Note", "Even Elem Note", "No Arp" },
      " " },
    { { 57 }, 4.9f, { "Off (Poly)", "Lowest Note", "Highest Note", "First Note", "Last Note" }, " " },
    { { 59, 433 }, 0.0f, { "Digital", "Analog" }, " " },
    { { 63 }, 7.9f, { "Off", "Time", "Tempo", "Note Off" }, " " },
    { { 75 }, 0.0f, { "Ignore", "Receive" }, " " },
    { { 83, 84 }, 4.9f, { "Start New Voice", "All Modulation", "Filt+Amp Env", "Filt Env", "New Pitch Only" }, " " },
    { { 85 },
      15.9f,
      { "OFF", "Constant", "Sine", "Triangle", "Sawtooth", "Square", "S+H Random", "S+H Alternate", "Random Drift",
        "Slow Drift" },
      " " },
    { { 86 }, 4.9f, { "Off", "First Note", "Each Note", "Tempo + Note", "Tempo + Beat" }, " " },
    { { 138 }, 0.0f, { "Amp Env Only", "On" }, " " },
    { { 155 }, 0.0f, { "Glitch", "Spike" }, " " },
    { { 144 }, 2.9f, { "Low", "Normal", "High" }, " " },
    { { 145, 146 }, 7.9f, { "None", "Knob 1", "Knob 2", "Knob 3", "Knob 4", "Knob 5", "Knob 6", "None" }, " " },
    { { 222, 227, 232, 309 }, 0.0f, { "Off", "On" }, " " },
    { { 226 }, 3.9f, { "Post Filter", "Pre Filter", "Post Filter (OS)", "Pre Filter (OS)" }, " " },
    { { 308 }, 3.9f, { "Normal", "Velocity", "Mono", "Poly" }, " " },
    { { 310 }, 0.0f, { "Soft", "Loud" }, " " },
    { { 311 }, 0.0f, { "Slow", "Fast" }, " " },
    { { 312 }, 0.0f, { "2nd", "3rd" }, " " },
    { { 380 }, 7.9f, { "Saw", "Square", "Tri", "Saw+Tri", "Noise", "Tab x Nse", "Tab x Tri" }, "" },
    { { 386 }, 6.9f, { "+0", "+12", "-12", "+0/+12", "+0/-12", "+7", "-5" }, " " },
    { { 434 }, 0.0f, { "Normal", "Inverted" }, " " },
    { { 435, 443 }, 7.9f, { "Saw Sync", "Sqr Sync", "Sqr PWM", "Saw Pitch", "Sqr Pitch", "Saw Unison", "Wavetable" }, "" },
    { { 444 }, 7.9f, { "Saw", "Square", "Tri" }, "" },
};

// Formatted texts of one number derived from v.
enum class Arg : uint8_t
{
    linear, // a * v + b
    // Subtracting 0.5 first puts zero in the middle: with a = 200 the text runs from -100 to 100.
    centred, // a * (v - 0.5) + b
    square, // a * v^2 + b
    // Squares the distance from the middle but keeps its sign, giving fine steps around zero. With
    // a = 200, v = 0.75 yields 200 * 0.25 * 0.25 = 12.5, and the ends are at -50 and +50. The
    // row's b is not used.
    signedSquare, // a * (v - 0.5) |v - 0.5|
    // c is added after the cast because a cast to int rounds toward zero. Folding a negative c
    // into b would make the step around zero twice as wide as the others.
    integer, // int(a * v + b) + c, passed as int
    integerSquare, // int(a * v^2), passed as int
    time, // the time text of a * v
    noteName // the note name of int(a * v)
};

struct FormatRow
{
    // Several ids can share a row when both their format and their numbers agree.
    std::initializer_list<int> ids;
    Arg arg;
    // Null for time and noteName, which have formatters of their own. Otherwise the conversion
    // must fit the type that the Arg passes: %d for the two integer modes, a floating-point one
    // such as %.1f for the rest.
    const char* format;
    float a;
    float b = 0.0f;
    // Read by the integer mode alone.
    int c = 0;
};

// Consulted after the word lists. For id 70, v = 0.5 gives 8 * 0.5 + 0.5 = 4.5, cut to 4, minus 4,
// shown as +0; v = 1 gives +4. The added 0.5 there rounds to the nearest step instead of cutting
// down. Rows with 127.9 and no offset cut down, so that v = 1 ends on 127.
const FormatRow formatRows[] = {
    { { 7, 9, 11, 13 }, Arg::linear, "%+.1f", 200.0f, -100.0f },
    { { 49, 50, 407, 415 }, Arg::noteName, nullptr, 127.9f },
    { { 51, 54 }, Arg::integerSquare, "%d", 127.9f },
    { { 52, 53 }, Arg::integer, "%d", 127.9f },
    { { 58 }, Arg::integer, "%d", 47.9f, 0.0f, 1 },
    { { 70 }, Arg::integer, "%+d", 8.0f, 0.5f, -4 },
    { { 71 }, Arg::integer, "%+d", 24.0f, 0.5f, -12 },
    { { 73 }, Arg::linear, "%+.2f", 400.0f, -100.0f },
    { { 78, 90, 92, 94, 96, 111, 112, 115, 126, 127, 130, 150, 417 }, Arg::time, nullptr, 1.0f },
    { { 79,  65,  68,  81,  89,  91,  93,  95,  97,  99,  100, 105, 108, 110,
        114, 117, 118, 119, 120, 129, 132, 133, 134, 135, 137, 141, 143 },
      Arg::linear,
      "%+.0f %%",
      200.0f,
      -100.0f },
    { { 80, 82 }, Arg::signedSquare, "%+.2f", 144.0f },
    { { 107, 354 }, Arg::linear, "%+.0f %%", 400.0f, -100.0f },
    { { 124 }, Arg::square, "%.0f ms", 1000.0f },
    { { 228, 233 }, Arg::square, "%.0f Hz", 15980.0f, 20.0f },
    { { 229, 234 }, Arg::linear, "%.1f dB", 96.0f, -48.0f },
    { { 230, 235 }, Arg::linear, "%.1f", 9.8f, 0.2f },
    { { 231, 236 }, Arg::linear, "%.1f dB", 48.0f, -24.0f },
    { { 313, 314, 315, 316, 317, 318, 319, 320, 321 }, Arg::integer, "%d", 8.9f },
    { { 342 }, Arg::integer, "Frmnt %+d", 24.0f, 0.5f, -12 },
    { { 343 }, Arg::linear, "%+.1f", 24.0f, -12.0f },
    { { 344 }, Arg::linear, "+/- %.1f", 12.0f },
    { { 345, 346 }, Arg::integer, "%d", 35.1f, 0.0f, 1 },
    { { 353 }, Arg::linear, "%+.0f", 256.0f, -128.0f },
    { { 355 }, Arg::linear, "+/- %.0f", 64.0f },
    { { 356 }, Arg::linear, "%+.0f %%", 100.0f },
    { { 374, 438, 441 }, Arg::integer, "%+d", 48.0f, 0.5f, -24 },
    { { 375, 439, 442 }, Arg::signedSquare, "%+.1f", 200.0f },
    { { 402, 410 }, Arg::square, "%.4f", 0.5f },
    { { 406, 408, 414, 416 }, Arg::centred, "%.0f %%", 200.0f },
    { { 440 }, Arg::linear, "%.1f %%", 10.0f },
};

// Passing the list by value copies no elements, just a reference to them.
bool contains (std::initializer_list<int> ids, int id)
{
    for (int i : ids)
        if (i == id)
            return true;
    return false;
}

// Cuts toward zero, so index n begins at v = n / scale. Callers that index an array with the
// result depend on unitValue returning 0 to 1: a scale of 2.9 then gives 0, 1 or 2, matching an
// array of three.
int indexOf (float v, float scale)
{
    return static_cast<int> (unitValue (v) * scale);
}

// The format is a run-time pointer here, so matching it to the arguments is up to the caller: int
// for %d, double for the floating-point conversions, a character pointer for %s. That is why the
// calls cast their floats to double.
template <typename... Args>
void write (char* buffer, std::size_t capacity, const char* format, Args... args)
{
    writeText (buffer, capacity, format, args...);
}

void writeChoice (const ChoiceRow& row, float v, char* buffer, std::size_t capacity)
{
    // Comparing a float for equality is fine here because scale is a literal copied from the table
    // and not a computed value. The two-way case looks at v as passed in, and exactly 0.5 selects
    // the first word.
    const int index = row.scale == 0.0f ? (v > 0.5f ? 1 : 0) : indexOf (v, row.scale);
    // The size is cast to int so that both sides of the comparison are signed. For id 444, v = 0.5
    // gives index 3, one past its three words, and so the beyond text.
    const char* text = index < static_cast<int> (row.texts.size()) ? row.texts.begin()[index] : row.beyond;
    copyText (buffer, capacity, text);
}

void writeFormatted (const FormatRow& row, float v, char* buffer, std::size_t capacity)
{
    const float x = unitValue (v);
    // Each of the eight Arg values has a case and there is no default. A mode added to the enum
    // without a case here would leave the buffer unwritten.
    switch (row.arg)
    {
        case Arg::linear: write (buffer, capacity, row.format, static_cast<double> (row.a * x + row.b)); break;
        case Arg::centred:
            write (buffer, capacity, row.format, static_cast<double> (row.a * (x - 0.5f) + row.b));
            break;
        case Arg::square: write (buffer, capacity, row.format, static_cast<double> (row.a * (x * x) + row.b)); break;
        case Arg::signedSquare:
            write (buffer, capacity, row.format, static_cast<double> (row.a * ((x - 0.5f) * std::fabs (x - 0.5f))));
            break;
        // The offset c stands outside the cast on purpose. For id 58, v = 0 gives 0 + 1 and v = 1
        // gives 47 + 1, so the text runs from 1 to 48.
        case Arg::integer: write (buffer, capacity, row.format, static_cast<int> (row.a * x + row.b) + row.c); break;
        // Squares before cutting to int, which makes low values finer: 127.9 * 0.5 * 0.5 = 31.975
        // shows as 31.
        case Arg::integerSquare: write (buffer, capacity, row.format, static_cast<int> (row.a * (x * x))); break;
        case Arg::time: formatTime (buffer, capacity, row.a * x); break;
        case Arg::noteName: formatNoteName (buffer, capacity, static_cast<int> (row.a * x), false); break;
    }
}

// Texts that program type 14 gives to ids 65-143 and the legato ids.
bool writeLegatoProgramText (int id, float v, char* buffer, std::size_t capacity)
{
    // The formulas use x, while the two-way tests compare v itself with 0.5.
    const float x = unitValue (v);
    using P = PartParameterId;
    // Ids not listed return false with the buffer untouched, and the caller goes on to the general
    // texts. Several ids here, such as glide, also have a general text, so this function has to be
    // asked first.
    switch (id)
    {
        case toInt (P::glide): copyText (buffer, capacity, v > 0.5f ? "On" : "Off"); return true;
        case toInt (P::glideType): formatNoteName (buffer, capacity, static_cast<int> (127.9f * x), false); return true;
        // Half the general range: v = 1 stands for 0.5 in formatTime's unit, where the general
        // text for this id would pass 1.
        case toInt (P::glideTime): formatTime (buffer, capacity, x / 2.0f); return true;
        case toInt (P::velocityToTime):
        {
            // The scale 128.9 allows one step beyond 127. Index 128 needs v of at least 128 /
            // 128.9, about 0.993, and is shown as a word instead of a number.
            const int n = static_cast<int> (128.9f * x);
            if (n == 128)
                copyText (buffer, capacity, "Always");
            else
                write (buffer, capacity, "%d", n);
            return true;
        }
        case toInt (P::attackBend): write (buffer, capacity, "%.0f ms", static_cast<double> (200.0f * x)); return true;
        case toInt (P::releaseBend): formatTime (buffer, capacity, x / 2.0f); return true;
        case toInt (P::legatoRetrigger):
            copyText (buffer, capacity, v > 0.5f ? "Old & New Voice" : "New Voice Only");
            return true;
        case toInt (P::bendTime): formatTime (buffer, capacity, 0.3f * x); return true;
        case toInt (P::glitchMode): copyText (buffer, capacity, v > 0.5f ? "Leg" : "No Leg"); return true;
        // These ids share one plain 0 to 127 display in place of the signed percentage they have
        // in formatRows. The middle position v = 0.5 therefore reads 63 here and +0 % under other
        // program types.
        case toInt (P::velocityToDelay):
        case toInt (P::velocityToStartPoint):
        case toInt (P::velocityToDepth):
        case toInt (P::modEnvLevel1):
        case toInt (P::modEnvLevel2):
        case toInt (P::modEnvLevel3):
        case toInt (P::modEnvSustainLevel):
        case toInt (P::modEnvLevel5):
        case toInt (P::keyToWave):
        case toInt (P::velocityToWave):
        case toInt (P::velocityToResonance):
        case toInt (P::filterVelocity):
        case toInt (P::filterEnvAmount):
        case toInt (P::filterFade):
        case toInt (P::filterVelocityToLevel):
        case toInt (P::filterVelocityToAttack):
        case toInt (P::filterVelocityToDecay):
        case toInt (P::filterDecayKeytrack):
        case toInt (P::fade):
        case toInt (P::velocityToLevel):
        case toInt (P::velocityToAttack):
        case toInt (P::velocityToDecay):
        case toInt (P::decayKeytrack):
        case toInt (P::releaseKeytrack):
        case toInt (P::panKeytrack):
        case toInt (P::alternatingPan): write (buffer, capacity, "%d", static_cast<int> (127.9f * x)); return true;
        default: return false;
    }
}

void writeTimbreText (float v, const PartTextContext& context, char* buffer, std::size_t capacity)
{
    const double percent = 100.0 * static_cast<double> (unitValue (v));
    // Stays null when neither the part kind nor the analog wave has a text, and a dash is written
    // in that case.
    const char* format = nullptr;
    switch (context.kind)
    {
        case part_kind::sample:
            // Returns early because this reading is centred, from -100 % to 100 % with 0 at v =
            // 0.5, while the formats below share the 0 to 100 figure in percent.
            if (context.waveToFormant != 0)
            {
                write (buffer, capacity, "Formant: %.0f %%", static_cast<double> (200.0f * (unitValue (v) - 0.5f)));
                return;
            }
            format = "Smp-Start: %.0f %%";
            break;
        case part_kind::wavetable: format = "Tab-Pos: %.0f %%"; break;
        case part_kind::fm: format = "FM Mod: %.0f %% "; break;
        case part_kind::analog:
            // The context value is cast without a check; a number that matches no wave falls to
            // the default and ends as a dash.
            switch (static_cast<AnalogWave> (context.analogWave))
            {
                case AnalogWave::sawSync:
                case AnalogWave::squareSync: format = "Sync-F: %.0f %%"; break;
                case AnalogWave::squarePwm: format = "PW: %.0f %%"; break;
                case AnalogWave::sawPitch:
                case AnalogWave::squarePitch: format = "Pitch: %.0f %%"; break;
                case AnalogWave::sawUnison: format = "Detune: %.0f %%"; break;
                case AnalogWave::wavetable: format = "Tab-Pos: %.0f %%"; break;
                default: break;
            }
            break;
        default: break;
    }
    if (format == nullptr)
        copyText (buffer, capacity, "-");
    else
        write (buffer, capacity, format, percent);
}

// The texts computed case by case; false when the id has none of its own here.
bool writeSpecialText (int id, float v, const PartTextContext& context, char* buffer, std::size_t capacity)
{
    const float x = unitValue (v);
    using P = PartParameterId;
    using D = PartDispatchId;
    // False means that the caller should go on to the tables. That covers the ids not listed and
    // also startPoint on parts that are not analog.
    switch (id)
    {
        case toInt (P::ecoMode):
            // Brackets show that the chosen mode differs from the one ecoFlag reports: XXL appears
            // bare for a flag of 0 and ECO for a flag of 1. With any other flag both appear in
            // brackets.
            if (v > 0.5f)
                copyText (buffer, capacity, context.ecoFlag == 0 ? "XXL" : "(XXL)");
            else
                copyText (buffer, capacity, context.ecoFlag == 1 ? "ECO" : "(ECO)");
            return true;
        case toInt (P::muteCondition):
        {
            static constexpr const char* texts[] = { "None", "Mute Same Note", "Mute Other Elems", "Mute Whole Patch",
                                                     "None" };
            // Indices 0 to 4 read the array, and from 5 on the text is a group number. The test
            // keeps texts[n] inside its five entries. v = 1 gives index 15, shown as Mute Group
            // 11.
            const int n = indexOf (v, 15.9f);
            if (n >= 5)
                write (buffer, capacity, "Mute Group %d", n - 4);
            else
                copyText (buffer, capacity, texts[n]);
            return true;
        }
        case toInt (P::monoUnisonVoices):
        {
            // The number shown is one more than the index: index 1 reads 2 voices and index 7
            // reads 8 voices, so a single voice appears as OFF.
            const int n = indexOf (v, 7.9f);
            if (n == 0)
                copyText (buffer, capacity, "OFF");
            else
                write (buffer, capacity, "%d voices", n + 1);
            return true;
        }
        case toInt (P::unisonDetune):
            // Follows the same cube as the cooked setting, so the middle position shows 12.5 c and
            // the top 100.0 c.
            write (buffer, capacity, "%.1f c", static_cast<double> (100.0f * x * x * x));
            return true;
        case toInt (P::delayTime):
            // The text depends on a second parameter. storedDelayMode is still a raw 0 to 1 value,
            // so it is decoded here with the 7.9 that the delay mode itself uses; a change of that
            // scale has to reach this line too. For tempo the value is reversed before it picks a
            // division, unlike for the LFO rate below.
            if (indexOf (context.storedDelayMode, 7.9f) == toInt (NoteDelayMode::tempo))
                formatSyncDivision (buffer, capacity, 1.0f - x);
            else
                formatTime (buffer, capacity, x);
            return true;
        case toInt (P::startPoint):
            // Only analog parts read this as a phase in degrees. For the others the id is in
            // neither table, so it ends as the plain percentage.
            if (context.kind != part_kind::analog)
                return false;
            write (buffer, capacity, "%.0f deg", static_cast<double> (360.0f * x));
            return true;
        case toInt (P::cents):
        {
            const float s = (x - 0.5f) * std::fabs (x - 0.5f);
            // Below this limit the number would be under 200 * 0.00025 = 0.05 and round to zero
            // with a plus or minus sign in front. A fixed text without a sign avoids that flicker
            // around the middle.
            if (std::fabs (s) < 0.00025f)
                copyText (buffer, capacity, " 0.0");
            else
                write (buffer, capacity, "%+.1f", static_cast<double> (200.0f * s));
            return true;
        }
        case toInt (P::randomPitch):
            write (buffer, capacity, "%.3f cents", static_cast<double> (12.0f * x * x * x * x));
            return true;
        case toInt (P::glide):
        {
            static constexpr const char* texts[] = { "Off", "Legato", "On" };
            copyText (buffer, capacity, texts[indexOf (v, 2.9f)]);
            return true;
        }
        case toInt (P::glideType): copyText (buffer, capacity, v > 0.5f ? "Analog" : "Digital"); return true;
        case toInt (P::lfo3Rate):
            // Indices 3 and 4 are the two tempo modes, where the value picks a note division. In
            // the other modes it is a rate on an exponential scale, from about 0.03 Hz through 1
            // Hz at x = 0.5 to about 30 Hz.
            if (indexOf (context.storedLfoMode, 4.9f) > 2)
                formatSyncDivision (buffer, capacity, x);
            else
                write (buffer, capacity, "%.2f Hz", static_cast<double> (std::exp (6.8024f * x - 3.4012f)));
            return true;
        case toInt (P::lfo3Phase):
            // The top tenth of the range stands for random. The factor 400 makes the rest span a
            // full turn, since 400 * 0.9 = 360.
            if (v > 0.9f)
                copyText (buffer, capacity, "Random");
            else
                write (buffer, capacity, "%.0f deg", static_cast<double> (400.0f * x));
            return true;
        case toInt (P::wave): writeTimbreText (v, context, buffer, capacity); return true;
        case toInt (P::filterMode):
        {
            static constexpr const char* texts[] = { "Off",     "Low 24",  "Low 12",   "Band 18", "Band 12",
                                                     "High 12", "Peak EQ", "Presence", "Damper" };
            // Nine indices have names; 9 to 15 show the bare number in brackets, which also keeps
            // texts[n] within the array.
            const int n = indexOf (v, 15.9f);
            if (n >= 9)
                write (buffer, capacity, "(%d)", n);
            else
                copyText (buffer, capacity, texts[n]);
            return true;
        }
        case toInt (P::outputLevel):
        case toInt (D::effectSend1):
        case toInt (D::effectSend2):
        case toInt (D::effectSend3):
        case toInt (D::effectSend4):
            // Near zero the logarithm would head for minus infinity, so a fixed text takes over
            // below 0.01, where the formula gives about -68 dB. The gain is 4x², the curve of the
            // sends in PartParameterMap: v = 0.5 reads +0.0 dB and v = 1 reads +12.0 dB.
            if (v < 0.01f)
                write (buffer, capacity, "-%s", "oo");
            else
                write (buffer, capacity, "%+.1f dB", static_cast<double> (20.0f * std::log10 (4.0f * x * x)));
            return true;
        case toInt (P::outputPan): formatPan (buffer, capacity, x); return true;
        case toInt (P::undampedAbove):
        {
            // The scale gives 0 to 128. Index 0 is shown with the name of 128, so the bottom and
            // the top of the range read alike.
            int n = indexOf (v, 128.9f);
            formatNoteName (buffer, capacity, n == 0 ? 128 : n, false);
            return true;
        }
        case toInt (D::effectOutput):
        {
            // The first two indices are words and the outputs count from 0 after them: index 2
            // reads Out +0 and index 15 reads Out +13.
            const int n = indexOf (v, 15.9f);
            if (n >= 2)
                write (buffer, capacity, "Out +%d", n - 2);
            else
                copyText (buffer, capacity, n == 0 ? "Off" : "Split");
            return true;
        }
        case toInt (D::wavetableSpare): copyText (buffer, capacity, " "); return true;
        case toInt (D::oscillatorCount):
        {
            static constexpr int counts[] = { 1, 2, 3, 5, 7, 9 };
            // The value selects from the list and is not the count itself: v = 0.5 gives index 2
            // and so 3. The scale 5.9 fits six entries, and both have to change together.
            write (buffer, capacity, "%d", counts[indexOf (v, 5.9f)]);
            return true;
        }
        case toInt (D::fmCoarse1):
        case toInt (D::fmCoarse2):
            write (buffer, capacity, "%.1f", static_cast<double> (ratioFromValue (x)));
            return true;
        case toInt (D::fmEnvLevel):
            // The range is folded at the middle. Going up, the lower half reads To 0 % to To 100
            // %, then the upper half falls from near 100 % to From 0 %, so v = 0.25 reads To 50 %
            // and v = 0.75 reads From 50 %.
            if (v <= 0.5f)
                write (buffer, capacity, "To %.0f %%", static_cast<double> (200.0f * x));
            else
                write (buffer, capacity, "From %.0f %%", static_cast<double> (200.0f * (1.0f - x)));
            return true;
        case toInt (D::fmLowCarrier):
            // The bottom twentieth of the range counts as off. Above it the fourth power spreads
            // out the low frequencies, with 50 Hz reached at v = 1.
            if (v <= 0.05f)
                copyText (buffer, capacity, "OFF");
            else
                write (buffer, capacity, "%.2f Hz", static_cast<double> (50.0f * x * x * x * x));
            return true;
        default: return false;
    }
}

// Names the ids whose text cannot be worked out from the value and the context, such as banks,
// waves and knob destinations. The caller of formatPartValueText has to supply those texts.
bool needsCollaborators (int id)
{
    using P = PartParameterId;
    using D = PartDispatchId;
    const auto is = [id] (D d) { return id == toInt (d); };
    // Both ends count as inside, matching the First and Last enumerators.
    const auto within = [id] (int first, int last) { return id >= first && id <= last; };
    return isKnobDestination (id) || within (toInt (P::modSlotFirst), toInt (P::modSlotLast)) || is (D::effectChoice)
           || within (toInt (D::effectParameterFirst), toInt (D::effectParameterLast)) || is (D::drawbarBank)
           || is (D::drawbarItem) || is (D::sampleBank) || is (D::sampleWave) || is (D::wavetableBank)
           || is (D::wavetableWave) || is (D::analogWavetable);
}
} // namespace

// False has one meaning, that the text must come from elsewhere, and the buffer is then untouched.
// Past the first test each path writes a text and returns true.
bool formatPartValueText (int id, float v, const PartTextContext& context, char* buffer, std::size_t capacity)
{
    // Has to come first. Later on these ids would reach the percentage at the end and get a
    // misleading number in place of a refusal.
    if (needsCollaborators (id))
        return false;
    // Asked before the special cases because both know ids such as glide and glideType, and the
    // legato reading must win while that program type is active.
    if (context.programType == program_type::legato && writeLegatoProgramText (id, v, buffer, capacity))
        return true;
    if (writeSpecialText (id, v, context, buffer, capacity))
        return true;
    // Searched row by row, with the first row that holds the id deciding. An id present in both
    // tables would take its words from here and not the number format below.
    for (const auto& row : choiceRows)
        if (contains (row.ids, id))
        {
            writeChoice (row, v, buffer, capacity);
            return true;
        }
    for (const auto& row : formatRows)
        if (contains (row.ids, id))
        {
            writeFormatted (row, v, buffer, capacity);
            return true;
        }
    // The fallback for ids that no source knows. It scales v directly, without the unitValue step
    // the other texts use.
    write (buffer, capacity, "%.0f %%", static_cast<double> (100.0f * v));
    return true;
}

// modifier and destination are decoded indices of the same slot, not raw values, and the caller
// has to pass the current ones: the first decides the unit of the parameter field, the second that
// of the depth. The id is used just to tell which field of a slot is meant.
void formatPartModSlotText (int id, float v, int modifier, int destination, int kind, char* buffer, std::size_t capacity)
{
    const float x = unitValue (v);
    switch (partModFieldOf (id))
    {
        case PartModField::source:
        case PartModField::modifier:
        {
            // Sources and modifiers share one range of indices, 0 to 71. The source names are
            // tried first, and the modifier names fill the gaps for a modifier field.
            const int n = indexOf (v, 71.9f);
            const char* name = partModSourceName (n);
            if (name == nullptr && partModFieldOf (id) == PartModField::modifier)
                name = partModModifierName (n);
            // An unnamed source up to index 44 refers to another row of the slots. Subtracting 28
            // makes index 29 Row 1 and index 44 Row 16.
            if (name == nullptr && partModFieldOf (id) == PartModField::source && n <= 44)
            {
                write (buffer, capacity, "Row %d", n - 28);
                return;
            }
            copyText (buffer, capacity, name != nullptr ? name : "");
            return;
        }
        case PartModField::destination:
            copyText (buffer, capacity, partModDestinationName (indexOf (v, 15.9f), kind));
            return;
        case PartModField::parameter:
            // The unit follows the modifier, and each branch has its own range: 29 to 31 a cubed
            // scale from -10 to +10, 37 from -4 to +4 cycles, 41 and 42 whole numbers from 2 to
            // 32, 45 and 46 from about 0.1 to 10 Hz with 1 Hz in the middle. Modifiers not tested
            // for show a signed percentage, so a new one with another unit needs its branch before
            // the last else.
            if (modifier >= 29 && modifier <= 31)
            {
                const float c = x - 0.5f;
                write (buffer, capacity, "%+.3f", static_cast<double> (80.0f * c * c * c));
            }
            else if (modifier == 37)
                write (buffer, capacity, "%.2f cyc", static_cast<double> (8.0f * (x - 0.5f)));
            else if (modifier == 41 || modifier == 42)
                write (buffer, capacity, "%d", 2 + static_cast<int> (30.9f * x * x));
            else if (modifier == 43 || modifier == 44 || (modifier >= 53 && modifier <= 56))
                formatTime (buffer, capacity, x);
            else if (modifier == 45 || modifier == 46)
                write (buffer, capacity, "%.2f Hz", static_cast<double> (std::exp (4.6051702f * (x - 0.5f))));
            else if (modifier >= 47 && modifier <= 52)
            {
                // Stretches x to -1 to 1. formatTime then gets the size alone and the sign is put
                // in front as text; exactly in the middle, p = 0 takes the minus sign.
                const float p = 2.0f * x - 1.0f;
                char time[16] {};
                formatTime (time, sizeof (time), std::fabs (p));
                write (buffer, capacity, "%s%s", p > 0.0f ? "+" : "-", time);
            }
            else
                write (buffer, capacity, "%+.1f %%", static_cast<double> (200.0f * x - 100.0f));
            return;
        case PartModField::depth:
        {
            // The signed square gives fine control around zero and reaches 0.25 at the ends, which
            // explains the factors: 48 gives a range of -12 to +12 for destination 1, and 400
            // gives -100 % to +100 % for the others.
            const float s = (x - 0.5f) * std::fabs (x - 0.5f);
            if (destination == 1)
                write (buffer, capacity, "%+.2f", static_cast<double> (48.0f * s));
            else
                write (buffer, capacity, "%+.1f %%", static_cast<double> (400.0f * s));
            return;
        }
    }
}
