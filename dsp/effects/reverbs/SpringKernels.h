#pragma once

// Impulse responses of the spring tank at the decimated rate, newest sample first: the shorter one for
// base rates up to 46 kHz, the longer one above.
extern const float springKernel244[244];
extern const float springKernel266[266];
