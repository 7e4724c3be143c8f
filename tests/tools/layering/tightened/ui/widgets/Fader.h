/*
 * Declares an empty widget type, giving Processor.h a header to include.
 */
#pragma once

struct Fader
{
};
