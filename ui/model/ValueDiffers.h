#pragma once

// Whether a value changed: a value that is not a number always counts as changed.
template <typename Value>
bool differs (Value a, Value b)
{
    return ! (a == b);
}
