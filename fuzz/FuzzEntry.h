#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One fuzz entry per reader. Each entry file defines the libFuzzer entry point and its seed inputs, made by
// code from well-formed data. Built with clang and -fsanitize=fuzzer the entry runs under libFuzzer
// (scripts/fuzz); built with any compiler and FuzzReplayMain.cpp it replays the seeds and a fixed number of
// deterministic mutations of them (the short run CI makes).
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

using FuzzInput = std::vector<std::uint8_t>;

// The well-formed inputs the mutations start from.
std::vector<FuzzInput> fuzzSeeds();

// Stops the run with a message when a reader broke one of its promises (libFuzzer reports the abort with
// the input that caused it).
[[noreturn]] void fuzzFailure (const char* what);
