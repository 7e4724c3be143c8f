/*
 * Turns a global parameter's 0..1 value into the text a user reads. The entry point at the end
 * rejects unused ids, replaces NaN, then sends arpeggiator settings and arpeggiator steps to their
 * own helpers and formats the rest in one switch. Values that choose from a list go through a
 * clamped index, so a name table is not read past its end. Some texts also depend on other stored
 * values, which the caller must supply in the context.
 */
#include "engine/core/GlobalParameterTables.h"

#include "dsp/common/NoteNames.h"
#include "dsp/common/SyncDivisions.h"
#include "dsp/common/TextBuffer.h"
#include "dsp/common/ValueFormat.h"
#include "engine/GlobalParameterId.h"
#include "engine/core/Arpeggiator.h"
#include "engine/core/BendRangeMode.h"
#include "engine/core/GlobalLfoMode.h"

#include <cmath>

namespace
{
using namespace global_parameters;

double d (float v)
{
    return static_cast<double> (v);
}

// int(scale x v), kept inside 0..count - 1 (NaN counts as 0).
int pick (float v, float scale, int count)
{
    // The scale sits just below the count so that 1.0 still lands on the last entry: with 15.9 and
    // 16, v = 1 gives 15 and v = 0.5 gives 7.
    const int index = clampedTableIndex (v, scale, count);
    return index < 0 ? 0 : index;
}

void percent (char* out, std::size_t cap, float v)
{
    writeText (out, cap, "%.0f %%", d (100.0f * v));
}

void onOff (char* out, std::size_t cap, float v)
{
    copyText (out, cap, v > 0.5f ? "ON" : "OFF");
}

void noteName (char* out, std::size_t cap, int note)
{
    formatNoteName (out, cap, note, false);
}

void bendRangeText (char* out, std::size_t cap, float v)
{
    // Sixteen choices; those without a special case show their own index as the number.
    const int m = pick (v, 15.9f, 16);
    switch (static_cast<BendRangeMode> (m))
    {
        case BendRangeMode::none: copyText (out, cap, "0"); break;
        case BendRangeMode::semitoneSteps: copyText (out, cap, "12 Q"); break;
        case BendRangeMode::harmonic: copyText (out, cap, "Harm"); break;
        case BendRangeMode::twoOctaves: copyText (out, cap, "24"); break;
        default: writeText (out, cap, "%d", m); break;
    }
}

void lfoRateText (char* out, std::size_t cap, float v, float modeValue)
{
    // The free rate is exponential: v = 0 gives 0.03 Hz, 0.5 gives 1.00 Hz and 1 gives 30.00 Hz.
    // In a tempo mode the same value reads as a sync division instead.
    if (followsTempo (static_cast<int> (4.9f * modeValue)))
        formatSyncDivision (out, cap, v);
    else
        writeText (out, cap, "%.2f Hz", d (std::exp (6.8024f * v - 3.4012f)));
}

void arpeggiatorStepText (char* out, std::size_t cap, int id, float v, float arpeggiatorMode)
{
    using Field = Arpeggiator::StepField;
    // The ids of a step's fields follow one another, so the remainder of the distance from the
    // first step id tells the field, whatever the step.
    switch (static_cast<Field> ((id - toInt (GlobalParameterId::arpeggiatorStepFirst)) % Arpeggiator::stepFields))
    {
        case Field::pitch:
            // In this mode the pitch value is a plain number from 0 to 16; in the others it is a
            // signed offset from -24 to +24, with v = 0.5 showing +0.
            if (pick (arpeggiatorMode, 15.9f, 16) == Arpeggiator::elementSequence)
                writeText (out, cap, "%d", static_cast<int> (16.0f * v + 0.5f));
            else
                writeText (out, cap, "%+d", static_cast<int> (48.0f * v + 0.5f) - 24);
            break;
        // Full scale is 200 %, so unity sits at v = 0.5.
        case Field::velocityScale: writeText (out, cap, "%.0f %%", d (200.0f * v)); break;
        case Field::gate: percent (out, cap, v); break;
        default: writeText (out, cap, "%+.0f", d (200.0f * v - 100.0f)); break; // the values A and B
    }
}

void arpeggiatorText (char* out, std::size_t cap, int id, float v)
{
    using G = GlobalParameterId;
    switch (static_cast<G> (id))
    {
        case G::arpeggiatorOn:
        case G::arpeggiatorHold: onOff (out, cap, v); break;
        case G::arpeggiatorMode:
        {
            // The index can reach 15 but there are ten names; the check keeps 10 to 15 out of the
            // table and shows them as a blank.
            const int m = pick (v, 15.9f, 16);
            copyText (out, cap, m < 10 ? arpeggiatorModeNames[m] : " ");
            break;
        }
        case G::arpeggiatorOctaves: writeText (out, cap, "%d", 1 + pick (v, 3.9f, 4)); break;
        case G::arpeggiatorSteps:
        {
            // 0 stands for the default length, 1 to 16 for an explicit number of steps.
            const int n = pick (v, 16.9f, 17);
            if (n == 0)
                copyText (out, cap, "Default");
            else
                writeText (out, cap, "%d", n);
            break;
        }
        case G::arpeggiatorStart:
        {
            // Eight index values share three names; the rest give an empty text.
            const int n = pick (v, 7.9f, 8);
            copyText (out, cap, n < 3 ? arpeggiatorTriggerNames[n] : "");
            break;
        }
        case G::arpeggiatorRate: formatSyncDivision (out, cap, v); break;
        // Runs from 50.00 % at v = 0 to 83.33 % at v = 1.
        case G::arpeggiatorSwing: writeText (out, cap, "%.2f %%", d (33.3333f * v + 50.0f)); break;
        case G::arpeggiatorTranspose: writeText (out, cap, "%+d", static_cast<int> (48.0f * v + 0.5f) - 24); break;
        case G::arpeggiatorSplitNote:
        // Has 129 values, so the top of the range yields 128, one above the highest MIDI note.
        case G::arpeggiatorNoteValue: noteName (out, cap, pick (v, 128.9f, 129)); break;
        case G::arpeggiatorKey: copyText (out, cap, keyNames[pick (v, 23.9f, 25)]); break;
        default: percent (out, cap, v); break;
    }
}
} // namespace

void formatGlobalParameterText (int id, float v, const GlobalTextContext& context, char* out, std::size_t cap)
{
    if (id < 0 || id >= usedCount)
    {
        copyText (out, cap, "-");
        return;
    }
    // Must come before the formatting below, which converts v to int directly in several places;
    // that conversion is undefined for NaN.
    if (std::isnan (v))
        v = 0.0f;

    // Phrase selections count as arpeggiator settings too, but are left for the switch below.
    if (isArpeggiatorSetting (id) && ! isPhraseSelection (id))
    {
        arpeggiatorText (out, cap, id, v);
        return;
    }
    if (isArpeggiatorStep (id))
    {
        arpeggiatorStepText (out, cap, id, v, context.arpeggiatorMode);
        return;
    }

    using G = GlobalParameterId;
    switch (static_cast<G> (id))
    {
        case G::engineMute: copyText (out, cap, v > 0.5f ? "MUTE" : "-"); break;
        case G::qualityMode: copyText (out, cap, qualityNames[pick (v, 2.9f, 3)]); break;
        case G::storedSwitch:
        case G::storedOnOff: onOff (out, cap, v); break;
        case G::portamentoMode: copyText (out, cap, portamentoNames[pick (v, 3.9f, 4)]); break;
        case G::phraseBank:
        case G::phraseItem: copyText (out, cap, " "); break;
        case G::keyScalingLow:
        case G::keyScalingHigh: noteName (out, cap, pick (v, 127.9f, 128)); break;
        case G::keyScalingFade:
        // The square gives finer steps at short fades: v = 0.5 shows 31, v = 1 shows 127.
        case G::velocityScalingFade: writeText (out, cap, "%d", static_cast<int> (127.9f * v * v)); break;
        case G::velocityScalingLow:
        case G::velocityScalingHigh: writeText (out, cap, "%d", pick (v, 127.9f, 128)); break;
        // Uses the same rounding as GlobalParameters::apply, so the text agrees with the
        // transposition in force: v = 0.5 is +0, v = 1 is +36.
        case G::transpose: writeText (out, cap, "%+d", static_cast<int> (72.0f * v + 0.5f) - 36); break;
        case G::fineTune: writeText (out, cap, "%+.1f", d (200.0f * v - 100.0f)); break;
        case G::globalMono: copyText (out, cap, monoNames[pick (v, 1.9f, 2)]); break;
        case G::polyphony: writeText (out, cap, "%d", 1 + pick (v, 95.9f, 96)); break;
        case G::masterLevel:
        case G::sendFeed:
        case G::sendLevel1:
        case G::sendLevel2:
        case G::sendLevel3:
        case G::sendLevel4:
        case G::volume: formatLevel (out, cap, v); break;
        case G::effectOutputBus:
        {
            const int b = pick (v, 32.9f, 33);
            if (b == 0)
                copyText (out, cap, "OFF");
            else
                writeText (out, cap, "%d", b);
            break;
        }
        case G::insertsFirst: copyText (out, cap, v > 0.5f ? "Inserts First" : "Inserts Last"); break;
        case G::sustainCatch:
            // The stored word decides between OFF and a percentage; v only supplies the number.
            if (context.sustainCatch != 0)
                percent (out, cap, v);
            else
                copyText (out, cap, "OFF");
            break;
        case G::lfoRateBlend:
        {
            // Three independent switches packed in one value: v = 0.7 gives 5, bits 0 and 2, shown
            // as "1 - 3".
            const int bits = pick (v, 7.9f, 8);
            writeText (out, cap, "%c %c %c", (bits & 1) != 0 ? '1' : '-', (bits & 2) != 0 ? '2' : '-',
                       (bits & 4) != 0 ? '3' : '-');
            break;
        }
        // Zero lies at v = 0.375, the same centre that apply subtracts; the number shown is four
        // times the shared word.
        case G::dynamics: writeText (out, cap, "%+.2f", d (4.0f * v - 1.5f)); break;
        case G::ensembleModel: copyText (out, cap, v > 0.5f ? "Model 2" : "Model 1"); break;
        case G::ensembleHold: copyText (out, cap, ensembleHoldNames[pick (v, 2.9f, 3)]); break;
        case G::ensembleSize: copyText (out, cap, ensembleSizeNames[pick (v, 2.9f, 3)]); break;
        case G::bendRangeUp:
        case G::bendRangeDown: bendRangeText (out, cap, v); break;
        case G::tuning2Bank: copyText (out, cap, context.tuningBankName[1]); break;
        case G::tuning2Item: copyText (out, cap, context.tuningItemName[1]); break;
        case G::tuning1Bank: copyText (out, cap, context.tuningBankName[0]); break;
        case G::tuning1Item: copyText (out, cap, context.tuningItemName[0]); break;
        case G::tuning2BaseKey:
        // The added half rounds to the nearest key: v = 0 gives note 48, 0.5 gives 60 and 1 gives
        // 72.
        case G::tuning1BaseKey: noteName (out, cap, static_cast<int> (24.0f * v + 48.5f)); break;
        // A square law that keeps its sign around the centre: v = 0.75 gives +100 %, 0.25 gives
        // -100 % and 1 gives +400 %.
        case G::tuning1Depth: writeText (out, cap, "%+.1f %%", d (1600.0f * std::fabs (v - 0.5f) * (v - 0.5f))); break;
        case G::lfo1Waveform:
        case G::lfo2Waveform:
        {
            // Indices 10 to 15 have no name and read as OFF.
            const int w = pick (v, 15.9f, 16);
            copyText (out, cap, w < 10 ? lfoWaveformNames[w] : "OFF");
            break;
        }
        case G::lfo1Mode:
        case G::lfo2Mode: copyText (out, cap, lfoModeNames[pick (v, 4.9f, 5)]); break;
        case G::lfo1Rate: lfoRateText (out, cap, v, context.lfoMode[0]); break;
        case G::lfo2Rate:
            // With either of the first two waveform indices the second LFO's rate shows as a dash.
            if (pick (context.lfo2Waveform, 15.9f, 16) < 2)
                copyText (out, cap, "-");
            else
                lfoRateText (out, cap, v, context.lfoMode[1]);
            break;
        case G::lfo1Phase:
        case G::lfo2Phase:
            // Phases use only the range up to 0.9, which is 360 degrees; anything above it means a
            // random phase.
            if (v > 0.9f)
                copyText (out, cap, "Random");
            else
                writeText (out, cap, "%.0f deg", d (400.0f * v));
            break;
        case G::storedNumber:
        {
            const int n = pick (v, 64.9f, 65);
            if (n == 0)
                copyText (out, cap, "-");
            else
                writeText (out, cap, "%d", n);
            break;
        }
        case G::storedNote: noteName (out, cap, pick (v, 128.9f, 129)); break;
        // Any used id without a case of its own reads as a plain percentage.
        default: percent (out, cap, v); break;
    }
}
