/*
 * Holds the ordered list of source groups, builds them all once while the module loads, and
 * answers lookups by group number, module name, type number, table index and row id. findGroup and
 * findModule only scan constant data, whereas typeObject and parameterTable call the group's own
 * builders and so create its objects if they do not exist yet. findRow searches a table already in
 * hand. A failed lookup gives null.
 */
#include "catalogue/framework/catalogue/Catalogue.h"
#include "catalogue/framework/catalogue/SourceGroups.h"

#include <cstring>

namespace Halden::T4M::catalogue
{
namespace
{
// Array position sets the build order, while lookups compare the stored number. The two differ:
// beatRepeatGroup is the thirtieth entry but carries number 33. Constant initialisation makes the
// list usable by static initialisers that run before this source's own.
constinit const SourceGroup* const groups[] {
    &globalSettingsGroup,
    &diodeClipGroup,
    &instrumentTypesGroup,
    &instrumentPartGroup,
    &partOutputRoutingGroup,
    &partLfoGroup,
    &effectBaseGroup,
    &modMatrixRowGroup,
    &vintageBasslineGroup,
    &tremoloGroup,
    &electricPianoModelGroup,
    &analoguePolyGroup,
    &zividirGroup,
    &modulationSynthGroup,
    &chordSynthGroup,
    &fmOperatorPairGroup,
    &layeredSynthGroup,
    &formantShifterGroup,
    &threeOscSynthGroup,
    &stepSeqSynthGroup,
    &modalBodyGroup,
    &modDestinationsGroup,
    &samplePlayerGroup,
    &modDestinations2Group,
    &outputLevelGroup,
    &drawbarOrganGroup,
    &windVoiceGroup,
    &ampSimGroup,
    &looperGroup,
    &beatRepeatGroup,
    &surroundOutputMapGroup,
    &chorusGroup,
    &compressorGroup,
    &octaveReverbGroup,
    &loFiGroup,
    &deEsserGroup,
    &delayGroup,
    &ensembleGroup,
    &distortionGroup,
    &dyn3CompressorGroup,
    &dynamicDelayGroup,
    &reverbGroup,
    &enhancerGroup,
    &expanderGroup,
    &shimmerChorusGroup,
    &filterTapDelayGroup,
    &flangerGroup,
    &fuzzWahGroup,
    &noiseGateGroup,
    &granulatorGroup,
    &graphicEQGroup,
    &killEQGroup,
    &maximizerGroup,
    &metronomeGroup,
    &multiVoiceChorusGroup,
    &multiTapDelayGroup,
    &multiTapSurroundGroup,
    &nonLinearReverbGroup,
    &parametricEQGroup,
    &phaserGroup,
    &pumperGroup,
    &rotarySpeakerGroup,
    &envelopeDetectorGroup,
    &vintageFilterGroup,
    &spectralFilterGroup,
    &smallReverbGroup,
    &channelMatrixGroup,
    &stereoReverbGroup,
    &reverbSetupGroup,
    &surroundPannerGroup,
    &stereoWidthGroup,
    &surroundDivergenceGroup,
    &parametricEQInOutGroup,
    &surroundReverbGroup,
    &talkBoxGroup,
    &tapeDelayGroup,
    &threeBandEQGroup,
    &gaterGroup,
    &tubeDriveGroup,
    &toneGeneratorGroup,
    &modDelayGroup,
    &autoFilterGroup,
    &tapeFlangerGroup,
    &vintagePhaserGroup,
    &loFiFilterGroup,
    &vocoderGroup,
    &frequencyShifterGroup,
    &pitchShiftGroup,
    &modePitchShifterGroup,
    &thermionDelayGroup,
    &finalDelayGroup,
    &diffusionDelayGroup,
    &denoiseGateGroup,
    &highpassFilterGroup,
    &gainGroup,
    &transientShaperGroup,
    &stepStutterGroup,
    &vocalDoublerGroup,
    &vocalTunerGroup,
    &halfSpeedGroup,
    &diffusionDelaySyncGroup,
    &vocalHarmonizerGroup,
    &pitchModsGroup,
    &vinylNoiseGroup,
    &digitalDistortionGroup,
    &timbreModsGroup,
    &distortionModsGroup,
    &volumeModsGroup,
    &tinctorMKIIGroup,
    &animatedReverbGroup,
    &performanceDelayGroup,
    &performanceReverbGroup,
    &proDelayGroup,
    &sMDelayGroup,
    &samplerPartGroup,
    &envelopeTimeGroup,
};

bool buildAllGroups()
{
    // Type objects first, group by group, so that construction (and so reverse destruction) follows the
    // group order even where a table points into another group; the tables are plain data.
    for (const SourceGroup* group : groups)
        group->types();
    // By now the first pass has built every group's types, so a row may point into any group,
    // whatever its place in the list.
    for (const SourceGroup* group : groups)
        group->tables();
    return true;
}

// Builds the catalogue while the module loads. A static initialiser of another source that needs an entry
// earlier builds it on demand through the same function-local statics.
[[maybe_unused]] const bool builtAtLoad = (buildCatalogue(), true);
} // namespace

void buildCatalogue()
{
    // The initialiser runs once, even when threads race to it. A group builder must not call
    // buildCatalogue, because re-entering the initialisation of a static is undefined behaviour.
    static const bool built = buildAllGroups();
    (void) built;
}

std::span<const SourceGroup* const> sourceGroups()
{
    return groups;
}

const SourceGroup* findGroup (int number)
{
    for (const SourceGroup* group : groups)
        if (group->number == number)
            return group;
    return nullptr;
}

const SourceGroup* findModule (const char* module)
{
    if (module == nullptr)
        return nullptr;

    // Groups of constants have a null module and must be skipped before strcmp, which needs two
    // valid strings. The match is exact and case-sensitive.
    for (const SourceGroup* group : groups)
        if (group->module != nullptr && std::strcmp (group->module, module) == 0)
            return group;
    return nullptr;
}

const qdParameterType* typeObject (const SourceGroup& group, int n)
{
    const TypeList list = group.types();
    // Turns the 1-based number into an index: with five objects, n = 5 gives list[4], while 0 and
    // 6 give null. Testing n >= 1 first keeps a negative number from becoming a huge index.
    return n >= 1 && n <= (int) list.size() ? list[(size_t) (n - 1)] : nullptr;
}

const ParameterTable* parameterTable (const SourceGroup& group, int i)
{
    const TableList list = group.tables();
    // The span is only a view, so the address is that of the group's own static entry and outlives
    // this call.
    return i >= 0 && i < (int) list.size() ? &list[(size_t) i] : nullptr;
}

const T4ParameterInfo* findRow (const ParameterTable& table, const char* id)
{
    if (id == nullptr || table.rows == nullptr)
        return nullptr;

    // Compares ids, not labels: in the beat-repeat table "Repeat" finds row 1, although row 2
    // carries the label "Repeat".
    for (int32_t i = 0; i < table.rowCount; ++i)
        if (table.rows[i].name != nullptr && std::strcmp (table.rows[i].name, id) == 0)
            return &table.rows[i];
    return nullptr;
}
} // namespace Halden::T4M::catalogue
