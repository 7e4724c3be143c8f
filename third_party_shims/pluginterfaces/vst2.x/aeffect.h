// JUCE's VST2 client includes the VST2 interface under this path; the free
// re-implementation installed by Debian's fst-dev provides the same ABI.
#pragma once
#include <pluginterfaces/fst/aeffect.h>
