#pragma once
// A broken promise found while fuzzing: print what was expected and stop, so libFuzzer
// keeps the input as a crash reproducer.
#include <cstdio>
#include <cstdlib>

namespace kestrel::fuzz {

[[noreturn]] inline void broken(const char* what, const char* detail = "")
{
    std::fprintf(stderr, "kestrel fuzz: %s %s\n", what, detail);
    std::abort();
}

inline void require(bool ok, const char* what, const char* detail = "")
{
    if (!ok) broken(what, detail);
}

}  // namespace kestrel::fuzz
