#pragma once

#include "catalogue/framework/IntParameterTypes.h"
#include "catalogue/framework/NameLists.h"

namespace Halden::T4M
{
// The step sequencer's note choice: the 128 note names, "Tie" and "None".
class ParameterTypeStringStepSeqNote : public qdParameterTypeString
{
public:
    ParameterTypeStringStepSeqNote() : qdParameterTypeString (stepSeqNoteList(), -1) {}
    using qdParameterTypeString::qdParameterTypeString;
};
} // namespace Halden::T4M
