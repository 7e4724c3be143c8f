/*
 * Declares an engine type without members, so including it brings only a name.
 */
#pragma once

struct Engine
{
};
