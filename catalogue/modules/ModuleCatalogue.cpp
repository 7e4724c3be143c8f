/*
 * Maps catalogue positions and names to effect descriptors through one constant table. Two lookups
 * go by position, one giving the name and the other the descriptor, and a third scans the table
 * for a name. They hand out pointers to constant data, so the caller has nothing to release, and
 * no call has to come before another.
 */
#include "catalogue/modules/ModuleCatalogue.h"

#include "catalogue/modules/ModuleDescriptors.h"

namespace
{
// The name is stored beside the descriptor, not read through it, so a position can be named even
// when its descriptor is null.
struct CatalogueEntry
{
    const char* name;
    const EffectModuleDescriptor* descriptor;
};

// The order is part of the interface, because callers address modules by position: inserting a row
// in the middle renumbers those after it. The array length is fixed, so surplus rows fail to
// compile, while missing ones would leave null names and descriptors at the end. The table stores
// just the addresses of the descriptors, so it is ready before any dynamic initialisation.
constexpr CatalogueEntry catalogue[moduleCatalogueSize] = {
    { "Delay Analog", &delayAnalogModule },
    { "Delay Analog Sync", &delayAnalogSyncModule },
    { "Autopan", &autopanModule },
    { "Autopan Sync", &autopanSyncModule },
    { "Auto Wah", &autoWahModule },
    { "Chorus 4-voice", &chorusFourVoiceModule },
    { "Chorus 2-voice", &chorusTwoVoiceModule },
    { "Compressor Opto", &compressorOptoModule },
    { "Compressor VCA", &compressorVcaModule },
    { "Compressor Vintage", &compressorVintageModule },
    { "Bus Compressor", &busCompressorModule },
    { "Decimator", &decimatorModule },
    { "Distortion Fuzz", &distortionFuzzModule },
    { "Distortion Amp", &distortionAmpModule },
    { "Distortion Overdrive", &distortionOverdriveModule },
    { "Distortion Custom", &distortionCustomModule },
    { "Distortion Grimey", &distortionGrimeyModule },
    { "Transient Shaper", &transientShaperModule },
    { "Flanger", &flangerModule },
    { "Flanger 2", &flangerTwoModule },
    { "Flanger Sync", &flangerSyncModule },
    { "Frequency Shifter", &frequencyShifterModule },
    { "HP Filter", &highPassFilterModule },
    { "HP Filter Sweep", &highPassSweepModule },
    { "HP Filter Sync", &highPassSyncModule },
    { "HP Shelving Filter", &highShelvingFilterModule },
    { "Delay HP", &delayHighPassModule },
    { "LP Filter", &lowPassFilterModule },
    { "LP Filter Sweep", &lowPassSweepModule },
    { "LP Filter Sync", &lowPassSyncModule },
    { "LP Shelving Filter", &lowShelvingFilterModule },
    { "Delay LP", &delayLowPassModule },
    { "Velmont", &velmontModule },
    { "Darrowby", &darrowbyModule },
    { "Delay Multi-Tap", &delayMultiTapModule },
    { "PEQ 4-Band", &peqFourBandModule },
    { "PEQ 2-Band, 2-Shelf", &peqShelfModule },
    { "Phaser 1", &phaserOneModule },
    { "Phaser 2", &phaserTwoModule },
    { "Phaser Sync", &phaserSyncModule },
    { "Delay Ping Pong", &delayPingPongModule },
    { "Resampler", &resamplerModule },
    { "Reverb Spacy", &reverbSpacyModule },
    { "Reverb Large", &reverbLargeModule },
    { "Reverb Large 2", &reverbLargeTwoModule },
    { "Reverb In Gate", &reverbInGateModule },
    { "Reverb Out Gate", &reverbOutGateModule },
    { "Reverb Medium", &reverbMediumModule },
    { "Reverb Small", &reverbSmallModule },
    { "Delay Mono", &delayMonoModule },
    { "Delay Mono Sync", &delayMonoSyncModule },
    { "Delay Stereo", &delayStereoModule },
    { "Delay Sync", &delaySyncModule },
    { "SP1200", &sp1200Module },
    { "SP1200 ring", &sp1200RingModule },
    { "Delay Tape Sync", &delayTapeSyncModule },
    { "Tremolo", &tremoloModule },
    { "Tremolo Sync", &tremoloSyncModule },
};
} // namespace

const char* moduleCatalogueName (int position)
{
    // Position 0 gives "Delay Analog" and 57 "Tremolo Sync"; -1 and 58 are refused here before the
    // array is touched.
    if (position < 0 || position >= moduleCatalogueSize)
        return nullptr;
    return catalogue[position].name;
}

const EffectModuleDescriptor* moduleAt (int position)
{
    if (position < 0 || position >= moduleCatalogueSize)
        return nullptr;
    return catalogue[position].descriptor;
}

const EffectModuleDescriptor* findModule (std::string_view name)
{
    // The descriptor is tested first, so a row without one is skipped before its name is compared;
    // a null name must never reach the string_view comparison. The match is exact, including case
    // and spaces: "Flanger" does not find "Flanger 2".
    for (const CatalogueEntry& entry : catalogue)
        if (entry.descriptor != nullptr && name == entry.name)
            return entry.descriptor;
    return nullptr;
}
