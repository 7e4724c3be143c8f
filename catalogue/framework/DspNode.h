#pragma once

#include "catalogue/framework/HostContext.h"
#include "catalogue/framework/ParameterInfo.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Halden::T4M
{
// Bits of the flags word that process reads and updates.
enum ProcessFlags : int
{
    inputSilent = 1, // caller -> node: this block's input is silent
    outputSilent = 2, // node -> caller: the outputs were not written, the output is silent
    clearOutput = 4 // caller -> node: write zeros to the outputs
};

// Root interface of every node. The reserved operations have no caller here; only their defaults are fixed.
class qdDSP_Parent
{
public:
    virtual ~qdDSP_Parent() = default;
    virtual bool reservedQuery1() { return false; }
    virtual int reservedQuery2 (intptr_t, int* out)
    {
        if (out != nullptr)
            *out = 0;
        return 0;
    }
    virtual intptr_t reservedQuery3() { return 0; }
    virtual void forwardValue (void* /*target*/, int, float) {}
    virtual void forwardIndex (void* /*target*/, int) {}
};

// The node base: a table of named, normalised parameters, a host context and one processing call per block.
// The owner serialises all calls: prepare and setParameter between blocks, process on the audio thread.
class qdDSP : public qdDSP_Parent
{
public:
    qdDSP (uint64_t tag, T4HostContext* context);
    ~qdDSP() override;

    qdDSP (const qdDSP&) = delete;
    qdDSP& operator= (const qdDSP&) = delete;

    bool reservedQuery1() override { return false; }
    int reservedQuery2 (intptr_t, int* out) override
    {
        if (out != nullptr)
            *out = 0;
        return 0;
    }
    intptr_t reservedQuery3() override { return 0; }
    void forwardValue (void* target, int index, float value) override;
    void forwardIndex (void* target, int index) override;

    // Tells the listener that the node goes, then deletes it (the node must have been made with new).
    virtual void release();
    // Stores a non-null context (a null one keeps the previous); true.
    virtual bool prepare (T4HostContext* context);
    virtual void reservedOperation9() {}
    virtual void process (float** in, float** out, int count, int* flags, int offset);
    virtual void reservedOperation11() {}
    virtual bool reservedQuery12 (intptr_t argument) { return reservedQuery13 (argument); }
    virtual bool reservedQuery13 (intptr_t) { return false; }
    virtual bool reservedQuery14() { return true; }
    virtual int reservedQuery15() { return 0; }
    virtual int reservedQuery16() { return 0; }
    virtual void notifyListener();
    // rowCount when all is true, else the count reported to hosts.
    virtual int getNumParameters (bool all);
    // The first row named exactly name, searching from startIndex to the end and then from 0; -1 when none.
    virtual int findParameter (const char* name, int startIndex);
    virtual void setParameter (int index, float value);
    virtual int getParameterGroup (int index);
    virtual float getParameter (int index);
    virtual float reservedQuery23 (intptr_t, int* out)
    {
        if (out != nullptr)
            *out = 0;
        return 0.0f;
    }
    virtual int reservedQuery24() { return -1; }
    // Every value back to its row's default.
    virtual void resetParameters();
    virtual bool reservedQuery26() { return true; }
    virtual bool reservedQuery27() { return false; }
    // The row of a parameter, or null without a table or for an index outside it.
    virtual const T4ParameterInfo* getParameterInfo (int index);
    virtual bool reservedQuery29() { return false; }
    virtual void reservedOperation30() {}

    // Hands the node an observer, which it owns from now on (replacing and deleting any earlier one).
    void setListener (std::unique_ptr<T4ParameterListener> newListener) { listener = std::move (newListener); }

    uint64_t getTag() const noexcept { return tag; }
    T4HostContext* getContext() const noexcept { return context; }

protected:
    // Called once from a subclass's constructor: the table (static data, not owned), the count reported to
    // hosts and the number of rows; the values start at the rows' defaults.
    void setParameterTable (const T4ParameterInfo* rows, int reportedParameterCount, int tableRowCount);

    bool isParameterIndex (int index) const noexcept { return index >= 0 && index < rowCount; }

    uint64_t tag;
    T4HostContext* context;
    std::vector<float> values;
    const T4ParameterInfo* table = nullptr;
    int32_t reportedCount = 0;
    int32_t rowCount = 0;
    std::unique_ptr<T4ParameterListener> listener;
};

// A mix-in without fields.
class T4Surround
{
public:
    virtual ~T4Surround() = default;
};

// The effect base: values derived from the context's sample rate, and the silence tail.
class T4Effect : public qdDSP, public T4Surround
{
public:
    T4Effect (uint64_t tag, T4HostContext* context);
    ~T4Effect() override;

    // Recomputes the rate-derived values from a non-null context, restarts the tail count and stores the context.
    bool prepare (T4HostContext* context) override;

    int32_t getTailCounter() const noexcept { return tailCounter; }
    int32_t getTailLength() const noexcept { return tailLength; }
    float getSmoothing() const noexcept { return smoothing; }
    float getSampleRate() const noexcept { return sampleRate; }
    float getInverseRate() const noexcept { return inverseRate; }

protected:
    int32_t tailCounter = 0; // samples of silence tail still to run
    int32_t tailLength = 0; // trunc (0.2 x sample rate)
    float smoothing = 0.0f; // per-sample smoothing coefficient: min (32 / rate, 1 / maxBlock)
    float sampleRate = 0.0f;
    float inverseRate = 0.0f;

private:
    void takeRateFrom (const T4HostContext& source);
};
} // namespace Halden::T4M
