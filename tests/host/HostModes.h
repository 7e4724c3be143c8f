#pragma once

#include "tests/host/SoundingInstance.h"

#include <string>

// The ways hosts hand a plug-in its blocks, as the tables that play through every one of them name them.
namespace vantor::test
{
enum class HostMode
{
    paced, // a real-time host's audio callback: blocks at the pace of the clock, the real-time flag
    offline, // a bounce that says so: the offline flag, as fast as the host can
    unpaced, // a fast bounce or freeze that does not say so: the real-time flag, as fast as the host can
    fast14x // an export at 14 times real time that says nothing: a VST2 host answers the process-level query
    // with 0 ("not supported"); VST3 always names a process mode, and says real time here
};

struct HostModeSettings
{
    bool offlineFlag = false;
    double paceFactor = 0.0; // the blocks' pace as a multiple of real time; 0 as fast as the host can
    bool processLevelUnsupported = false; // VST2: 0 answers the process-level query
};

HostModeSettings settingsOf (HostMode mode, BuiltFormat format);
std::string hostModeName (HostMode mode);

// Prepares the plug-in as a host of the mode does, on the calling (message) thread.
void prepareAsHost (host::HostedPlugin& plugin, HostMode mode, BuiltFormat format, double sampleRate, int maxBlock);

// Renders `total` samples as renderBlocks does, on an audio thread of its own at the mode's pace (`beforeBlock`
// runs there too, as a host's automation and program changes do), while the calling thread runs the message loop
// as a host's message thread does meanwhile.
StereoRender renderOnAudioThread (host::HostedPlugin& plugin, HostMode mode, BuiltFormat format, double sampleRate,
                                  int total, const BlockPlan& plan, const std::vector<TimedEvent>& events = {},
                                  const BeforeBlock& beforeBlock = {});
} // namespace vantor::test
