// expf of four floats at once with the C library's own bits.
//
// The damped deconvolution takes an exponential per pixel and step; called
// one lane at a time, the library's expf was a quarter of its time. This is
// the same table-driven algorithm the GNU C library uses for expf (2^(k/32)
// from a table of 32 entries times a cubic in the remainder, all in double,
// rounded once to float), written for four lanes and, lane for lane the
// same, for eight or sixteen. Without fused
// multiply-adds every step rounds as the library's plain build does, so the
// results are the library's bit for bit over the range the callers use
// (every float in [-18.5, 0] was compared; a test keeps a sample of them).
#pragma once

#include <cstdint>
#include <cstring>

namespace kf::core {

typedef float F4x __attribute__((vector_size(16)));

// Vector types of N lanes (4, 8 or 16) of floats, doubles and integers.
template <int N>
struct Lanes;
template <>
struct Lanes<4> {
    typedef float F __attribute__((vector_size(16)));
    typedef double D __attribute__((vector_size(32)));
    typedef uint64_t U64 __attribute__((vector_size(32)));
    typedef uint32_t U32 __attribute__((vector_size(16)));
    typedef uint16_t U16 __attribute__((vector_size(8)));
};
template <>
struct Lanes<8> {
    typedef float F __attribute__((vector_size(32)));
    typedef double D __attribute__((vector_size(64)));
    typedef uint64_t U64 __attribute__((vector_size(64)));
    typedef uint32_t U32 __attribute__((vector_size(32)));
    typedef uint16_t U16 __attribute__((vector_size(16)));
};
template <>
struct Lanes<16> {
    typedef float F __attribute__((vector_size(64)));
    typedef double D __attribute__((vector_size(128)));
    typedef uint64_t U64 __attribute__((vector_size(128)));
    typedef uint32_t U32 __attribute__((vector_size(64)));
    typedef uint16_t U16 __attribute__((vector_size(32)));
};

// The same for N lanes: every lane takes the operations of exp4, so a
// wider vector gives the same bits. With Permute (N a multiple of 8, only
// from code compiled for AVX-512) the table's entries are picked eight
// lanes at a time by two-register permutes and a blend; one load per lane
// was a third of the function there. The entries, and so the bits, are the
// same.
template <int N, bool Permute = false>
__attribute__((always_inline)) inline void expLanes(const float* x, float* out) {
    typedef typename Lanes<N>::F FN;
    typedef typename Lanes<N>::D DN;
    // Unsigned: the exponent is added to the table's bits modulo 2^64, as
    // the library does (signed lanes would overflow).
    typedef typename Lanes<N>::U64 UN;
    // Bits of 2^(i/32), less i << 47 (added back with the exponent).
    static constexpr uint64_t kTable[32] = {
        0x3ff0000000000000ULL, 0x3fefd9b0d3158574ULL, 0x3fefb5586cf9890fULL, 0x3fef9301d0125b51ULL,
        0x3fef72b83c7d517bULL, 0x3fef54873168b9aaULL, 0x3fef387a6e756238ULL, 0x3fef1e9df51fdee1ULL,
        0x3fef06fe0a31b715ULL, 0x3feef1a7373aa9cbULL, 0x3feedea64c123422ULL, 0x3feece086061892dULL,
        0x3feebfdad5362a27ULL, 0x3feeb42b569d4f82ULL, 0x3feeab07dd485429ULL, 0x3feea47eb03a5585ULL,
        0x3feea09e667f3bcdULL, 0x3fee9f75e8ec5f74ULL, 0x3feea11473eb0187ULL, 0x3feea589994cce13ULL,
        0x3feeace5422aa0dbULL, 0x3feeb737b0cdc5e5ULL, 0x3feec49182a3f090ULL, 0x3feed503b23e255dULL,
        0x3feee89f995ad3adULL, 0x3feeff76f2fb5e47ULL, 0x3fef199bdd85529cULL, 0x3fef3720dcef9069ULL,
        0x3fef5818dcfba487ULL, 0x3fef7c97337b9b5fULL, 0x3fefa4afa2a490daULL, 0x3fefd0765b6e4540ULL};
    constexpr double kShift = 0x1.8p+52;  // rounds to an integer in the low bits
    FN xv;
    std::memcpy(&xv, x, sizeof xv);
    const DN xd = __builtin_convertvector(xv, DN);
    const DN z = (0x1.71547652b82fep+0 * 32) * xd;  // x / ln 2 * 32
    DN kd = z + kShift;
    UN ki;
    std::memcpy(&ki, &kd, sizeof ki);
    kd -= kShift;
    const DN r = z - kd;
    UN t;
    if constexpr (Permute) {
        static_assert(N % 8 == 0);
        typedef uint64_t U8 __attribute__((vector_size(64)));
        U8 q[4];
        std::memcpy(q, kTable, sizeof q);
        for (int c = 0; c < N; c += 8) {
            U8 idx;
            std::memcpy(&idx, reinterpret_cast<const uint64_t*>(&ki) + c, sizeof idx);
            const U8 low = idx & 15u;
            const U8 pick = (idx & 16u) != 0u ? __builtin_shuffle(q[2], q[3], low) : __builtin_shuffle(q[0], q[1], low);
            std::memcpy(reinterpret_cast<uint64_t*>(&t) + c, &pick, sizeof pick);
        }
    } else {
        for (int k = 0; k < N; ++k) t[k] = kTable[ki[k] & 31];
    }
    t += ki << 47;
    DN s;
    std::memcpy(&s, &t, sizeof s);
    const DN p = (0x1.c6af84b912394p-5 / 32 / 32 / 32) * r + 0x1.ebfce50fac4f3p-3 / 32 / 32;
    const DN r2 = r * r;
    DN y = (0x1.62e42ff0c52d6p-1 / 32) * r + 1.0;
    y = p * r2 + y;
    y = y * s;
    const FN f = __builtin_convertvector(y, FN);
    std::memcpy(out, &f, sizeof f);
}

inline F4x exp4(F4x x) {
    float in[4], out[4];
    std::memcpy(in, &x, sizeof in);
    expLanes<4>(in, out);
    F4x r;
    std::memcpy(&r, out, sizeof r);
    return r;
}

}  // namespace kf::core
