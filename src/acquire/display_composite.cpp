/*
 * Blends premultiplied 32-bit pieces straight into the pixels of an RGB32 frame. A caller asks
 * FrameOf for the frame and draws through Qt when it gets null. CompositeOver and CompositeAdd
 * both go through Composite, which clips the piece and runs BlendRow or AddRow on each visible
 * row. With SSE2 the row functions take four pixels at a time, and a scalar loop does the rest.
 */
#include "display_composite.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {
std::atomic<bool> g_enabled{true};
}

void SetCompositingEnabled(bool enabled) { g_enabled.store(enabled, std::memory_order_relaxed); }

QImage* FrameOf(QPainter& painter) {
    if (!g_enabled.load(std::memory_order_relaxed)) return nullptr;
    QPaintDevice* device = painter.device();
    // The device type must be checked before the cast, since static_cast would accept a widget
    // just as well.
    if (device == nullptr || device->devType() != QInternal::Image) return nullptr;
    auto* image = static_cast<QImage*>(device);
    return image->format() == QImage::Format_RGB32 ? image : nullptr;
}

namespace {

// x times a / 255, for each of the four bytes of x.
QRgb ByteMultiply(QRgb x, unsigned a) {
    // Spreads the bytes over 16-bit lanes so that one multiplication serves all four. A product is
    // at most 65025, or 65407 with the rounding terms, so no lane carries into the next. Byte 200
    // with a = 128 gives 25600 + 100 + 128 = 25828, and the shift by 8 leaves 100.
    std::uint64_t t = ((std::uint64_t{x} | (std::uint64_t{x} << 24)) & 0x00FF00FF00FF00FFull) * a;
    t = (t + ((t >> 8) & 0x00FF00FF00FF00FFull) + 0x0080008000800080ull) >> 8;
    t &= 0x00FF00FF00FF00FFull;
    return static_cast<QRgb>(t | (t >> 24));
}

void AddRow(QRgb* dst, const QRgb* src, int n) {
    int x = 0;
#ifdef __SSE2__
    for (; x + 4 <= n; x += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_adds_epu8(d, s));
    }
#endif
    for (; x < n; ++x) {
        QRgb out = 0;
        for (int shift = 0; shift < 32; shift += 8)
            out |= static_cast<QRgb>(std::min(255u, ((dst[x] >> shift) & 0xFF) + ((src[x] >> shift) & 0xFF))) << shift;
        dst[x] = out;
    }
}

void BlendRow(QRgb* dst, const QRgb* src, int n) {
    int x = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    // d times (255 - alpha) / 255 for two pixels, their alphas in the 16-bit lanes of a.
    auto scale = [&](__m128i d, __m128i a) {
        // Rounds as ByteMultiply does, so vector and scalar pixels match: d = 200 with alpha 128
        // gives 25400 + 99 + 128 = 25627, which becomes 100.
        const __m128i t = _mm_mullo_epi16(d, _mm_sub_epi16(full, a));
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), half), 8);
    };
    for (; x + 4 <= n; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        // Most of a glyph is empty or fully covered.
        const __m128i alphas = _mm_and_si128(s, opaque);
        // Premultiplied pixels with zero alpha carry no colour either, so the frame stays as it
        // is.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, zero)) == 0xFFFF) continue;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, opaque)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
        const __m128i alpha = _mm_srli_epi32(s, 24);  // one 16-bit lane of four per pixel
        // Repeats each pixel's alpha across its four channel lanes, two pixels in lo and two in
        // hi.
        __m128i lo = _mm_unpacklo_epi16(alpha, alpha), hi = _mm_unpackhi_epi16(alpha, alpha);
        lo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, 0), 0);
        hi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, 0), 0);
        const __m128i kept =
            _mm_packus_epi16(scale(_mm_unpacklo_epi8(d, zero), lo), scale(_mm_unpackhi_epi8(d, zero), hi));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_adds_epu8(s, kept));
    }
#endif
    // The plain addition cannot carry between channels: a premultiplied channel is at most alpha,
    // and the scaled one at most 255 - alpha.
    for (; x < n; ++x) dst[x] = src[x] + ByteMultiply(dst[x], 255 - qAlpha(src[x]));
}

using RowFunction = void (*)(QRgb*, const QRgb*, int);

void Composite(QImage& frame, const QImage& piece, QPoint at, RowFunction row) {
    // A piece 10 pixels wide at x = -3 keeps left 0 and width 7, and its rows are read from column
    // 3.
    const QRect onFrame = QRect(at, piece.size()) & frame.rect();
    if (onFrame.isEmpty()) return;
    // The frame is not shared while it is drawn, so this touches no copy.
    uchar* bits = frame.bits();
    // The frame may be a window into a wider image, as in DisplayControl::DrawFrame, so rows are
    // stepped by the stride and not by the frame's width.
    const qsizetype stride = frame.bytesPerLine();
    for (int y = onFrame.top(); y <= onFrame.bottom(); ++y)
        row(reinterpret_cast<QRgb*>(bits + y * stride) + onFrame.left(),
            reinterpret_cast<const QRgb*>(piece.constScanLine(y - at.y())) + (onFrame.left() - at.x()),
            onFrame.width());
}

}  // namespace

void CompositeOver(QImage& frame, const QImage& piece, QPoint at) { Composite(frame, piece, at, BlendRow); }

void CompositeAdd(QImage& frame, const QImage& piece, QPoint at) { Composite(frame, piece, at, AddRow); }
