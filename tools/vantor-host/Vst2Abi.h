#pragma once

// The VST2 binary interface, from the free header of Debian's fst-dev. The header marks constants
// whose origin it has not documented with #warning, which no pragma silences: a source that
// includes this file is compiled with -Wno-cpp (see CMakeLists.txt), and only Vst2HostedPlugin.cpp
// includes it.
#include <pluginterfaces/fst/aeffectx.h>

#include <cstdint>

// The header does not know the values of the pin flags (it defines them as 0) nor several of the interface's
// numbers (it gives them placeholders): the plug-in's own layer holds them (plugin/Vst2Interface.h).
