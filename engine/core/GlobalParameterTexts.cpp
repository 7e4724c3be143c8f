#include "engine/core/GlobalParameterTables.h"

#include "dsp/common/NoteNames.h"
#include "dsp/common/SyncDivisions.h"
#include "dsp/common/TextBuffer.h"
#include "dsp/common/ValueFormat.h"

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
    const int m = pick (v, 15.9f, 16);
    switch (m)
    {
        case 0: copyText (out, cap, "0"); break;
        case 13: copyText (out, cap, "12 Q"); break;
        case 14: copyText (out, cap, "Harm"); break;
        case 15: copyText (out, cap, "24"); break;
        default: writeText (out, cap, "%d", m); break;
    }
}

void lfoRateText (char* out, std::size_t cap, float v, float modeValue)
{
    if (static_cast<int> (4.9f * modeValue) > 2)
        formatSyncDivision (out, cap, v);
    else
        writeText (out, cap, "%.2f Hz", d (std::exp (6.8024f * v - 3.4012f)));
}

void arpeggiatorStepText (char* out, std::size_t cap, int id, float v, float arpeggiatorMode)
{
    switch ((id - 172) % 5)
    {
        case 0:
            if (pick (arpeggiatorMode, 15.9f, 16) == 8)
                writeText (out, cap, "%d", static_cast<int> (16.0f * v + 0.5f));
            else
                writeText (out, cap, "%+d", static_cast<int> (48.0f * v + 0.5f) - 24);
            break;
        case 1: writeText (out, cap, "%.0f %%", d (200.0f * v)); break;
        case 2: percent (out, cap, v); break;
        default: writeText (out, cap, "%+.0f", d (200.0f * v - 100.0f)); break;
    }
}

void arpeggiatorText (char* out, std::size_t cap, int id, float v)
{
    switch (id)
    {
        case 17:
        case 18: onOff (out, cap, v); break;
        case 19:
        {
            const int m = pick (v, 15.9f, 16);
            copyText (out, cap, m < 10 ? arpeggiatorModeNames[m] : " ");
            break;
        }
        case 20: writeText (out, cap, "%d", 1 + pick (v, 3.9f, 4)); break;
        case 21:
        {
            const int n = pick (v, 16.9f, 17);
            if (n == 0)
                copyText (out, cap, "Default");
            else
                writeText (out, cap, "%d", n);
            break;
        }
        case 22:
        {
            const int n = pick (v, 7.9f, 8);
            copyText (out, cap, n < 3 ? arpeggiatorTriggerNames[n] : "");
            break;
        }
        case 23: formatSyncDivision (out, cap, v); break;
        case 25: writeText (out, cap, "%.2f %%", d (33.3333f * v + 50.0f)); break;
        case 28: writeText (out, cap, "%+d", static_cast<int> (48.0f * v + 0.5f) - 24); break;
        case 29:
        case 30: noteName (out, cap, pick (v, 128.9f, 129)); break;
        case 33: copyText (out, cap, keyNames[pick (v, 23.9f, 25)]); break;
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
    if (std::isnan (v))
        v = 0.0f;

    if (id >= 17 && id <= 33 && id != 26 && id != 27)
    {
        arpeggiatorText (out, cap, id, v);
        return;
    }
    if (id >= 172)
    {
        arpeggiatorStepText (out, cap, id, v, context.arpeggiatorMode);
        return;
    }

    switch (id)
    {
        case 0: copyText (out, cap, v > 0.5f ? "MUTE" : "-"); break;
        case 1: copyText (out, cap, qualityNames[pick (v, 2.9f, 3)]); break;
        case 2:
        case 150: onOff (out, cap, v); break;
        case 3: copyText (out, cap, portamentoNames[pick (v, 3.9f, 4)]); break;
        case 26:
        case 27: copyText (out, cap, " "); break;
        case 49:
        case 50: noteName (out, cap, pick (v, 127.9f, 128)); break;
        case 51:
        case 54: writeText (out, cap, "%d", static_cast<int> (127.9f * v * v)); break;
        case 52:
        case 53: writeText (out, cap, "%d", pick (v, 127.9f, 128)); break;
        case 55: writeText (out, cap, "%+d", static_cast<int> (72.0f * v + 0.5f) - 36); break;
        case 56: writeText (out, cap, "%+.1f", d (200.0f * v - 100.0f)); break;
        case 57: copyText (out, cap, monoNames[pick (v, 1.9f, 2)]); break;
        case 58: writeText (out, cap, "%d", 1 + pick (v, 95.9f, 96)); break;
        case 59:
        case 60:
        case 63:
        case 64:
        case 65:
        case 66:
        case 67: formatLevel (out, cap, v); break;
        case 61:
        {
            const int b = pick (v, 32.9f, 33);
            if (b == 0)
                copyText (out, cap, "OFF");
            else
                writeText (out, cap, "%d", b);
            break;
        }
        case 62: copyText (out, cap, v > 0.5f ? "Inserts First" : "Inserts Last"); break;
        case 69:
            if (context.sustainCatch != 0)
                percent (out, cap, v);
            else
                copyText (out, cap, "OFF");
            break;
        case 70:
        {
            const int bits = pick (v, 7.9f, 8);
            writeText (out, cap, "%c %c %c", (bits & 1) != 0 ? '1' : '-', (bits & 2) != 0 ? '2' : '-',
                       (bits & 4) != 0 ? '3' : '-');
            break;
        }
        case 71: writeText (out, cap, "%+.2f", d (4.0f * v - 1.5f)); break;
        case 72: copyText (out, cap, v > 0.5f ? "Model 2" : "Model 1"); break;
        case 75: copyText (out, cap, ensembleHoldNames[pick (v, 2.9f, 3)]); break;
        case 84: copyText (out, cap, ensembleSizeNames[pick (v, 2.9f, 3)]); break;
        case 73:
        case 74: bendRangeText (out, cap, v); break;
        case 76: copyText (out, cap, context.tuningBankName[1]); break;
        case 77: copyText (out, cap, context.tuningItemName[1]); break;
        case 80: copyText (out, cap, context.tuningBankName[0]); break;
        case 81: copyText (out, cap, context.tuningItemName[0]); break;
        case 78:
        case 82: noteName (out, cap, static_cast<int> (24.0f * v + 48.5f)); break;
        case 83: writeText (out, cap, "%+.1f %%", d (1600.0f * std::fabs (v - 0.5f) * (v - 0.5f))); break;
        case 85:
        case 89:
        {
            const int w = pick (v, 15.9f, 16);
            copyText (out, cap, w < 10 ? lfoWaveformNames[w] : "OFF");
            break;
        }
        case 86:
        case 90: copyText (out, cap, lfoModeNames[pick (v, 4.9f, 5)]); break;
        case 87: lfoRateText (out, cap, v, context.lfoMode[0]); break;
        case 91:
            if (pick (context.lfo2Waveform, 15.9f, 16) < 2)
                copyText (out, cap, "-");
            else
                lfoRateText (out, cap, v, context.lfoMode[1]);
            break;
        case 88:
        case 92:
            if (v > 0.9f)
                copyText (out, cap, "Random");
            else
                writeText (out, cap, "%.0f deg", d (400.0f * v));
            break;
        case 149:
        {
            const int n = pick (v, 64.9f, 65);
            if (n == 0)
                copyText (out, cap, "-");
            else
                writeText (out, cap, "%d", n);
            break;
        }
        case 151: noteName (out, cap, pick (v, 128.9f, 129)); break;
        default: percent (out, cap, v); break;
    }
}
