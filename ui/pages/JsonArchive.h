#pragma once

// The one place the page readers get their JSON archive from. RapidJSON takes its parse flags from a macro
// that must be set before its headers are first seen, and cereal sets its own only when none is defined:
// full-precision numbers and NaN/Infinity as the page files allow them, and iterative parsing, so that
// deeply nested input cannot exhaust the stack.
#if defined(RAPIDJSON_READER_H_) || defined(CEREAL_ARCHIVES_JSON_HPP_)
#error "Include ui/pages/JsonArchive.h before any RapidJSON or cereal JSON header"
#endif

#define RAPIDJSON_PARSE_DEFAULT_FLAGS                                                                                  \
    (RAPIDJSON_NAMESPACE::kParseFullPrecisionFlag | RAPIDJSON_NAMESPACE::kParseNanAndInfFlag                           \
     | RAPIDJSON_NAMESPACE::kParseIterativeFlag)

#include <cereal/archives/json.hpp>
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

static_assert ((RAPIDJSON_PARSE_DEFAULT_FLAGS & RAPIDJSON_NAMESPACE::kParseIterativeFlag) != 0);
