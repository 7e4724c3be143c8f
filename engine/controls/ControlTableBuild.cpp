/*
 * Fills the control table for one program type. A builder object surveys the parts, then either
 * walks the type's row set or, when the type has none, makes the assignable knob rows. For each
 * definition it resolves the source to a part list and lets the row read its starting values from
 * the engine. Changes to the engine are only queued in the writes, so rows see the values from
 * before them. The row count is stored once the rows are in place.
 */
#include "engine/GlobalParameterId.h"
#include "engine/PartParameterId.h"
#include "engine/ProgramType.h"
#include "engine/controls/ControlEngine.h"
#include "engine/controls/ControlMath.h"
#include "engine/controls/ControlPartLists.h"
#include "engine/controls/ControlRowDefinition.h"
#include "engine/controls/ControlTable.h"
#include "engine/controls/ControlWrites.h"
#include "engine/controls/PatchTexts.h"

#include <array>
#include <optional>

namespace
{
constexpr int oscMixRow = 304;
// A negative scale makes a row spread its position over minimum to maximum instead of scaling its
// distance from the mean.
constexpr float rangeMode = -1.0f;
} // namespace

// Builds the row set of one program type into a table, reading the engine's values once per row, and lists the
// settings the program type puts on its parts.
class ControlTableBuilder
{
public:
    // The survey is taken once here and shared by all rows of the build, so they agree on which
    // parts exist.
    ControlTableBuilder (ControlTable& t, const ControlEngine& e, ControlWrites& w, int type)
        : table (t), engine (e), writes (w), programType (type), survey (e)
    {
    }

    void build()
    {
        if (const ControlRowSet* set = controlRowSet (programType))
        {
            buildRows (set->rows);
            // The extra settings of these two types go to the sounding parts through the write
            // list, after the rows have read their starting values.
            if (programType == program_type::legato)
                setOnSounding (partModSlotId (2, PartModField::parameter), 1.0f);
            if (programType == program_type::envelopeEdit)
                setOnSounding (toInt (PartParameterId::glitchLength), 0.62f);
            table.count.store (set->rowCount, std::memory_order_relaxed);
        }
        else
        {
            // Without a row set the table holds only the knob rows; the program type then decides
            // just the display style.
            buildKnobRows (programType == program_type::modWheelEffect ? controlPercent : controlNamedPercent);
            table.count.store (control_rows::knobRowCount, std::memory_order_relaxed);
        }
    }

private:
    float global (int id) const { return control_math::unitValue (engine.readParameter (0, id)); }
    float global (GlobalParameterId id) const { return global (toInt (id)); }

    // Turns a selector global into a code. The count passed along is the whole part of the gain
    // plus one, so a gain of 15.9 goes with 16 codes and 5.9 with 6.
    int selectorCode (int globalId) const
    {
        const float gain = control_rows::selectorGain (globalId);
        return control_math::scaledIndex (global (globalId), gain, static_cast<int> (gain) + 1);
    }
    int selectorCode (GlobalParameterId globalId) const { return selectorCode (toInt (globalId)); }

    // A negative part number means that the survey found none and gives an empty list, not a
    // target of -1.
    static ControlPartList single (int part)
    {
        ControlPartList list;
        if (part >= 0)
            list.add (part);
        return list;
    }

    void assign (int id, int style, const ControlPartList& parts, int parameter, ControlRowKind kind, const char* name,
                 int alternate, float minimum, float maximum, float scale)
    {
        // The range check keeps a row definition with a stray id from writing past the row array.
        if (id < ControlTable::firstId || id >= ControlTable::firstId + ControlTable::maxRows)
            return;
        MorrowControl& row = table.rows[static_cast<std::size_t> (id - ControlTable::firstId)];
        row.assign (engine, style, parts.data(), parts.count, parameter, kind, name, alternate, minimum, maximum, scale);
    }

    // The parts of a row, or nothing when the row is not to be built.
    std::optional<ControlPartList> targetsOf (const ControlSource& source) const
    {
        // An empty list and nullopt differ: with an empty list a normal row is still built, in use
        // and named "--", while nullopt leaves the row cleared, so that moves to it are refused.
        switch (source.targets)
        {
            case ControlTargets::none: return ControlPartList {};
            case ControlTargets::global: return single (0);
            case ControlTargets::globalTwice:
            {
                // The global part is listed twice so that one row can drive two global parameters:
                // the second mention takes the row's alternate id.
                ControlPartList list = single (0);
                list.add (0);
                return list;
            }
            case ControlTargets::part: return single (source.arg);
            case ControlTargets::glideParts:
            {
                ControlPartList list;
                for (int p : { 1, 11, 21 })
                    list.add (p);
                return list;
            }
            case ControlTargets::sounding: return survey.soundingList();
            case ControlTargets::soundingFirst:
                // The reversedSix type takes its own length from arg2; the other types use arg.
                return survey.soundingList().first (programType == program_type::reversedSix ? source.arg2 : source.arg);
            case ControlTargets::soundingTrimmed:
            {
                const ControlPartList& s = survey.soundingList();
                // Only lists of five or more parts are trimmed; shorter ones are used whole.
                return s.count >= 5 ? s.withoutFromEnd (4, 2) : s;
            }
            case ControlTargets::kind2: return survey.kind2List();
            case ControlTargets::kind2Trimmed:
            {
                const ControlPartList k = survey.kind2List();
                return k.count >= 5 ? k.withoutFromEnd (3, 1) : k;
            }
            case ControlTargets::kind2FromEnd: return single (survey.kind2All().fromEnd (source.arg));
            case ControlTargets::firstKind2: return single (survey.firstPart (2, 0));
            case ControlTargets::lastOfKind: return single (survey.lastPart (source.arg, 0));
            case ControlTargets::firstWithEffect:
            case ControlTargets::lastWithEffect:
            {
                const bool first = source.targets == ControlTargets::firstWithEffect;
                const int part = first ? survey.firstPart (0, source.arg) : survey.lastPart (0, source.arg);
                // When no part holds the effect, the row is left out altogether instead of
                // appearing as an empty "--" row.
                if (part < 0)
                    return std::nullopt;
                return single (part);
            }
            case ControlTargets::selector:
                return resolveControlTargets (selectorCode (source.arg), source.arg2, survey);
            case ControlTargets::special: return std::nullopt;
        }
        return std::nullopt;
    }

    void buildRows (std::span<const ControlRowDefinition> rows)
    {
        for (const ControlRowDefinition& row : rows)
        {
            if (row.source.targets == ControlTargets::special)
                buildType7Special (row.id);
            else
                buildRow (row);

            // Runs right after the oscillator mix row, within the loop, so its two writes come in
            // the order of the rows.
            if (programType == program_type::layeredWithSends && row.id == oscMixRow)
                matchLegatoToFirstLayer();
        }
    }

    void buildRow (const ControlRowDefinition& row)
    {
        const std::optional<ControlPartList> parts = targetsOf (row.source);
        if (! parts)
            return;
        // A scaleFrom of 0 or more names a global that supplies the scale; a negative one means
        // that the definition's own scale counts.
        const float scale = row.scaleFrom >= 0 ? global (row.scaleFrom) : row.scale;
        assign (row.id, row.style, *parts, row.parameter, row.kind, row.name, row.alternate, row.minimum, row.maximum,
                scale);
    }

    // Parts 11 and 21 take part 1's legato setting once the oscillator mix row exists.
    void matchLegatoToFirstLayer()
    {
        const float value = engine.readParameter (1, toInt (PartParameterId::legatoRetrigger));
        writes.add (11, PartParameterId::legatoRetrigger, value);
        writes.add (21, PartParameterId::legatoRetrigger, value);
    }

    void setOnSounding (int id, float value)
    {
        const ControlPartList& s = survey.soundingList();
        for (int i = 0; i < s.count; ++i)
            writes.add (s.parts[static_cast<std::size_t> (i)], id, value);
    }

    // Program type 7: the rows whose parts and ids follow other globals.
    void buildType7Special (int id)
    {
        using G = GlobalParameterId;
        // Row 272 moves the wave of the selected parts. With pairing on, variant 7 lists each part
        // twice, and the second mention moves osc2Wave instead: code 5 gives parts 1, 11, 1, 11,
        // thus two waves and then two second waves.
        if (id == 272)
        {
            const bool pairing = global (G::quickEditPairing) > 0.5f;
            const ControlPartList parts = resolveControlTargets (selectorCode (G::quickEditMode1), pairing ? 7 : 0,
                                                                 survey);
            float minimum = global (G::quickEditMinimum), maximum = global (G::quickEditMaximum);
            // A range that is reversed or no wider than 0.05 falls back to the full one. A minimum
            // of 0.50 with a maximum of 0.52 gives 0 to 1, while 0.2 to 0.7 is kept.
            if (! (maximum > minimum + 0.05f))
            {
                minimum = 0.0f;
                maximum = 1.0f;
            }
            assign (id, controlAssignable, parts, toInt (PartParameterId::wave), ControlRowKind::normal, nullptr,
                    pairing ? toInt (PartParameterId::osc2Wave) : -1, minimum, maximum, rangeMode);
            return;
        }

        // The LFO rows follow the LFO mode: a global LFO (1, 2) or the LFO of part 1, 11 or 21 (3 to 5).
        const int lfoMode = selectorCode (G::quickEditScale6);
        // Indexed by the LFO mode, so the mode must stay within 0 to 5. Modes 0 to 2 lead to the
        // global part 0, and mode 4, for example, to part 11.
        static constexpr std::array<int, 6> lfoParts { 0, 0, 0, 1, 11, 21 };
        const int lfoPart = lfoParts[static_cast<std::size_t> (lfoMode)];
        // Only mode 2 takes the second LFO's ids; modes 3 to 5 use the first LFO's ids on a part.
        const bool secondGlobalLfo = lfoMode == 2;
        // The global LFOs' rate and mode ids are also a part's LFO 3 rate and sync.
        const int rateId = toInt (secondGlobalLfo ? G::lfo2Rate : G::lfo1Rate);
        const int syncId = toInt (secondGlobalLfo ? G::lfo2Mode : G::lfo1Mode);

        if (id == 277)
        {
            // With mode 0 there is no LFO to show, so row 277 becomes the label of the fifth
            // assignable and row 279 stays unbuilt.
            if (lfoMode == 0)
                assign (id, controlNamedAssignable, single (0), toInt (G::assignable5), ControlRowKind::label, nullptr,
                        -1, 0.0f, 1.0f, rangeMode);
            else
                assign (id, controlParameterText, single (lfoPart), rateId, ControlRowKind::normal, "LFO Rate", -1,
                        0.0f, 1.0f, rangeMode);
        }
        else if (id == 279 && lfoMode != 0)
        {
            assign (id, controlParameterText, single (lfoPart), syncId, ControlRowKind::normal, "LFO Sync", -1, 0.0f,
                    1.0f, rangeMode);
        }
    }

    // The six assignable knobs: each row's mode and gain come from a pair of globals.
    void buildKnobRows (int style)
    {
        using G = GlobalParameterId;
        static constexpr std::array<G, 6> modeGlobals { G::quickEditMode1, G::quickEditMode2, G::quickEditMode3,
                                                        G::quickEditMode4, G::quickEditMode5, G::quickEditMode6 };
        static constexpr std::array<G, 6> scaleGlobals { G::quickEditScale1, G::quickEditScale2, G::quickEditScale3,
                                                         G::quickEditScale4, G::quickEditScale5, G::quickEditScale6 };
        using P = PartParameterId;
        // Modes 2 to 10 index this list after subtracting 2: mode 2 is wave and mode 10 is
        // release. A new entry also needs a higher mode count below.
        static constexpr std::array<P, 9> knobParameters {
            P::wave,        P::cutoff, P::resonance, P::filterEnvAmount, P::filterAttack,
            P::filterDecay, P::attack, P::decay,     P::release
        };

        for (int k = 0; k < control_rows::knobRowCount; ++k)
        {
            const auto i = static_cast<std::size_t> (k);
            const int id = ControlTable::firstId + k;
            // Eleven modes, 0 to 10: 0 shows the assignable itself, 1 gives a row without targets,
            // and the rest pick a part parameter.
            const int mode = control_math::scaledIndex (global (modeGlobals[i]), 10.9f, 11);
            const float scale = global (scaleGlobals[i]);
            const int assignableId = assignable::globalIds[i];

            if (mode == 0)
                assign (id, style, single (0), assignableId, ControlRowKind::label, nullptr, -1, 0.0f, 1.0f, scale);
            else if (mode == 1)
                assign (id, style, ControlPartList {}, 0, ControlRowKind::normal, nullptr, -1, 0.0f, 1.0f, scale);
            else
            {
                // The name is fetched into a local buffer of the row's own name size; the row
                // copies it, so the buffer may end with this pass.
                char label[MorrowControl::nameCapacity] = {};
                engine.assignableName (assignableId, label, sizeof (label));
                assign (id, style, survey.soundingList(), toInt (knobParameters[static_cast<std::size_t> (mode - 2)]),
                        ControlRowKind::normal, label, -1, 0.0f, 1.0f, scale);
            }
        }
    }

    // The references are borrowed for a single build; the builder is a temporary and must not
    // outlive the call that made it.
    ControlTable& table;
    const ControlEngine& engine;
    ControlWrites& writes;
    const int programType;
    const ControlPartSurvey survey;
};

void ControlTable::build (int programType, const ControlEngine& engine, ControlWrites& writes)
{
    // Clearing first matters: ids that the new set skips would otherwise keep rows of the previous
    // program type.
    clear();
    ControlTableBuilder (*this, engine, writes, programType).build();
}
