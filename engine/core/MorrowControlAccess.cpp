/*
 * Forwards each read to the engine given at construction and keeps no copy of what it reads, so an
 * answer reflects the engine at the time of the call.
 */
#include "engine/core/MorrowControlAccess.h"

#include "engine/core/Morrow.h"
#include "engine/core/MorrowProbe.h"
#include "engine/parts/MorrowElement.h"

float MorrowControlAccess::readParameter (int part, int id) const
{
    return engine.getParameter (part, id);
}

int MorrowControlAccess::partsInUse() const
{
    return MorrowProbe (engine).partsInUse();
}

int MorrowControlAccess::partEffectId (int part) const
{
    // Part numbers start at 1 here and element indices at 0, so part 1 reads element 0. Outside 1
    // to partCount the answer is -1, as for a part without an insert effect.
    if (part < 1 || part > Morrow::partCount)
        return -1;
    const MorrowElement& element = engine.element (part - 1);
    return element.insertEffect() != nullptr ? element.effectId() : -1;
}

void MorrowControlAccess::parameterText (int part, int id, char* buffer, std::size_t capacity, float value) const
{
    engine.getParameterText (part, id, buffer, capacity, value);
}

void MorrowControlAccess::assignableText (int part, int id, char* buffer, std::size_t capacity, float value) const
{
    engine.getAssignableText (part, id, buffer, capacity, value);
}

void MorrowControlAccess::assignableName (int globalId, char* buffer, std::size_t capacity) const
{
    engine.patchTexts().assignableName (globalId, buffer, capacity);
}
