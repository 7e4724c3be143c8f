#pragma once

#include "content/generator/SectionVoicing.h"

// Where things live in the instrument's content archive.

// The model patches, bank 000 of the patch kind.
constexpr int modelPatchBank = 0;
constexpr const char* modelPatchBankName = "Models";
constexpr const char* ensembleOnPatchName = "EN00";
constexpr const char* ensembleOffPatchName = "EN01";

// The section samples, one bank of the sample kind. Sample banks below 10 are drum lists for the
// engine, so ours is bank 10.
constexpr int sectionSampleBank = 10;
constexpr const char* sectionSampleBankName = "Sections";

enum class Model
{
    ensemble, // "EN00": three to five slowly detuned copies per voice
    single // "EN01": one clean voice
};

// Zone-list item of a section for a model: items 0-5 the ensemble sections, 6-11 the single ones.
constexpr int sectionItem (int section, Model model)
{
    return section + (model == Model::ensemble ? 0 : sectionCount);
}

// Zones: a sample every six semitones from note 24 to 108. A zone plays up to two semitones above and
// three below its root; the first zone reaches down to note 0 and the last up to note 127.
constexpr int zoneCount = 15;
constexpr int zoneSpacing = 6;
constexpr int firstZoneRoot = 24;

constexpr int zoneRoot (int zone)
{
    return firstZoneRoot + zoneSpacing * zone;
}

constexpr int zoneTopKey (int zone)
{
    return zone == zoneCount - 1 ? 127 : zoneRoot (zone) + 2;
}

// The keyboard split of "Split" mode: the bass sections play below this note, the others from it up.
constexpr int splitNote = 60;
