#pragma once

// The crackle's clicks come at random: the interval after each is the fourth power of a uniform draw times 0.83 s.
// slowestClickRuns[n]: the seconds n clicks take in all, exceeded in one run in ten thousand (simulated, four
// million runs for each n).
namespace crackle_clicks
{
inline constexpr double slowestClickRuns[] = { 0.0,    0.830,  1.615,  2.225,  2.683,  3.057,  3.434,  3.789,  4.120,
                                               4.406,  4.732,  5.024,  5.331,  5.617,  5.914,  6.202,  6.468,  6.743,
                                               7.011,  7.282,  7.529,  7.810,  8.034,  8.317,  8.562,  8.812,  9.070,
                                               9.324,  9.567,  9.820,  10.044, 10.293, 10.545, 10.767, 11.011, 11.263,
                                               11.485, 11.733, 11.946, 12.166, 12.403, 12.673, 12.916, 13.136, 13.345,
                                               13.571, 13.777, 14.006, 14.278 };
} // namespace crackle_clicks
