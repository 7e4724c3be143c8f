/*
 * Makes the catalogue's constant SourceGroup objects visible under one namespace, so code that
 * assembles or reads the catalogue can name them without their definitions. Nothing is built here:
 * the lines only promise that each object exists once in the program. The extern matters, because
 * a const object at namespace scope is otherwise private to its source file; a defining file that
 * includes this header gets external linkage from the declaration. The order of these lines does
 * not make the objects initialise in that order, since C++ leaves dynamic initialisation across
 * source files unordered.
 */
#pragma once

#include "dsp/framework/catalogue/Catalogue.h"

// The source groups, one per source file, declared in construction order.
namespace Halden::T4M::catalogue
{
// The trailing numbers give the place in the construction order. They rise from 1 to 121 but are
// not consecutive, so a number cannot serve as an index into this list or as a count of the
// groups.
extern const SourceGroup globalSettingsGroup; //   1
extern const SourceGroup diodeClipGroup; //   2
extern const SourceGroup instrumentTypesGroup; //   3
extern const SourceGroup instrumentPartGroup; //   4
extern const SourceGroup partOutputRoutingGroup; //   5
extern const SourceGroup partLfoGroup; //   6
extern const SourceGroup effectBaseGroup; //   7
extern const SourceGroup modMatrixRowGroup; //   8
// The numbering steps from 8 to 10 here; such gaps are part of the sequence, and closing them
// would change the recorded places of the groups that follow.
extern const SourceGroup vintageBasslineGroup; //  10
extern const SourceGroup tremoloGroup; //  11
extern const SourceGroup electricPianoModelGroup; //  12
extern const SourceGroup analoguePolyGroup; //  13
extern const SourceGroup zividirGroup; //  14
extern const SourceGroup fmOperatorPairGroup; //  17
extern const SourceGroup modalBodyGroup; //  24
extern const SourceGroup modDestinationsGroup; //  25
extern const SourceGroup samplePlayerGroup; //  26
// Separate from modDestinationsGroup: it stands at place 27, after the sample player at 26, so
// merging the two would move its contents ahead of that group.
extern const SourceGroup modDestinations2Group; //  27
extern const SourceGroup outputLevelGroup; //  28
extern const SourceGroup drawbarOrganGroup; //  29
extern const SourceGroup windVoiceGroup; //  30
extern const SourceGroup ampSimGroup; //  31
extern const SourceGroup looperGroup; //  32
extern const SourceGroup beatRepeatGroup; //  33
extern const SourceGroup compressorGroup; //  36
extern const SourceGroup loFiGroup; //  38
extern const SourceGroup deEsserGroup; //  39
extern const SourceGroup delayGroup; //  40
extern const SourceGroup distortionGroup; //  42
extern const SourceGroup dyn3CompressorGroup; //  43
extern const SourceGroup dynamicDelayGroup; //  44
extern const SourceGroup expanderGroup; //  47
extern const SourceGroup filterTapDelayGroup; //  49
extern const SourceGroup fuzzWahGroup; //  51
extern const SourceGroup noiseGateGroup; //  52
extern const SourceGroup granulatorGroup; //  53
extern const SourceGroup maximizerGroup; //  56
extern const SourceGroup multiTapDelayGroup; //  59
extern const SourceGroup multiTapSurroundGroup; //  60
extern const SourceGroup pumperGroup; //  64
extern const SourceGroup envelopeDetectorGroup; //  66
extern const SourceGroup tapeDelayGroup; //  79
extern const SourceGroup gaterGroup; //  81
extern const SourceGroup tubeDriveGroup; //  82
extern const SourceGroup loFiFilterGroup; //  88
extern const SourceGroup thermionDelayGroup; //  93
extern const SourceGroup finalDelayGroup; //  94
extern const SourceGroup diffusionDelayGroup; //  95
extern const SourceGroup denoiseGateGroup; //  96
extern const SourceGroup transientShaperGroup; //  99
extern const SourceGroup stepStutterGroup; // 100
extern const SourceGroup halfSpeedGroup; // 103
extern const SourceGroup diffusionDelaySyncGroup; // 104
extern const SourceGroup pitchModsGroup; // 106
extern const SourceGroup vinylNoiseGroup; // 107
extern const SourceGroup digitalDistortionGroup; // 108
extern const SourceGroup timbreModsGroup; // 109
extern const SourceGroup distortionModsGroup; // 110
extern const SourceGroup volumeModsGroup; // 111
extern const SourceGroup tinctorMKIIGroup; // 112
extern const SourceGroup performanceDelayGroup; // 114
extern const SourceGroup proDelayGroup; // 116
extern const SourceGroup sMDelayGroup; // 117
extern const SourceGroup samplerPartGroup; // 120
extern const SourceGroup envelopeTimeGroup; // 121
} // namespace Halden::T4M::catalogue
