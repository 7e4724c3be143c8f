#pragma once

// Header-only test helpers are `inline`, and the linker keeps one copy of each for the whole executable. A suite
// executable links groups compiled unoptimised with groups compiled optimised (vantor_add_test's OPTIMISED), and
// the copy it keeps may well be an unoptimised one: an optimised group's measures over every sample of long renders
// then run through the unoptimised loops after all. Helpers that do such work sit in an inline namespace named after
// the optimisation level of the source that includes them, so that each level links its own copy:
//     namespace effect_test { inline namespace VANTOR_TEST_OPTIMISATION { ... } }
// Names read as before (the namespace is inline); only their linker names differ between the levels.
#if defined(__OPTIMIZE__)
#define VANTOR_TEST_OPTIMISATION optimised
#else
#define VANTOR_TEST_OPTIMISATION unoptimised
#endif
