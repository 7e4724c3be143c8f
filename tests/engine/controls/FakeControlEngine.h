#pragma once

#include "dsp/common/StoredValueText.h"
#include "dsp/common/TextBuffer.h"
#include "dsp/effects/EffectIds.h"
#include "engine/ProgramType.h"
#include "engine/controls/ControlEngine.h"
#include "engine/controls/ControlTable.h"
#include "engine/controls/ControlWrites.h"
#include "engine/controls/PatchTexts.h"
#include "engine/parts/MorrowElement.h"
#include "engine/parts/PartParameterMap.h"
#include "engine/parts/PartParameterTexts.h"
#include "tests/support/ParameterValues.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace controls_test
{
using vantor::test::kindValue;

// An engine of 64 parts that stores parameters the way the engine does (values forced into 0..1, part
// ids folded, global ids 252 and up holding nothing), applies and records every write the table hands back
// and formats part texts with the parts' own text table.
class FakeControlEngine final : public ControlEngine
{
public:
    struct Write
    {
        int part;
        int id;
        float value;
    };

    FakeControlEngine()
    {
        for (auto& part : store)
            part.fill (0.0f);
        effects.fill (-1);
        for (int p = 1; p <= 64; ++p)
            store[static_cast<std::size_t> (p)][0] = 1.0f; // a new part is muted
    }

    float readParameter (int part, int id) const override
    {
        const int slot = slotOf (part, id);
        return slot < 0 ? 0.0f : store[static_cast<std::size_t> (part)][static_cast<std::size_t> (slot)];
    }

    // Applies a write as the engine does.
    void writeParameter (int part, int id, float value)
    {
        if (! (value >= 0.0f && value <= 1.0f))
            value = value > 0.5f ? 1.0f : 0.0f;
        writes.push_back ({ part, id, value });
        const int slot = slotOf (part, id);
        if (slot >= 0)
            store[static_cast<std::size_t> (part)][static_cast<std::size_t> (slot)] = value;
    }

    // A table's build and moves, with the writes they hand back applied here in their order.
    void build (ControlTable& table, int type)
    {
        ControlWrites w;
        table.build (type, *this, w);
        applyWrites (w);
    }
    bool setControl (ControlTable& table, int id, float x)
    {
        ControlWrites w;
        const bool applied = table.setControl (id, x, w);
        applyWrites (w);
        return applied;
    }
    void apply (MorrowControl& row, float x)
    {
        ControlWrites w;
        row.apply (x, w);
        applyWrites (w);
    }
    void applyWrites (const ControlWrites& w)
    {
        for (const ControlWrite& write : w.all())
            writeParameter (write.part, write.id, write.value);
    }

    int partsInUse() const override { return inUse; }
    int partEffectId (int part) const override
    {
        return part >= 1 && part <= 64 ? effects[static_cast<std::size_t> (part)] : -1;
    }

    void parameterText (int part, int id, char* buffer, std::size_t capacity, float value) const override
    {
        const float v = asksForStoredValue (value) ? readParameter (part, id) : value;
        if (part == 0)
        {
            writeText (buffer, capacity, "G%d=%.2f", id, static_cast<double> (v));
            return;
        }
        PartTextContext context;
        context.kind = kindOf (part);
        context.programType = programType;
        const int dispatchId = partDispatchId (foldPartParameterId (id), context.kind);
        if (! formatPartValueText (dispatchId, v, context, buffer, capacity))
            writeText (buffer, capacity, "P%d.%d=%.2f", part, id, static_cast<double> (v));
    }

    void assignableText (int part, int id, char* buffer, std::size_t capacity, float value) const override
    {
        if (part == 0 && assignable::slotOf (id) > 0)
            writeText (buffer, capacity, "Knob%d %.2f", assignable::slotOf (id), static_cast<double> (value));
        else
            parameterText (part, id, buffer, capacity, value);
    }

    void assignableName (int globalId, char* buffer, std::size_t capacity) const override
    {
        copyText (buffer, capacity, texts.assignableName (globalId));
    }

    // Patch set-up.
    void set (int part, int id, float value)
    {
        const int slot = slotOf (part, id);
        if (slot >= 0)
            store[static_cast<std::size_t> (part)][static_cast<std::size_t> (slot)] = value;
    }
    void set (GlobalParameterId id, float value) { set (0, toInt (id), value); }
    void set (int part, PartParameterId id, float value) { set (part, toInt (id), value); }
    float get (int part, int id) const { return readParameter (part, id); }
    void makePart (int part, int kind, bool muted = false, int effectId = -1)
    {
        set (part, PartParameterId::elementType, kindValue (kind));
        set (part, PartParameterId::mute, muted ? 1.0f : 0.0f);
        effects[static_cast<std::size_t> (part)] = effectId;
    }
    int kindOf (int part) const
    {
        const float v = readParameter (part, 1);
        return v > 0.0f ? std::min (static_cast<int> (std::min (v, 1.0f) * 15.9f), 15) : 0;
    }

    // Fills every parameter of every part and the globals with varied values inside 0..1 that leave the
    // kind and mute parameters alone.
    void fillPatchValues()
    {
        for (int p = 0; p <= 64; ++p)
            for (int id = 2; id < 256; ++id)
                if (p > 0 || id < 252)
                    store[static_cast<std::size_t> (p)][static_cast<std::size_t> (id)] =
                        0.05f + 0.9f * std::fmod (0.618034f * static_cast<float> (p * 256 + id), 1.0f);
    }

    std::vector<Write> writesTo (int part, int id) const
    {
        std::vector<Write> found;
        for (const auto& w : writes)
            if (w.part == part && w.id == id)
                found.push_back (w);
        return found;
    }

    PatchTexts texts;
    std::vector<Write> writes;
    int inUse = 52;
    int programType = 0;

private:
    static int slotOf (int part, int id)
    {
        if (part == 0)
            return id >= 0 && id < 252 ? id : -1;
        if (part < 1 || part > 64)
            return -1;
        const int folded = foldPartParameterId (id);
        return folded >= 0 && folded < 256 ? folded : -1;
    }

    std::array<std::array<float, 256>, 65> store {};
    std::array<int, 65> effects {};
};

// The instrument's layout: six kind-2 section parts (the last six of the kind-2 list), an unmuted
// kind-0 effect part and muted parts elsewhere.
inline void makeInstrumentPatch (FakeControlEngine& engine, std::initializer_list<int> sectionParts)
{
    engine.fillPatchValues();
    engine.programType = program_type::instrument;
    for (int p : sectionParts)
        engine.makePart (p, 2);
    engine.makePart (20, 0, false, 21);
}

// The text the table gives control `id` at `value` (what it leaves in a buffer that held "untouched").
inline std::string textOf (const ControlTable& table, int id, float value, const FakeControlEngine& engine)
{
    char text[64] = "untouched";
    table.getControlText (id, text, sizeof (text), value, engine);
    return text;
}
} // namespace controls_test
