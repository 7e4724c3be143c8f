/*
 * Declares the parameter tables and two lists of group names, so that other sources can refer to
 * them while the values stay in ModuleParameterRows.cpp. These extern declarations also give the
 * constexpr definitions there external linkage. Each array bound is part of its type, so code that
 * includes this header can take the row count at compile time, and the bound must be changed in
 * both places together.
 */
#pragma once

#include "catalogue/modules/EffectModule.h"

// The parameter rows of the modules, in their descriptors' order.

extern const EffectModuleParameter tremoloParameters[3];
// A bound larger than the number of written rows still compiles and leaves the remaining rows
// zero-initialised; one that is too small is an error.
extern const EffectModuleParameter tremoloSyncParameters[3];
extern const EffectModuleParameter autopanParameters[2];
extern const EffectModuleParameter autopanSyncParameters[2];
extern const EffectModuleParameter autoWahParameters[6];
extern const EffectModuleParameter chorusParameters[6];
extern const EffectModuleParameter highPassFilterParameters[2];
extern const EffectModuleParameter lowPassFilterParameters[2];
extern const EffectModuleParameter shelvingFilterParameters[3];
extern const EffectModuleParameter highPassSweepParameters[5];
extern const EffectModuleParameter lowPassSweepParameters[5];
extern const EffectModuleParameter filterSyncParameters[5];
extern const EffectModuleParameter peqFourBandParameters[12];
extern const EffectModuleParameter peqShelfParameters[12];
// The const after the star fixes the pointers as well as the text.
extern const char* const peqFourBandGroups[3];
extern const char* const peqShelfGroups[3];
extern const EffectModuleParameter delayAnalogParameters[3];
extern const EffectModuleParameter delayAnalogSyncParameters[4];
extern const EffectModuleParameter delayPlainParameters[4];
extern const EffectModuleParameter delayPlainSyncParameters[4];
extern const EffectModuleParameter delayPingPongParameters[5];
extern const EffectModuleParameter delayMultiTapParameters[12];
extern const EffectModuleParameter delayHighPassParameters[5];
extern const EffectModuleParameter delayLowPassParameters[5];
// Eleven rows, the longest of the delay tables after the twelve of delayMultiTapParameters.
extern const EffectModuleParameter delayTapeSyncParameters[11];
extern const EffectModuleParameter compressorParameters[8];
extern const EffectModuleParameter busCompressorParameters[7];
extern const EffectModuleParameter transientShaperParameters[4];
extern const EffectModuleParameter distortionFuzzParameters[8];
extern const EffectModuleParameter distortionAmpParameters[5];
extern const EffectModuleParameter distortionOverdriveParameters[4];
// The twelve include rows that just hold a place, so the bound is not the number of usable
// settings.
extern const EffectModuleParameter distortionCustomParameters[12];
extern const EffectModuleParameter distortionGrimeyParameters[7];
extern const EffectModuleParameter flangerParameters[5];
extern const EffectModuleParameter flangerSyncParameters[5];
extern const EffectModuleParameter phaserParameters[2];
extern const EffectModuleParameter phaserSyncParameters[2];
// Seven of these twelve rows have a usable range.
extern const EffectModuleParameter frequencyShifterParameters[12];

// Lo-fi and sampler emulations.
extern const EffectModuleParameter decimatorParameters[3];
extern const EffectModuleParameter sp1200RingParameters[3];
extern const EffectModuleParameter resamplerParameters[3];
// Reverbs.
extern const EffectModuleParameter reverbSpacyParameters[8];
extern const EffectModuleParameter reverbLargeParameters[8];
// Nine rows, one more than the ungated reverbs, so a loop over reverb rows needs each table's own
// bound.
extern const EffectModuleParameter reverbInGateParameters[9];
extern const EffectModuleParameter reverbOutGateParameters[9];
extern const EffectModuleParameter reverbRoomParameters[8];
