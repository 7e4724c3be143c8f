// How a fuzz entry reports a broken promise, in both builds.

#include "fuzz/FuzzEntry.h"

#include <cstdio>
#include <cstdlib>

void fuzzFailure (const char* what)
{
    std::fprintf (stderr, "fuzz: %s\n", what);
    std::abort();
}
