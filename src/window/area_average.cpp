#include "area_average.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace window {

namespace {

// For each of m target cells over n source cells: the first source cell it covers, and the
// share of each of `taps` cells from there in 1/65536, zero past the cell's end. The shares
// are rounded cumulatively, so that they sum to a whole.
struct Taps {
    int taps = 0;
    std::vector<int> first;
    std::vector<std::uint16_t> share; // m × taps
};

Taps tapsFor(int n, int m, int multiple)
{
    const double s = double(n) / m;
    Taps t;
    // A cell s wide touches at most ceil(s) + 1 source cells.
    t.taps = (int(std::ceil(s)) + multiple) / multiple * multiple;
    t.first.resize(std::size_t(m));
    t.share.assign(std::size_t(m) * std::size_t(t.taps), 0);
    for (int j = 0; j < m; ++j) {
        const double from = j * s, to = std::min((j + 1) * s, double(n));
        const int first = std::min(int(from), n - 1);
        t.first[std::size_t(j)] = first;
        double covered = 0;
        long given = 0;
        for (int k = 0; k < t.taps && first + k < n; ++k) {
            const double part = std::min(to, first + k + 1.0) - std::max(from, double(first + k));
            if (part <= 0)
                break;
            covered += part / (to - from);
            const long share = std::lround(covered * 65536) - given;
            given += share;
            // A cell no wider than its source cell takes all of it: one count short of a whole.
            t.share[std::size_t(j) * std::size_t(t.taps) + std::size_t(k)] = std::uint16_t(std::min(share, 65535L));
        }
    }
    return t;
}

// The arithmetic, the same with or without vector instructions: a channel as 8.8 fixed
// point, each share's part truncated, the sums rounded to the nearest level at the end.
std::uint16_t part(std::uint32_t value88, std::uint16_t share)
{
    return std::uint16_t(value88 * share >> 16);
}

std::uint8_t level(std::uint16_t sum88)
{
    return std::uint8_t(std::min(sum88 + 128, 65535) >> 8);
}

template <bool Vector>
[[gnu::always_inline]] inline void draw(const QImage& source, QImage& target, QSize size)
{
    Q_ASSERT(source.format() == QImage::Format_RGB32 && target.format() == QImage::Format_RGB32);
    Q_ASSERT(size.width() <= source.width() && size.height() <= source.height());
    const int w = std::min(size.width(), target.width()), h = std::min(size.height(), target.height());
    if (w <= 0 || h <= 0 || source.isNull())
        return;
    const Taps across = tapsFor(source.width(), size.width(), 2), down = tapsFor(source.height(), size.height(), 1);
    const int bytes = source.width() * 4;
    // A target row's source rows averaged, a lane a channel; zeros past its end for the last
    // cells' taps to read.
    std::vector<std::uint16_t> row(std::size_t(bytes + across.taps * 4), 0);

#if defined(__SSE2__)
    // Each share across, on its pixel's four lanes; two taps to a vector.
    const int pairs = across.taps / 2;
    std::vector<std::uint16_t> lanes;
    if constexpr (Vector) {
        lanes.resize(std::size_t(w) * std::size_t(across.taps) * 4);
        for (std::size_t i = 0; i < lanes.size(); ++i)
            lanes[i] = across.share[i / 4];
    }
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
    auto load = [](const std::uint16_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
#endif

    for (int y = 0; y < h; ++y) {
        bool started = false;
        for (int k = 0; k < down.taps; ++k) {
            const std::uint16_t share = down.share[std::size_t(y) * std::size_t(down.taps) + std::size_t(k)];
            if (share == 0)
                continue;
            const std::uint8_t* from = source.constScanLine(down.first[std::size_t(y)] + k);
            int i = 0;
#if defined(__SSE2__)
            if constexpr (Vector) {
                const __m128i by = _mm_set1_epi16(short(share));
                for (; i + 16 <= bytes; i += 16) {
                    const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
                    // Each byte the high byte of its lane: the channel in 8.8.
                    __m128i lo = _mm_mulhi_epu16(_mm_unpacklo_epi8(zero, px), by);
                    __m128i hi = _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, px), by);
                    std::uint16_t* at = row.data() + i;
                    if (started) {
                        lo = _mm_add_epi16(lo, load(at));
                        hi = _mm_add_epi16(hi, load(at + 8));
                    }
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), lo);
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 8), hi);
                }
            }
#endif
            for (; i < bytes; ++i) {
                const std::uint16_t p = part(std::uint32_t(from[i]) << 8, share);
                row[std::size_t(i)] = started ? std::uint16_t(row[std::size_t(i)] + p) : p;
            }
            started = true;
        }

        auto* out = reinterpret_cast<std::uint32_t*>(target.scanLine(y));
        int x = 0;
#if defined(__SSE2__)
        if constexpr (Vector) {
            auto sumAt = [&](int x) {
                const std::uint16_t* at = row.data() + across.first[std::size_t(x)] * 4;
                const std::uint16_t* by = lanes.data() + std::size_t(x) * std::size_t(across.taps) * 4;
                __m128i sum = _mm_mulhi_epu16(load(at), load(by));
                for (int p = 1; p < pairs; ++p)
                    sum = _mm_add_epi16(sum, _mm_mulhi_epu16(load(at + 8 * p), load(by + 8 * p)));
                return _mm_add_epi16(sum, _mm_srli_si128(sum, 8)); // the pairs' halves: lanes 0-3
            };
            for (; x + 2 <= w; x += 2) {
                const __m128i two = _mm_unpacklo_epi64(sumAt(x), sumAt(x + 1));
                const __m128i levels = _mm_packus_epi16(_mm_srli_epi16(_mm_adds_epu16(two, half), 8), zero);
                _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_or_si128(levels, opaque));
            }
        }
#endif
        for (; x < w; ++x) {
            const std::uint16_t* at = row.data() + across.first[std::size_t(x)] * 4;
            const std::uint16_t* share = across.share.data() + std::size_t(x) * std::size_t(across.taps);
            std::uint8_t channels[4];
            for (int c = 0; c < 4; ++c) {
                std::uint16_t sum = 0;
                for (int k = 0; k < across.taps; ++k)
                    sum = std::uint16_t(sum + part(at[k * 4 + c], share[k]));
                channels[c] = level(sum);
            }
            std::uint32_t pixel;
            std::memcpy(&pixel, channels, sizeof pixel);
            out[x] = pixel | 0xff000000u;
        }
    }
}

#if defined(__SSE2__) && defined(__ELF__)
// Also built for AVX, where the same instructions take their VEX forms: the legacy forms run
// three times slower once other code has left the vector registers' upper halves in use.
[[gnu::target_clones("avx", "default")]]
#endif
void drawVector(const QImage& source, QImage& target, QSize size)
{
    draw<true>(source, target, size);
}

} // namespace

void drawAreaAveraged(const QImage& source, QImage& target, QSize size)
{
    drawVector(source, target, size);
}

void detail::drawAreaAveragedPortable(const QImage& source, QImage& target, QSize size)
{
    draw<false>(source, target, size);
}

} // namespace window
