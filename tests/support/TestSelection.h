#pragma once

#include <string>

// Narrows GoogleTest's filter to the cases defined in the files that `--sources=<file>:<file>...` names (paths
// below the repository root, as the build lists them), keeping any filter given with --gtest_filter or
// GTEST_FILTER. Call after InitGoogleTest. Without the option nothing changes. Returns an error text when the
// option names no file that defines a case of this executable, so that a test never passes by running nothing.
std::string selectCasesOfSources (int argc, char** argv);
