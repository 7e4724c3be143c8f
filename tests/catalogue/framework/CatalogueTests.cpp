/*
 * Tests the catalogue in two ways: sweeps over all groups check rules and totals that hold for the
 * whole of it, and hand-written lists check chosen groups, rows, types and constants. Most tests
 * reach their objects through moduleGroup and table, which record a failure for a missing name and
 * then stand in an entry of group 2, so that the test can go on. Types and rows are compared by
 * address in many places, which works because the catalogue is built once and its objects stay
 * where they are.
 */
#include "catalogue/framework/catalogue/Catalogue.h"
#include "catalogue/framework/catalogue/CatalogueConstants.h"
#include "catalogue/framework/catalogue/DiodeClipTypes.h"

#include "tests/catalogue/framework/ParameterTypeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace
{
using namespace Halden::T4M;
using namespace Halden::T4M::catalogue;
using parameterTypeTestSupport::displayWithUnit;

// Finds a group by name for callers that need a reference. ASSERT macros cannot be used in a
// function that returns a value, so a missing module is recorded with EXPECT and group 2,
// DiodeClip, is returned in its place. Later checks then run on the wrong group and may fail as
// well; the first message names the real cause. Group 2 itself must exist for this to work.
const SourceGroup& moduleGroup (const char* module)
{
    const SourceGroup* found = findModule (module);
    EXPECT_NE (found, nullptr) << module;
    return found != nullptr ? *found : *findGroup (2);
}

const ParameterTable& table (const char* module, int i = 0)
{
    const ParameterTable* found = parameterTable (moduleGroup (module), i);
    EXPECT_NE (found, nullptr) << module << " table " << i;
    return found != nullptr ? *found : *parameterTable (*findGroup (2), 0);
}

// Group 7 is T4Effect, whose types are shared by the rows of many other modules.
const qdParameterType* effectType (int n)
{
    return typeObject (*findGroup (7), n);
}

// Copies a type's choice list into strings, so that items compare by content and not by address. A
// null list gives an empty vector, which a caller sees as zero items.
std::vector<std::string> items (const qdParameterType& type)
{
    int count = 0;
    const char* const* list = type.getStringList (&count);
    return list != nullptr ? std::vector<std::string> (list, list + count) : std::vector<std::string> {};
}

TEST (Catalogue, GroupsRunInConstructionOrderWithUniqueNumbersAndNames)
{
    // Starting from 0 makes the first number positive, and a strict rise rules out duplicates
    // without a set. Gaps are allowed: 9, for example, has no group.
    int previous = 0;
    std::set<std::string> modules;
    for (const SourceGroup* g : sourceGroups())
    {
        EXPECT_GT (g->number, previous);
        previous = g->number;
        ASSERT_NE (g->module, nullptr);
        // The set holds strings, so the name must be known not to be null before it is inserted.
        // The second part of the result is false when the name was already there.
        EXPECT_TRUE (modules.insert (g->module).second) << g->module;
    }
    EXPECT_EQ (sourceGroups().size(), 116u);
}

// The whole catalogue's totals: type objects (and how many rows point at), tables, rows, rows without a type
// and rows with flags 2 and 3.
TEST (Catalogue, WholeCatalogueTotals)
{
    // These totals cover every group, so adding or removing a single type, table or row anywhere
    // in the catalogue changes at least one of them. The per-module tests then help to show where.
    std::size_t types = 0, tables = 0, rows = 0, untyped = 0, flagsTwo = 0, flagsThree = 0;
    std::set<const qdParameterType*> pointedAt;
    for (const SourceGroup* g : sourceGroups())
    {
        types += g->types().size();
        for (const ParameterTable& t : g->tables())
        {
            ++tables;
            rows += (std::size_t) t.rowCount;
            for (int i = 0; i < t.rowCount; ++i)
            {
                // Each comparison yields 0 or 1 and is added as a number.
                untyped += t.rows[i].type == nullptr;
                flagsTwo += t.rows[i].flags == 2;
                flagsThree += t.rows[i].flags == 3;
                // A set counts an object once however many rows share it. The expected figures
                // show how much is shared: 2079 rows less 66 without a type leave 2013 rows that
                // point at 611 objects, out of 923 in all.
                if (t.rows[i].type != nullptr)
                    pointedAt.insert (t.rows[i].type);
            }
        }
    }
    EXPECT_EQ (types, 923u);
    EXPECT_EQ (pointedAt.size(), 611u);
    EXPECT_EQ (tables, 110u);
    EXPECT_EQ (rows, 2079u);
    EXPECT_EQ (untyped, 66u);
    EXPECT_EQ (flagsTwo, 31u);
    EXPECT_EQ (flagsThree, 16u);
}

// Every look-up answers a bad key with null, and callers such as moduleGroup rely on that to
// notice a missing entry. Null and empty names count as bad keys too.
TEST (Catalogue, LookupOfMissingEntriesGivesNull)
{
    EXPECT_EQ (findGroup (0), nullptr);
    EXPECT_EQ (findGroup (9), nullptr); // a group of constants only
    EXPECT_EQ (findGroup (122), nullptr);
    EXPECT_EQ (findModule ("NoSuchModule"), nullptr);
    EXPECT_EQ (findModule ("diodeclip"), nullptr); // names compare exactly
    EXPECT_EQ (findModule (""), nullptr);
    EXPECT_EQ (findModule (nullptr), nullptr);

    // DiodeClip has five types and one table. Valid type numbers are therefore 1 to 5, so 0, 6 and
    // -1 all miss, and the only valid table position is 0, so 1 and -1 miss.
    const SourceGroup& clip = moduleGroup ("DiodeClip");
    EXPECT_EQ (typeObject (clip, 0), nullptr);
    EXPECT_EQ (typeObject (clip, 6), nullptr);
    EXPECT_EQ (typeObject (clip, -1), nullptr);
    EXPECT_EQ (parameterTable (clip, 1), nullptr);
    EXPECT_EQ (parameterTable (clip, -1), nullptr);
    EXPECT_EQ (findRow (table ("DiodeClip"), "Missing"), nullptr);
    EXPECT_EQ (findRow (table ("DiodeClip"), ""), nullptr);
    EXPECT_EQ (findRow (table ("DiodeClip"), nullptr), nullptr);
    // The table claims three rows but has no row array, so findRow must look at the pointer before
    // it trusts the count.
    EXPECT_EQ (findRow (ParameterTable { nullptr, 3 }, "InHP"), nullptr);
}

// Rows refer to their types by pointer, so a later build must leave the existing objects alone; a
// fresh set would leave pointers held elsewhere behind. The addresses are therefore compared, not
// the contents.
TEST (Catalogue, BuildingAgainKeepsTheSameObjects)
{
    const qdParameterType* before = effectType (3);
    buildCatalogue();
    buildCatalogue();
    EXPECT_EQ (effectType (3), before);
    EXPECT_EQ (&diodeClipTypes(), &diodeClipTypes());
    // The module's own accessor and the general look-up must lead to the same row array, not to
    // two equal copies.
    EXPECT_EQ (diodeClipTable(), parameterTable (moduleGroup ("DiodeClip"), 0)->rows);
}

// Every row: its index is its position, it has a type of some moduleGroup (or, in rows of a text value, neither
// label nor type), its default is normalised and no other row of the table has its id.
TEST (Catalogue, EveryRowIsWellFormed)
{
    // All types are gathered before any row is checked, because a row may point at a type of a
    // later group: rows of DiodeClip, number 2, use types of T4Effect, number 7. Checking group by
    // group in a single pass would reject them.
    std::set<const qdParameterType*> known;
    for (const SourceGroup* g : sourceGroups())
        for (const qdParameterType* t : g->types())
            known.insert (t);

    for (const SourceGroup* g : sourceGroups())
    {
        for (const ParameterTable& t : g->tables())
        {
            std::set<std::string> ids;
            for (int i = 0; i < t.rowCount; ++i)
            {
                const T4ParameterInfo& r = t.rows[i];
                SCOPED_TRACE (std::string (g->module) + " row " + std::to_string (i));
                EXPECT_EQ (r.index, i);
                // The name goes into a set of strings next, and a string cannot be made from null.
                ASSERT_NE (r.name, nullptr);
                EXPECT_TRUE (ids.insert (r.name).second) << r.name;
                EXPECT_GE (r.defaultValue, 0.0f);
                EXPECT_LE (r.defaultValue, 1.0f);
                // Label and type are either both present or both null; a row with just one of them
                // fails.
                EXPECT_EQ (r.label == nullptr, r.type == nullptr);
                if (r.type != nullptr)
                    EXPECT_TRUE (known.count (r.type) == 1);
                else
                    EXPECT_NE (r.group, buttonGroup);
                // Because ids are unique within a table, looking a row up by its own name must
                // return that very row and not an earlier one.
                EXPECT_EQ (findRow (t, r.name), &r);
            }
        }
    }
}

// The last field has one element per table: T4Effect has four tables, of 1, 1, 2 and 12 rows. Each
// group is fetched by name and by number, and both ways must give the same object. Should a name
// be missing, moduleGroup returns DiodeClip, and the number check then fails as well.
TEST (Catalogue, TypeAndTableCountsPerModule)
{
    struct Case
    {
        const char* module;
        int number;
        size_t types;
        std::vector<int> rows;
    };
    const Case cases[] {
        { "DiodeClip", 2, 5, { 8 } },
        { "T4Effect", 7, 14, { 1, 1, 2, 12 } },
        { "AmpSim", 31, 5, { 23 } },
        { "Compressor", 36, 7, { 12 } },
        { "LoFi", 38, 8, { 17 } },
        { "DeEsser", 39, 5, { 4 } },
        { "Distortion", 42, 3, { 9 } },
        { "Dyn3Compressor", 43, 6, { 7 } },
        { "Expander", 47, 6, { 6 } },
        { "FuzzWah", 51, 7, { 18 } },
        { "NoiseGate", 52, 6, { 8 } },
        { "Maximizer", 56, 8, { 6 } },
        { "Pumper", 64, 2, { 7 } },
        { "EnvelopeDetector", 66, 2, { 2 } },
        { "TubeDrive", 82, 1, { 4 } },
        { "LoFiFilter", 88, 3, { 11 } },
        { "DenoiseGate", 96, 5, { 7 } },
        { "TransientShaper", 99, 3, { 11 } },
        { "PitchMods", 106, 4, { 11 } },
        { "VinylNoise", 107, 2, { 14 } },
        { "DigitalDistortion", 108, 9, { 12 } },
        { "TimbreMods", 109, 1, { 4 } },
        { "DistortionMods", 110, 19, { 72 } },
        { "VolumeMods", 111, 4, { 10 } },
        { "TinctorMKII", 112, 3, { 11 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.module);
        const SourceGroup& g = moduleGroup (c.module);
        EXPECT_EQ (g.number, c.number);
        EXPECT_EQ (findGroup (c.number), &g);
        EXPECT_EQ (g.types().size(), c.types);
        // This must stop the test on a mismatch, since the loop below indexes the group's tables
        // by the length of the expected list.
        ASSERT_EQ (g.tables().size(), c.rows.size());
        for (size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ (g.tables()[i].rowCount, c.rows[i]);
    }
}

// A handful of rows per table, compared with the module listings by hand.
TEST (Catalogue, RowSpotChecks)
{
    // The type is given as a module and a number because a row often borrows its type from another
    // group: EnvRate of DiodeClip uses number 3 of T4Effect. Labels must match to the last
    // character, and "Center Downmix " does end in a space.
    struct Case
    {
        const char* module;
        int tableIndex;
        const char* id;
        int index;
        const char* label;
        float defaultValue;
        const char* typeModule;
        int typeNumber; // the row's type: object n of that module's group
        int flags;
        const char* help;
    };
    const Case cases[] {
        { "DiodeClip", 0, "InHP", 0, "Input HP", 0.5f, "DiodeClip", 1, 0, nullptr },
        { "DiodeClip", 0, "EnvRate", 1, "Env Speed", 0.5f, "T4Effect", 3, 0, nullptr },
        { "DiodeClip", 0, "OutHP", 2, "Output HP", 0.33333f, "DiodeClip", 2, 0, nullptr },
        { "DiodeClip", 0, "OutLP", 3, "Output LP", 0.4545f, "DiodeClip", 3, 0, nullptr },
        { "DiodeClip", 0, "Oversampling", 6, "Oversampling", 1.0f, "T4Effect", 1, 0, nullptr },
        { "DiodeClip", 0, "Level", 7, "Level", 0.5f, "DiodeClip", 4, 0, nullptr },
        { "T4Effect", 0, "Level", 0, "Level", 0.5f, "T4Effect", 7, 0, nullptr },
        { "T4Effect", 2, "HypeHi", 1, "High", 0.5f, "T4Effect", 4, 0, nullptr },
        { "T4Effect", 3, "DownmixC", 8, "Center Downmix ", 1.0f, "T4Effect", 1, 0, "Mix C into L,R" },
        { "T4Effect", 3, "LevelLFE", 9, "LFE Level", 0.316f, "T4Effect", 6, 0, nullptr },
        { "T4Effect", 3, "Output", 11, "Output", 0.5f, "T4Effect", 8, 0, nullptr },
        { "AmpSim", 0, "Bias", 3, "Bias", 0.0f, "T4Effect", 3, 0, "Adjust dc bias for asymmetric clipping" },
        { "AmpSim", 0, "CabModel", 9, "Cab Model", 0.1f, "AmpSim", 1, 0, nullptr },
        { "AmpSim", 0, "Stereo", 10, "Mode", 1.0f, "AmpSim", 5, 0, nullptr },
        { "Compressor", 0, "Mode", 0, "Mode", 0.0f, "Compressor", 1, 2, nullptr },
        { "Compressor", 0, "Ratio", 3, "Ratio", 0.505f, "Compressor", 7, 0, nullptr },
        { "LoFi", 0, "LfoRate", 9, "LFO Rate", 0.5f, "T4Effect", 12, 0, nullptr },
        { "LoFi", 0, "LfoWave", 10, "LFO Wave", 0.0f, "LoFi", 6, 2, nullptr },
        { "LoFi", 0, "DcBias", 16, "DC Bias", 0.5f, "LoFi", 3, 0, nullptr },
        { "Distortion", 0, "Bias", 4, "Edge", 0.0f, "T4Effect", 3, 0, "Adjust dc bias for asymetric clipping" },
        { "Distortion", 0, "HighCut", 5, "High Cut", 1.0f, "T4Effect", 14, 0, nullptr },
        { "Dyn3Compressor", 0, "Ratio", 1, "Ratio", 0.75f, "Dyn3Compressor", 1, 0, nullptr },
        { "Expander", 0, "Ratio", 1, "Ratio", 0.505f, "Expander", 6, 0, nullptr },
        { "FuzzWah", 0, "ModRate", 16, "Rate", 0.75f, "FuzzWah", 7, 0, nullptr },
        { "NoiseGate", 0, "Highpass", 5, "Highpass", 0.0f, "NoiseGate", 5, 0, nullptr },
        { "Maximizer", 0, "Knee", 4, "Knee", 0.0f, "Maximizer", 7, 2, nullptr },
        { "Pumper", 0, "Speed", 6, "Speed", 0.3f, "Pumper", 1, 2, nullptr },
        { "TubeDrive", 0, "Output", 3, "Output", 0.5f, "T4Effect", 8, 0, nullptr },
        { "DenoiseGate", 0, "DenoiseFilterThresh", 6, "Denoise Threshold", 0.5f, "DenoiseGate", 1, 0, nullptr },
        { "TransientShaper", 0, "SustainHPFilterCutoff", 10, "HP Filter", 0.05f, "TransientShaper", 2, 0, nullptr },
        { "PitchMods", 0, "VibWowFluttBal", 9, "Fast/Slow", 0.0f, "PitchMods", 3, 0, nullptr },
        { "VinylNoise", 0, "NoiseRelease", 12, "Release", 0.8f, "VinylNoise", 2, 0, nullptr },
        { "DigitalDistortion", 0, "DigitalBits", 2, "Bits", 0.5f, "DigitalDistortion", 9, 0, nullptr },
        { "DigitalDistortion", 0, "DigitalRate", 3, "Rate", 0.5f, "DigitalDistortion", 8, 0, nullptr },
        { "TimbreMods", 0, "EQProfile", 2, "Profile", 0.0f, "TimbreMods", 1, 0, nullptr },
        { "DistortionMods", 0, "DistModel", 2, "Dist Model", 0.5f, "DistortionMods", 14, 0, nullptr },
        { "DistortionMods", 0, "DistTube1OutLPFreq", 13, "Dist Tube 1 Out LP Freq", 0.5f, "DistortionMods", 3, 0,
          nullptr },
        { "DistortionMods", 0, "DistTube3Mode", 46, "Dist Tube 3 Mode", 0.5f, "DistortionMods", 15, 0, nullptr },
        { "DistortionMods", 0, "DistDCFreq", 56, "Dist DC Freq", 0.5f, "DistortionMods", 1, 0, nullptr },
        { "DistortionMods", 0, "DistWriteAction", 71, "Dist Write Action", 0.0f, "T4Effect", 1, 0, nullptr },
        { "VolumeMods", 0, "VolFastRate", 2, "Fast Rate", 0.2307f, "VolumeMods", 1, 0, nullptr },
        { "TinctorMKII", 0, "GloablLP", 9, "Global Low-Pass", 1.0f, "TinctorMKII", 3, 0, nullptr },
        { "TinctorMKII", 0, "GlobalWidth", 10, "Global Width", 0.5f, "T4Effect", 5, 0, nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.module) + " " + c.id);
        const T4ParameterInfo* r = findRow (table (c.module, c.tableIndex), c.id);
        ASSERT_NE (r, nullptr);
        EXPECT_EQ (r->index, c.index);
        EXPECT_STREQ (r->label, c.label);
        // This comparison allows only four float steps, so defaults must be written as they are
        // stored. The 0.33333 of OutHP would not match a stored third, which is about 0.0000033
        // away, or more than a hundred steps.
        EXPECT_FLOAT_EQ (r->defaultValue, c.defaultValue);
        EXPECT_EQ (r->type, typeObject (moduleGroup (c.typeModule), c.typeNumber));
        EXPECT_EQ (r->flags, c.flags);
        EXPECT_EQ (r->group, 0);
        if (c.help == nullptr)
            EXPECT_EQ (r->description, nullptr);
        else
            EXPECT_STREQ (r->description, c.help);
    }
}

// Type objects by number, compared with the listings through what a host sees: kind, texts and range.
TEST (Catalogue, TypeSpotChecks)
{
    // The fields n0 and n1 are the plain values at normalised 0 and 1, and n0 may be the larger:
    // type 9 of DigitalDistortion runs from 16 down to 2. A null textAt1 leaves the text
    // unchecked.
    struct Case
    {
        const char* module;
        int n;
        int kind;
        float n0;
        float n1;
        const char* textAt1;
    };
    const Case cases[] {
        { "DiodeClip", 1, 1, 200.0f, 800.0f, "800 Hz" },
        { "DiodeClip", 3, 1, 1000.0f, 12000.0f, "12000 Hz" },
        { "DiodeClip", 5, 2, 0.001f, 0.5f, "0.50 lsb" },
        { "T4Effect", 3, 11, 0.0f, 100.0f, "100 %" },
        { "T4Effect", 4, 12, -100.0f, 100.0f, "+100 %" },
        { "T4Effect", 10, 1, -180.0f, 180.0f, "+180 deg" },
        { "LoFi", 1, 2, 1.0f, 16.0f, "16.0 bit" },
        { "Distortion", 3, 1, -20.0f, 0.0f, "0.0 dB FS" },
        { "DenoiseGate", 5, 1, 0.0f, -120.0f, "-120 dB" }, // stored high..low
        { "Maximizer", 5, 2, 0.0f, 20.0f, "20.0 ms" },
        { "PitchMods", 1, 1, 0.5f, 20.0f, "20.00 Hz" },
        { "DistortionMods", 18, 1, 1.0f, 100.0f, "100.0 hz" },
        { "Compressor", 3, 8, 0.00001f, 0.1f, nullptr },
        { "DigitalDistortion", 9, 1, 16.0f, 2.0f, nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.module) + " " + std::to_string (c.n));
        const qdParameterType* t = typeObject (moduleGroup (c.module), c.n);
        ASSERT_NE (t, nullptr);
        EXPECT_EQ (t->getKind(), c.kind);
        // The tolerance grows with the expected value and has a small fixed part for values at or
        // near 0. For 800 it is about 0.008, for 0 it is 0.000001.
        EXPECT_NEAR (t->toPlain (0.0f), c.n0, std::fabs (c.n0) * 1e-5f + 1e-6f);
        EXPECT_NEAR (t->toPlain (1.0f), c.n1, std::fabs (c.n1) * 1e-5f + 1e-6f);
        if (c.textAt1 != nullptr)
        {
            EXPECT_EQ (displayWithUnit (*t, 1.0f), c.textAt1);
        }
    }

    // The quantiser offset the clipper reads at the centre of its range.
    EXPECT_NEAR (diodeClipTypes().quantiserOffset.toPlain (0.5f), 0.12575f, 1e-6f);
    // The member just read is also object 5 of the group, listed above with the ends 0.001 and
    // 0.5. Its centre value of 0.12575 equals 0.001 + 0.5 * 0.5 * 0.499, so the position is
    // squared; a straight course would give 0.2505.
    EXPECT_EQ (typeObject (moduleGroup ("DiodeClip"), 5), &diodeClipTypes().quantiserOffset);
}

TEST (Catalogue, DecibelAndCutBoostTypesCarryFlagZeroOthersOne)
{
    struct Case
    {
        const char* module;
        int n;
        int flag;
    };
    const Case cases[] {
        { "DiodeClip", 4, 0 },  { "T4Effect", 6, 0 },   { "T4Effect", 7, 0 },    { "T4Effect", 8, 0 },
        { "Compressor", 5, 0 }, { "VinylNoise", 1, 0 }, { "TinctorMKII", 1, 0 }, { "DiodeClip", 1, 1 },
        { "T4Effect", 1, 1 },   { "T4Effect", 2, 1 },   { "T4Effect", 12, 1 },   { "Pumper", 2, 1 },
        { "Expander", 6, 1 },
    };
    // The look-up result is used without a null check, so each number in the list must exist in
    // its group.
    for (const auto& c : cases)
        EXPECT_EQ (typeObject (moduleGroup (c.module), c.n)->getFlag(), c.flag) << c.module << " " << c.n;
}

TEST (Catalogue, ChoiceListsKeepTheirItemsExactly)
{
    // The field probe is a position in the list counted from 0, so the last of 11 items is at 10.
    // Several entries probe that last item, which shows that the list is complete as well as long
    // enough.
    struct Case
    {
        const char* module;
        int n;
        size_t count;
        int probe;
        const char* item;
    };
    const Case cases[] {
        { "T4Effect", 2, 2, 1, "In" },
        { "AmpSim", 1, 11, 3, "1x12\"" },
        { "AmpSim", 1, 11, 9, "4x10\" Bass" },
        { "AmpSim", 1, 11, 10, "Radio\"" },
        { "LoFi", 6, 7, 5, "S&H" },
        { "LoFi", 7, 16, 15, "16" },
        { "FuzzWah", 1, 2, 0, "Fuzz>Wah" },
        { "NoiseGate", 6, 3, 2, "Listen" },
        { "Pumper", 1, 11, 10, "1/32T" },
        { "TimbreMods", 1, 32, 15, "Low & Soft" },
        { "TimbreMods", 1, 32, 31, "Studio Tiny" },
        { "DistortionMods", 15, 8, 5, "Uni-Tube+" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.module) + " " + std::to_string (c.n));
        const qdParameterType* t = typeObject (moduleGroup (c.module), c.n);
        ASSERT_NE (t, nullptr);
        const auto list = items (*t);
        // The size has to be right before the probe is used as an index, so a mismatch ends the
        // test here.
        ASSERT_EQ (list.size(), c.count);
        EXPECT_EQ (list[(size_t) c.probe], c.item);
        EXPECT_EQ (t->getIntRange(), (int) c.count - 1); // steps: items - 1
    }
}

TEST (Catalogue, ConstantsHoldTheirValues)
{
    // Exact equality is meant: the constant must be the same float that this expression gives. The
    // next check compares it with a written decimal, so that an error common to both sides of this
    // one would still show.
    EXPECT_EQ (semitoneLog, std::log (2.0f) / 12.0f);
    EXPECT_NEAR (semitoneLog, 0.05776227f, 1e-8f);
    EXPECT_EQ (sharedQuadA[1], 0.963f);
    EXPECT_EQ (sharedQuadB[3], 0.1848f);
    EXPECT_EQ (broadcastConstants[1][3], 2.598076f);
    // The last entry is reached through back(), so this line needs no position, but an entry
    // appended to the constants would change what it reads.
    EXPECT_EQ (broadcastConstants.back()[0], 0.75f);
    EXPECT_EQ (fractionConstants[0][2], 1.0f / 3.0f);
    EXPECT_EQ (quadTwo[3], 2.0f);
}
} // namespace
