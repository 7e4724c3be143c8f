#pragma once

// Display names of part parameters by dispatch id (see PartParameterMap.h). Ids without a name give "".
const char* partParameterName (int dispatchId) noexcept;

// The name an id takes on an Analog part (ids 67-69 and 98-102), or nullptr when it keeps its own.
const char* analogPartParameterName (int id) noexcept;

// The name an id takes while the program type is 14 (ids 76-83, 150, 155), or nullptr.
const char* legatoProgramParameterName (int id) noexcept;
