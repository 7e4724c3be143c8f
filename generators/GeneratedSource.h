#pragma once

#include <string>

// The command line every generator of a checked-in source file shares:
//   <generator> <output file>     writes the text to the file
//   <generator> --check <file>    exits with 1 when the file differs from the text (the drift test)
// Returns the exit status: 0 on success, 1 when the file differs or cannot be written, 2 on bad usage.
int writeOrCheckGeneratedSource (int argc, char** argv, const std::string& text);
