// See aeffect.h next to this file.
#pragma once
#include <pluginterfaces/fst/aeffectx.h>
