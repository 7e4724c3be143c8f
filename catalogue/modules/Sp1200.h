#pragma once

// The 12-bit colour of "SP1200": the asymmetric soft clip, a clamp to +-1, then truncation to 16 bits with
// the four lowest bits cleared (rounding down to a multiple of 16/32767).
float sp1200ShapeSample (float x);
