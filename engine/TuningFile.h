#pragma once

#include "engine/ContentBlock.h"

#include <memory>

class MorrowFile;

// Reads a ".tun" tuning file line by line: the result is a tuning table of 128 entries (int32 count,
// then floats), all 0 except note n of every line "note %d=%f" (n 0-127), which gets its offset from
// equal temperament in cents: the file gives the note's pitch in cents (6050 for note 60 half a
// semitone sharp, giving 50).
std::unique_ptr<ContentBlock> readTuningFile (MorrowFile& file);
