/*
 * Blends rows of straight-alpha pixels, a single colour or a coloured mask over frame pixels in
 * memory. Rows of pixels go through the widest instructions available, and what is left of a row
 * falls through to narrower code: eight at a time, then four, then one. This works because every
 * width uses the same rounded division by 255, so where a row is split never shows in the result.
 * Whatever the path, the top byte of each frame pixel is put back unchanged.
 */
#include "platform/render/pixel_blend.h"

#include "platform/render/pixel_math.h"

namespace fb {
namespace {

// The three colour bytes alike, whichever channel each holds.
std::uint32_t blend(std::uint32_t d, std::uint32_t s, std::uint32_t a) {
    // The weights a and keep add up to 255, so each sum is at most 255 * 255, the range div255
    // needs. With s = 200, d = 100 and a = 128: 25600 + 12700 = 38300, which gives 150.
    const std::uint32_t keep = 255 - a;
    const std::uint32_t c2 = div255(((s >> 16) & 0xff) * a + ((d >> 16) & 0xff) * keep);
    const std::uint32_t c1 = div255(((s >> 8) & 0xff) * a + ((d >> 8) & 0xff) * keep);
    const std::uint32_t c0 = div255((s & 0xff) * a + (d & 0xff) * keep);
    return (d & kAlphaMask) | (c2 << 16) | (c1 << 8) | c0;
}

#ifdef __SSE2__
// Two pixels in 16-bit lanes (r g b a r g b a): src * alpha + dst * (255 - alpha), / 255.
__m128i blend_lanes(__m128i s, __m128i d, __m128i alpha) {
    const __m128i full = _mm_set1_epi16(255);
    // The sum is at most 65025, so it fits an unsigned 16-bit lane and the low halves of the
    // products are enough. The alpha lanes are blended too, but callers replace them with the
    // frame's.
    return div255_lanes(
        _mm_add_epi16(_mm_mullo_epi16(s, alpha), _mm_mullo_epi16(d, _mm_sub_epi16(full, alpha))));
}

// Each pixel's alpha lane copied to its four lanes.
__m128i spread_alpha(__m128i lanes) {
    lanes = _mm_shufflelo_epi16(lanes, _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_shufflehi_epi16(lanes, _MM_SHUFFLE(3, 3, 3, 3));
}
#endif

// Pixels [x, count) of a row, one at a time.
void blend_scalar(std::uint32_t* dst, const std::uint32_t* src, int x, int count) {
    for (; x < count; ++x) {
        const std::uint32_t s = src[x], a = s >> 24;
        if (a == 0) continue;
        // blend would give the same pixel at alpha 0 and 255; testing for them only saves the
        // arithmetic.
        dst[x] = a == 255 ? (dst[x] & 0xff000000u) | (s & 0x00ffffffu) : blend(dst[x], s, a);
    }
}

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
// Only functions marked with the avx2 target are compiled for it, so they may run only once the
// processor has been checked.
#define FINBITE_BLEND_AVX2 1
// Two pixels in each 128-bit half, as blend_lanes; the alpha taken from `s`.
__attribute__((target("avx2"))) inline __m256i blend_lanes8(__m256i s, __m256i d) {
    __m256i alpha = _mm256_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
    alpha = _mm256_shufflehi_epi16(alpha, _MM_SHUFFLE(3, 3, 3, 3));
    const __m256i full = _mm256_set1_epi16(255);
    return div255_lanes(_mm256_add_epi16(_mm256_mullo_epi16(s, alpha),
                                         _mm256_mullo_epi16(d, _mm256_sub_epi16(full, alpha))));
}

// Eight pixels at a time while eight remain, with SSE2's arithmetic in each 128-bit half:
// unpacking, blending and packing stay within a half, so the pixels come back in order.
// Returns the first pixel left.
__attribute__((target("avx2"))) int blend_avx2(std::uint32_t* dst, const std::uint32_t* src,
                                               int count) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i frame_alpha = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
        // One bit per byte; 0x88888888 picks the top byte, alpha, of each of the eight pixels.
        // When all are zero the frame is neither read nor written.
        const auto alphas = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(s, zero)));
        if ((alphas & 0x88888888u) == 0x88888888u) continue;
        __m256i* at = reinterpret_cast<__m256i*>(dst + x);
        const __m256i d = _mm256_loadu_si256(at);
        const auto opaque = static_cast<unsigned>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_and_si256(s, frame_alpha), frame_alpha)));
        // Only eight opaque pixels skip the blend. Mixed groups need no special case: alpha 255
        // yields exactly the source and alpha 0 exactly the frame.
        __m256i out = s;
        if ((opaque & 0x88888888u) != 0x88888888u)
            out = _mm256_packus_epi16(
                blend_lanes8(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero)),
                blend_lanes8(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero)));
        out = _mm256_or_si256(_mm256_andnot_si256(frame_alpha, out),
                              _mm256_and_si256(d, frame_alpha));
        _mm256_storeu_si256(at, out);
    }
    // A multiple of 8, with at most seven pixels left for the caller.
    return x;
}
#endif

}  // namespace

bool blend_path_available(BlendPath path) {
#ifdef __SSE2__
    constexpr bool sse2 = true;
#else
    constexpr bool sse2 = false;
#endif
    // SSE2 is settled when the code is built, AVX2 by asking the processor at run time.
    if (path == BlendPath::Sse2) return sse2;
#ifdef FINBITE_BLEND_AVX2
    if (path == BlendPath::Avx2) return __builtin_cpu_supports("avx2") != 0;
#else
    if (path == BlendPath::Avx2) return false;
#endif
    return path == BlendPath::Scalar;
}

void blend_row(std::uint32_t* dst, const std::uint32_t* src, int count) {
    // Static, so the processor is asked only on the first call.
    static const BlendPath widest = blend_path_available(BlendPath::Avx2)   ? BlendPath::Avx2
                                    : blend_path_available(BlendPath::Sse2) ? BlendPath::Sse2
                                                                            : BlendPath::Scalar;
    blend_row(dst, src, count, widest);
}

void blend_row(std::uint32_t* dst, const std::uint32_t* src, int count, BlendPath path) {
    int x = 0;
#ifdef FINBITE_BLEND_AVX2
    // No return here: the loop of four below goes on from x, then the scalar loop. For 15 pixels
    // that is 8, 4 and 3.
    if (path == BlendPath::Avx2) x = blend_avx2(dst, src, count);
#endif
    // Must come before the SSE2 loop, which does not look at path.
    if (path == BlendPath::Scalar) return blend_scalar(dst, src, 0, count);
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i frame_alpha = _mm_set1_epi32(static_cast<int>(0xff000000u));
    for (; x + 4 <= count; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        // Fully transparent or fully opaque runs of four: nothing to do, or a copy.
        const int alphas = _mm_movemask_epi8(_mm_cmpeq_epi8(s, zero)) & 0x8888;
        if (alphas == 0x8888) continue;
        __m128i* at = reinterpret_cast<__m128i*>(dst + x);
        const __m128i d = _mm_loadu_si128(at);
        const int opaque =
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(s, frame_alpha), frame_alpha)) & 0x8888;
        __m128i out;
        if (opaque == 0x8888) {
            out = s;
        } else {
            const __m128i s_lo = _mm_unpacklo_epi8(s, zero), s_hi = _mm_unpackhi_epi8(s, zero);
            const __m128i d_lo = _mm_unpacklo_epi8(d, zero), d_hi = _mm_unpackhi_epi8(d, zero);
            out = _mm_packus_epi16(blend_lanes(s_lo, d_lo, spread_alpha(s_lo)),
                                   blend_lanes(s_hi, d_hi, spread_alpha(s_hi)));
        }
        // The frame keeps its own alpha byte.
        out = _mm_or_si128(_mm_andnot_si128(frame_alpha, out), _mm_and_si128(d, frame_alpha));
        _mm_storeu_si128(at, out);
    }
#endif
    // At most three pixels where SSE2 is built in, otherwise the whole row.
    blend_scalar(dst, src, x, count);
}

void blend_color_row(std::uint32_t* dst, int count, Rgba color) {
    if (color.a == 0) return;
    // Packed with alpha 0, so that it can be combined with the frame's alpha byte by a plain OR.
    const std::uint32_t rgb = pack_pixel(color.r, color.g, color.b, 0);
    const std::uint32_t a = color.a;
    int x = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i frame_alpha = _mm_set1_epi32(static_cast<int>(0xff000000u));
    // Two copies of the colour in 16-bit lanes, which serve both halves of every group of four.
    const __m128i s = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(rgb)), zero);
    const __m128i alpha = _mm_set1_epi16(static_cast<short>(a));
    for (; x + 4 <= count; x += 4) {
        __m128i* at = reinterpret_cast<__m128i*>(dst + x);
        const __m128i d = _mm_loadu_si128(at);
        __m128i out = _mm_packus_epi16(blend_lanes(s, _mm_unpacklo_epi8(d, zero), alpha),
                                       blend_lanes(s, _mm_unpackhi_epi8(d, zero), alpha));
        out = _mm_or_si128(_mm_andnot_si128(frame_alpha, out), _mm_and_si128(d, frame_alpha));
        _mm_storeu_si128(at, out);
    }
#endif
    for (; x < count; ++x) dst[x] = a == 255 ? (dst[x] & 0xff000000u) | rgb : blend(dst[x], rgb, a);
}

void blend_mask_row(std::uint32_t* dst, const std::uint32_t* src, int count, Rgba color) {
    const std::uint32_t rgb = pack_pixel(color.r, color.g, color.b, 0);
    for (int x = 0; x < count; ++x) {
        const std::uint32_t mask = src[x] >> 24;
        if (mask == 0) continue;
        // For mask 128 and color.a 128, 16384 / 255 rounds to 64. A faint mask can round to 0, and
        // blend then leaves the pixel as it was.
        const std::uint32_t a = color.a == 255 ? mask : div255(mask * color.a);
        dst[x] = a == 255 ? (dst[x] & 0xff000000u) | rgb : blend(dst[x], rgb, a);
    }
}

}  // namespace fb
