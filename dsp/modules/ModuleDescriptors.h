/*
 * Gives other sources access to the constant effect module descriptors by name, without pulling in
 * the code behind them. The declarations create no objects; extern gives each constant external
 * linkage, which a const object at namespace scope lacks by default. They sit in the global
 * namespace, so each name must be unique across the whole program.
 */
#pragma once

#include "dsp/modules/EffectModule.h"

// The descriptors this library defines; the catalogue lists them in its fixed order.
extern const EffectModuleDescriptor tremoloModule;
// A Sync variant is a descriptor of its own, not a setting of the plain one, so a change to one
// leaves the other as it was.
extern const EffectModuleDescriptor tremoloSyncModule;
extern const EffectModuleDescriptor autopanModule;
extern const EffectModuleDescriptor autopanSyncModule;
extern const EffectModuleDescriptor autoWahModule;
extern const EffectModuleDescriptor chorusFourVoiceModule;
extern const EffectModuleDescriptor chorusTwoVoiceModule;
extern const EffectModuleDescriptor highPassFilterModule;
extern const EffectModuleDescriptor lowPassFilterModule;
extern const EffectModuleDescriptor highShelvingFilterModule;
extern const EffectModuleDescriptor lowShelvingFilterModule;
extern const EffectModuleDescriptor highPassSweepModule;
extern const EffectModuleDescriptor lowPassSweepModule;
extern const EffectModuleDescriptor highPassSyncModule;
extern const EffectModuleDescriptor lowPassSyncModule;
extern const EffectModuleDescriptor peqFourBandModule;
extern const EffectModuleDescriptor peqShelfModule;
extern const EffectModuleDescriptor delayAnalogModule;
extern const EffectModuleDescriptor delayAnalogSyncModule;
extern const EffectModuleDescriptor delayMonoModule;
extern const EffectModuleDescriptor delayMonoSyncModule;
extern const EffectModuleDescriptor delayStereoModule;
extern const EffectModuleDescriptor delaySyncModule;
extern const EffectModuleDescriptor delayPingPongModule;
extern const EffectModuleDescriptor delayMultiTapModule;
extern const EffectModuleDescriptor delayHighPassModule;
extern const EffectModuleDescriptor delayLowPassModule;
extern const EffectModuleDescriptor delayTapeSyncModule;
