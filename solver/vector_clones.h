#pragma once

// On processors with AVX2 the column loops run four energies at a time instead of two; the
// operations, and so the results, are the same (AVX2 alone enables no FMA contraction).
#if defined(__x86_64__) && defined(__GNUC__)
#define KESTREL_WIDE_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define KESTREL_WIDE_VECTOR_CLONES
#endif
