#pragma once

#include "content/writer/ArchiveWriter.h"

// The instrument's content archive "Vantor.big": the model patches (bank 000) and the section samples
// (bank 10). Building it is deterministic: the same bytes on every run.
Bytes buildDefaultContent();
