#pragma once

// A processor whose program list (its count and its names) may change while it lives: a preset saved or gone.
// A format client compares the revision with the one its host last heard of, and has the host read the list
// again when they differ.
class ProgramListRevision
{
public:
    virtual ~ProgramListRevision() = default;

    // Grows whenever the program list changes. Any thread; never waits.
    virtual unsigned getProgramListRevision() const noexcept = 0;
};
