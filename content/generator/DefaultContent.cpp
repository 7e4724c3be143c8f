/*
 * Renders the section samples and fills in the two model patches, then packs both as banks of one
 * archive built in memory. For each section and zone the sample goes into the bank first, and the
 * index it gets is recorded in that section's zone list; the lists become bank items once every
 * sample is in. The patches refer to these lists by bank and item number, so the item order here
 * must agree with sectionItem.
 */
#include "content/generator/DefaultContent.h"

#include "content/generator/ContentLayout.h"
#include "content/generator/SectionHarmonics.h"
#include "content/generator/ModelPatches.h"
#include "content/generator/ZoneSample.h"
#include "content/writer/BankWriter.h"
#include "content/writer/ItemPayloads.h"

#include <array>
#include <string>
#include <vector>

namespace
{
BankWriter makePatchBank()
{
    BankWriter bank (1);
    bank.setSecondText ("Vantor models");
    bank.addItem (ensembleOnPatchName, "Ensemble on", writePatchImage (makeModelPatch (Model::ensemble)));
    bank.addItem (ensembleOffPatchName, "Ensemble off", writePatchImage (makeModelPatch (Model::single)));
    return bank;
}

ZoneListEntry zoneFor (int zone, int sampleIndex, const ZoneSample& sample, float levelFactor)
{
    ZoneListEntry entry;
    // A zone is described by its top key alone, so its lower edge follows from the zone before it:
    // zone 0 ends at key 26 and zone 1 (root 30) at 32, which leaves zone 1 the keys 27 to 32.
    entry.note = zoneTopKey (zone);
    entry.velocity = 127;
    entry.rootNote = zoneRoot (zone);
    entry.sampleIndex = sampleIndex;
    entry.endFrame = static_cast<std::int32_t> (sample.frames.size());
    entry.loopLength = sample.plan.loopFrames;
    entry.levelFactor = levelFactor;
    return entry;
}

BankWriter makeSampleBank()
{
    BankWriter bank (2);
    bank.setSecondText ("Vantor sections");

    // One list per section and model, indexed by the item number that sectionItem gives.
    std::array<std::vector<ZoneListEntry>, 2 * sectionCount> zoneLists;
    for (int s = 0; s < sectionCount; ++s)
    {
        const auto& voicing = sectionVoicings()[static_cast<std::size_t> (s)];
        const EnsembleMotion motion (s);
        for (int z = 0; z < zoneCount; ++z)
        {
            const double root = noteFrequency (zoneRoot (z));
            // The harmonics depend on the root's frequency, so each zone needs its own cycle; the
            // ensemble and single samples share it.
            const WaveCycle cycle (sectionHarmonics (voicing, root, bandLimit));

            const auto ensemble = renderEnsembleSample (voicing, cycle, motion, root);
            const int ensembleIndex = bank.addSample (makeSampleInt16 (1, ensemble.plan.sampleRate, ensemble.frames));
            zoneLists[static_cast<std::size_t> (sectionItem (s, Model::ensemble))].push_back (
                zoneFor (z, ensembleIndex, ensemble, voicing.levelFactor));

            const auto single = renderSoloSample (voicing, cycle, root);
            const int singleIndex = bank.addSample (makeSampleInt16 (1, single.plan.sampleRate, single.frames));
            zoneLists[static_cast<std::size_t> (sectionItem (s, Model::single))].push_back (
                zoneFor (z, singleIndex, single, voicing.levelFactor));
        }
    }

    // Items are numbered in the order they are added, so all ensemble lists must come before the
    // single ones: with six sections, section 2 is item 2 as an ensemble and item 8 as a single.
    // Merging the two loops would make the patches play the wrong lists.
    for (int s = 0; s < sectionCount; ++s)
    {
        const std::string name = sectionVoicings()[static_cast<std::size_t> (s)].name;
        bank.addItem (name + " Ens", "Ensemble",
                      makeZoneList (zoneLists[static_cast<std::size_t> (sectionItem (s, Model::ensemble))]));
    }
    for (int s = 0; s < sectionCount; ++s)
    {
        const std::string name = sectionVoicings()[static_cast<std::size_t> (s)].name;
        bank.addItem (name + " Single", "Single",
                      makeZoneList (zoneLists[static_cast<std::size_t> (sectionItem (s, Model::single))]));
    }
    return bank;
}
} // namespace

Bytes buildDefaultContent()
{
    ArchiveWriter archive;
    archive.addEntry (BankWriter::entryName ("Patches", modelPatchBank, modelPatchBankName), makePatchBank().build());
    archive.addEntry (BankWriter::entryName ("Samples", sectionSampleBank, sectionSampleBankName),
                      makeSampleBank().build());
    return archive.build();
}
