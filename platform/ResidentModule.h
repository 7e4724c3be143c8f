#pragma once

#include <cstddef>

// Makes the code and constant data of the loaded module that holds `addressInModule` resident in this
// process: every page of its loaded segments is mapped now, so that the first run of a code path or the first
// read of a table on the audio thread takes no page fault. Writable segments are mapped as written (their
// contents unchanged), read-only ones as read. Call it off the audio thread; later calls cost a walk of the
// mapped page tables. Returns the number of bytes covered (0 when the module is not found).
//
// The system may still evict file pages under memory pressure; nothing here locks them.
std::size_t makeModuleResident (const void* addressInModule) noexcept;
