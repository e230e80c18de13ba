#pragma once
// A property a fuzzer checks on every input: when it does not hold, the run stops as at a crash
// and libFuzzer keeps the input that broke it.

#include <cstdio>
#include <cstdlib>

inline void fuzzCheck(bool holds, const char* property)
{
    if (holds)
        return;
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}
