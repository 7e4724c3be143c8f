#pragma once

#include <cstddef>

// What the quick-edit controls read of the engine that owns them. The engine implements it; the control
// table reads parameters only through it, and hands back what it changes (ControlWrites) for the engine to
// apply.
//
// Parts are addressed by number: 0 for the global engine parameters, 1 to 64 for the engine's parts.
// Part parameter ids above 256 are passed unfolded; the engine folds them as its parts fold them
// (257-272 become 1-16, 273 and up 17-48).
class ControlEngine
{
public:
    virtual ~ControlEngine() = default;

    // The stored (normalised) value of a parameter.
    virtual float readParameter (int part, int id) const = 0;

    // Parts 1 up to this number take part in the builders' part lists (at most 64).
    virtual int partsInUse() const = 0;
    // The id of the insert effect a part holds, or -1 when it holds none.
    virtual int partEffectId (int part) const = 0;

    // The display text of a parameter at a value (-1: its stored value).
    virtual void parameterText (int part, int id, char* buffer, std::size_t capacity, float value) const = 0;
    // As parameterText, except that the six assignable globals show the text of the part parameter their
    // knob drives.
    virtual void assignableText (int part, int id, char* buffer, std::size_t capacity, float value) const = 0;

    // The patch's label of an assignable global (14, 15, 103, 105, 107, 109); "error" for any other id.
    virtual void assignableName (int globalId, char* buffer, std::size_t capacity) const = 0;
};
