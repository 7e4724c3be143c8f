/*
 * Keeps a node's parameter values beside a table of rows, reports changes to an optional listener,
 * and offers a default processing call that writes silence when asked. A subclass constructor
 * installs the table, which sizes the values and loads their defaults; later access by index is
 * checked against the same row count. T4Effect adds numbers derived from the host's sample rate,
 * taken at construction and again on each prepare that brings a context.
 */
#include "catalogue/framework/DspNode.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Halden::T4M
{
qdDSP::qdDSP (uint64_t nodeTag, T4HostContext* hostContext) : tag (nodeTag), context (hostContext) {}

qdDSP::~qdDSP() = default;

void qdDSP::forwardValue (void* target, int index, float value)
{
    if (target != nullptr)
        qdDSP_Parent::forwardValue (target, index, value);
}

void qdDSP::forwardIndex (void* target, int index)
{
    if (target != nullptr)
        qdDSP_Parent::forwardIndex (target, index);
}

void qdDSP::release()
{
    // The event goes out while the node is still whole. The node owns its listener, so the delete
    // below destroys both, and the caller must not touch either afterwards.
    if (listener != nullptr)
        listener->parameterEvent (this, T4ParameterListener::nodeReleased, -1, 0.0f, 0, 0);

    delete this;
}

bool qdDSP::prepare (T4HostContext* newContext)
{
    if (newContext != nullptr)
        context = newContext;
    return true;
}

void qdDSP::process (float**, float** out, int count, int* flags, int offset)
{
    if (flags == nullptr || (*flags & clearOutput) == 0)
        return;

    *flags &= ~clearOutput;

    // The request bit is already cleared here, so a call with unusable buffers still counts as
    // answered.
    if (context == nullptr || out == nullptr || count <= 0 || offset < 0)
        return;

    const int channels = std::min (context->numOutputs, 6);
    for (int c = 0; c < channels; ++c)
        if (out[c] != nullptr)
            std::fill_n (out[c] + offset, count, 0.0f);
}

void qdDSP::notifyListener()
{
    if (listener != nullptr)
        listener->nodeNotify();
}

int qdDSP::getNumParameters (bool all)
{
    return all ? rowCount : reportedCount;
}

int qdDSP::findParameter (const char* name, int startIndex)
{
    if (name == nullptr || table == nullptr)
        return -1;

    // A start outside the table falls back to 0. With 5 rows and startIndex 3 the order is 3, 4,
    // 0, 1, 2.
    const int start = startIndex >= 0 && startIndex < rowCount ? startIndex : 0;

    auto matches = [this, name] (int i)
    {
        const T4ParameterInfo* row = getParameterInfo (i);
        return row != nullptr && row->name != nullptr && std::strcmp (row->name, name) == 0;
    };

    for (int i = start; i < rowCount; ++i)
        if (matches (i))
            return i;

    for (int i = 0; i < start; ++i)
        if (matches (i))
            return i;

    return -1;
}

void qdDSP::setParameter (int index, float value)
{
    if (! isParameterIndex (index))
        return;

    // Stored as given, without clamping, and before the event, so a listener that reads the
    // parameter back gets the new value.
    values[(size_t) index] = value;

    if (listener != nullptr)
        listener->parameterEvent (this, T4ParameterListener::parameterSet, index, value, 0, 0);
}

int qdDSP::getParameterGroup (int index)
{
    const T4ParameterInfo* row = getParameterInfo (index);
    return row != nullptr ? row->group : 0;
}

float qdDSP::getParameter (int index)
{
    return isParameterIndex (index) ? values[(size_t) index] : 0.0f;
}

void qdDSP::resetParameters()
{
    if (table == nullptr)
        return;

    // Writes the values directly, so the listener hears nothing of a reset.
    for (int i = 0; i < rowCount; ++i)
        values[(size_t) i] = table[i].defaultValue;
}

const T4ParameterInfo* qdDSP::getParameterInfo (int index)
{
    return table != nullptr && isParameterIndex (index) ? table + index : nullptr;
}

void qdDSP::setParameterTable (const T4ParameterInfo* rows, int reportedParameterCount, int tableRowCount)
{
    table = rows;
    reportedCount = reportedParameterCount;
    rowCount = std::max (0, tableRowCount);

    // Grows only: a second table with more rows must not write past the first one's values.
    if (values.size() < (size_t) rowCount)
        values.resize ((size_t) rowCount, 0.0f);

    // rowCount has to be set before this loop, because getParameterInfo checks the index against
    // it.
    for (int i = 0; i < rowCount; ++i)
        if (const T4ParameterInfo* row = getParameterInfo (i))
            values[(size_t) i] = row->defaultValue;
}

//==============================================================================
T4Effect::T4Effect (uint64_t nodeTag, T4HostContext* hostContext) : qdDSP (nodeTag, hostContext)
{
    if (hostContext != nullptr)
        takeRateFrom (*hostContext);

    tailCounter = 0;
    // The qualified name bypasses T4Effect's own override, which would derive the rate values a
    // second time.
    qdDSP::prepare (hostContext);
}

T4Effect::~T4Effect() = default;

bool T4Effect::prepare (T4HostContext* newContext)
{
    if (newContext != nullptr)
        takeRateFrom (*newContext);

    tailCounter = 0;
    return qdDSP::prepare (newContext);
}

void T4Effect::takeRateFrom (const T4HostContext& source)
{
    sampleRate = source.sampleRate;
    inverseRate = sampleRate != 0.0f ? 1.0f / sampleRate : 0.0f;

    // 32 / rate, but never so slow that a whole block would not reach its target.
    const float maxBlock = (float) std::max (source.maxBlock, 1);
    smoothing = sampleRate > 0.0f ? 32.0f / sampleRate : 0.0f;
    // At 48000 Hz the coefficient is 0.000667. A block of 512 gives 0.34 and keeps it; a block of
    // 2048 gives 1.37, so 1 / 2048 is used instead.
    if (sampleRate <= 0.0f || smoothing * maxBlock > 1.0f)
        smoothing = 1.0f / maxBlock;

    const float tail = std::trunc (sampleRate * 0.2f);
    // NaN passes through clamp and must be caught before the cast, where it would be undefined;
    // the upper bound keeps the cast inside int32_t. 48000 Hz gives 9600 samples.
    tailLength = std::isnan (tail) ? 0 : (int32_t) std::clamp (tail, 0.0f, 1.0e9f);
}
} // namespace Halden::T4M
