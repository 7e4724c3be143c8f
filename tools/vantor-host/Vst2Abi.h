#pragma once

// The VST2 binary interface, from the free header of Debian's fst-dev. The header marks constants
// whose origin it has not documented with #warning, which no pragma silences: a source that
// includes this file is compiled with -Wno-cpp (see CMakeLists.txt), and only Vst2HostedPlugin.cpp
// includes it.
#include <pluginterfaces/fst/aeffectx.h>
