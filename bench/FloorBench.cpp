// The floors: the same work done directly on the toolkit, or on the processor, with nothing of
// ours in between.
#include "Cases.h"

#include <QFontMetrics>
#include <QPainter>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define BENCH_X86 1
#endif

namespace bench {

// The repaint as one would write it on QPainter: the snapshot, each caption's shadow and text
// (the last caption first, as the component draws them), and the four handles of the selected one.
TCase NaiveRepaintFloor(QSize picture, const std::vector<Caption>& captions) {
  struct TState {
    QImage Snapshot, Target;
    std::vector<Caption> Captions;
    std::vector<QString> Texts;
    QFont Font;
    int Ascent = 0;
    QRect Handles[4];
  };
  auto s = std::make_shared<TState>();
  s->Snapshot = Picture(picture);
  s->Target = PageAligned(picture);
  s->Captions = captions;
  for (const auto& c : captions)
    s->Texts.push_back(QString::fromLatin1(c.Text.c_str()));
  s->Font = CaptionFont();
  const QFontMetrics metrics(s->Font, &s->Target);
  s->Ascent = metrics.ascent();
  if (!captions.empty()) {
    const QRect box(captions[0].At,
                    QSize(metrics.horizontalAdvance(s->Texts[0]), metrics.height()));
    const QPoint corners[4] = {box.topLeft(), box.bottomRight() + QPoint(1, 1),
                               QPoint(box.right() + 1, box.top()),
                               QPoint(box.left(), box.bottom() + 1)};
    for (int i = 0; i < 4; ++i)
      s->Handles[i] = QRect(corners[i].x() - HandleHalf, corners[i].y() - HandleHalf,
                            2 * HandleHalf, 2 * HandleHalf);
  }
  TCase c{"Floor_Naive", [s] {
            QPainter p(&s->Target);
            p.drawImage(0, 0, s->Snapshot);
            p.setFont(s->Font);
            for (std::size_t i = s->Captions.size(); i-- > 0;) {
              const QPoint at = s->Captions[i].At + QPoint(0, s->Ascent);
              p.setPen(ShadowColor);
              p.drawText(at + QPoint(1, 1), s->Texts[i]);
              p.setPen(TextColor);
              p.drawText(at, s->Texts[i]);
            }
            if (!s->Captions.empty()) {
              p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
              for (const QRect& r : s->Handles)
                p.fillRect(r, HandleColor);
            }
          }};
  c.Output = [s]() -> const QImage& { return s->Target; };
  return c;
}

namespace {
// One caption's coverage: the text's ink with a zero border of one pixel all round, so that at
// pixel (i, j) of the blended area (the ink and its shadow, one larger each way) the text's
// coverage is at (i + 1, j + 1) and the shadow's at (i, j).
struct TMask {
  int Width = 0, Height = 0;              // of the blended area
  QPoint Offset;                          // of the blended area from the caption's top-left corner
  int Stride = 0;                         // of the coverage rows
  std::vector<std::uint8_t> Coverage;     // Stride x (Height + 2)
  std::vector<std::pair<int, int>> Spans; // per row of the area: the columns any ink covers
};

TMask MakeMask(const QFont& font, const QString& text) {
  const QFontMetrics m(font);
  const QRect ink = m.boundingRect(text).adjusted(-1, -1, 1, 1); // from the baseline start
  QImage layer(ink.size(), QImage::Format_ARGB32_Premultiplied);
  layer.fill(Qt::transparent);
  {
    QPainter p(&layer);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(-ink.topLeft(), text);
  }
  TMask mask;
  mask.Width = ink.width() + 1;
  mask.Height = ink.height() + 1;
  mask.Offset = QPoint(ink.left(), m.ascent() + ink.top());
  // Zeros past the right edge and one row more at the bottom: whole groups of 16 coverages can be
  // read from any column of the area.
  const int stride = mask.Stride = mask.Width + 1 + 16;
  mask.Coverage.assign(std::size_t(stride) * std::size_t(mask.Height + 2), 0);
  for (int y = 0; y < layer.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
    for (int x = 0; x < layer.width(); ++x)
      mask.Coverage[std::size_t(y + 1) * std::size_t(stride) + std::size_t(x + 1)] =
          std::uint8_t(qAlpha(row[x]));
  }
  for (int j = 0; j < mask.Height; ++j) {
    const std::uint8_t* shadow = mask.Coverage.data() + std::size_t(j) * std::size_t(stride);
    const std::uint8_t* text = shadow + stride + 1;
    int first = mask.Width, last = 0;
    for (int i = 0; i < mask.Width; ++i)
      if (shadow[i] || text[i]) {
        first = std::min(first, i);
        last = i + 1;
      }
    mask.Spans.emplace_back(first, std::max(first, last));
  }
  return mask;
}

// Whether eight coverages of both the shadow and the text are all zero: nothing to blend.
inline bool Bare(const std::uint8_t* shadow, const std::uint8_t* text) {
  std::uint64_t a, b;
  std::memcpy(&a, shadow, 8);
  std::memcpy(&b, text, 8);
  return (a | b) == 0;
}

// Blends n pixels: first the shadow's colour by its coverage, then the text's by its own.
using TRowBlend = void (*)(QRgb* dst, const std::uint8_t* shadow, const std::uint8_t* text, int n,
                           QRgb shadowColor, QRgb textColor);

// d * (255 - m) + c * m, divided by 255 rounding half down: exact as floor((x + 127) / 255)
// = (x + 127) * 0x8081 >> 23 for every x below 65536, which the vector kernels compute on 16-bit
// lanes. A pixel's blue and red, and its green and alpha, share one 32-bit lane each.
inline QRgb Mix(QRgb d, QRgb c, unsigned m) {
  QRgb out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const unsigned t = ((d >> shift) & 255) * (255 - m) + ((c >> shift) & 255) * m + 127;
    out |= ((t * 0x8081u) >> 23) << shift;
  }
  return out;
}

void BlendRowScalar(QRgb* dst, const std::uint8_t* shadow, const std::uint8_t* text, int n, QRgb sc,
                    QRgb tc) {
  for (int i = 0; i < n; ++i)
    dst[i] = Mix(Mix(dst[i], sc, shadow[i]), tc, text[i]);
}

#ifdef BENCH_X86
// One colour's channels as the kernels hold them: blue and red in one pair of 16-bit lanes,
// green and alpha in the other.
struct TSplit {
  std::uint32_t BlueRed, GreenAlpha;
};
inline TSplit Split(QRgb c) {
  return {c & 0x00FF00FFu, (c >> 8) & 0x00FF00FFu};
}

// m: each pixel's coverage in both of its 16-bit lanes.
inline __m128i Blend128(__m128i d, __m128i br, __m128i ga, __m128i m) {
  const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), m), round = _mm_set1_epi16(127),
                magic = _mm_set1_epi16(short(0x8081));
  auto mix = [&](__m128i x, __m128i c) {
    const __m128i t =
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(x, inv), _mm_mullo_epi16(c, m)), round);
    return _mm_srli_epi16(_mm_mulhi_epu16(t, magic), 7);
  };
  const __m128i low = mix(_mm_and_si128(d, _mm_set1_epi32(0x00FF00FF)), br);
  const __m128i high = mix(_mm_srli_epi16(d, 8), ga);
  return _mm_or_si128(low, _mm_slli_epi16(high, 8));
}

void BlendRowSse2(QRgb* dst, const std::uint8_t* shadow, const std::uint8_t* text, int n, QRgb sc,
                  QRgb tc) {
  const TSplit s = Split(sc), t = Split(tc);
  const __m128i sbr = _mm_set1_epi32(int(s.BlueRed)), sga = _mm_set1_epi32(int(s.GreenAlpha));
  const __m128i tbr = _mm_set1_epi32(int(t.BlueRed)), tga = _mm_set1_epi32(int(t.GreenAlpha));
  auto spread = [](const std::uint8_t* m) { // four coverages, each to both lanes of its pixel
    std::int32_t four;
    std::memcpy(&four, m, 4);
    const __m128i v = _mm_unpacklo_epi8(_mm_cvtsi32_si128(four), _mm_setzero_si128());
    return _mm_unpacklo_epi16(v, v);
  };
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    if (i % 8 == 0 && i + 8 <= n && Bare(shadow + i, text + i)) {
      i += 4;
      continue;
    }
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    d = Blend128(d, sbr, sga, spread(shadow + i));
    d = Blend128(d, tbr, tga, spread(text + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), d);
  }
  BlendRowScalar(dst + i, shadow + i, text + i, n - i, sc, tc);
}

__attribute__((target("avx2"))) inline __m256i Mix256(__m256i x, __m256i c, __m256i m) {
  // 255 x + m (c - x) + 127, computed modulo 65536: the sum lies within 0..65535.
  const __m256i t =
      _mm256_add_epi16(_mm256_add_epi16(_mm256_sub_epi16(_mm256_slli_epi16(x, 8), x),
                                        _mm256_mullo_epi16(m, _mm256_sub_epi16(c, x))),
                       _mm256_set1_epi16(127));
  return _mm256_srli_epi16(_mm256_mulhi_epu16(t, _mm256_set1_epi16(short(0x8081))), 7);
}

__attribute__((target("avx2"))) inline __m256i Blend256(__m256i d, __m256i br, __m256i ga,
                                                        __m256i m) {
  const __m256i rl = Mix256(_mm256_and_si256(d, _mm256_set1_epi32(0x00FF00FF)), br, m);
  const __m256i rh = Mix256(_mm256_srli_epi16(d, 8), ga, m);
  return _mm256_or_si256(rl, _mm256_slli_epi16(rh, 8));
}

__attribute__((target("avx2"))) void BlendRowAvx2(QRgb* dst, const std::uint8_t* shadow,
                                                  const std::uint8_t* text, int n, QRgb sc,
                                                  QRgb tc) {
  const TSplit s = Split(sc), t = Split(tc);
  const __m256i sbr = _mm256_set1_epi32(int(s.BlueRed)), sga = _mm256_set1_epi32(int(s.GreenAlpha));
  const __m256i tbr = _mm256_set1_epi32(int(t.BlueRed)), tga = _mm256_set1_epi32(int(t.GreenAlpha));
  // Eight coverages to both 16-bit lanes of their pixels: 0-3 in the low half, 4-7 in the high.
  constexpr char Z = char(0x80); // a zero byte
  const __m256i pattern = _mm256_setr_epi8(0, Z, 0, Z, 1, Z, 1, Z, 2, Z, 2, Z, 3, Z, 3, Z, 4, Z, 4,
                                           Z, 5, Z, 5, Z, 6, Z, 6, Z, 7, Z, 7, Z);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    if (Bare(shadow + i, text + i)) continue;
    const __m256i ms = _mm256_shuffle_epi8(
        _mm256_broadcastq_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(shadow + i))),
        pattern);
    const __m256i mt = _mm256_shuffle_epi8(
        _mm256_broadcastq_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(text + i))),
        pattern);
    __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
    d = Blend256(Blend256(d, sbr, sga, ms), tbr, tga, mt);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), d);
  }
  BlendRowScalar(dst + i, shadow + i, text + i, n - i, sc, tc);
}

__attribute__((target("avx512f,avx512bw"))) inline __m512i Blend512(__m512i d, __m512i br,
                                                                    __m512i ga, __m512i m) {
  const __m512i inv = _mm512_sub_epi16(_mm512_set1_epi16(255), m), round = _mm512_set1_epi16(127),
                magic = _mm512_set1_epi16(short(0x8081));
  const __m512i lo = _mm512_and_si512(d, _mm512_set1_epi32(0x00FF00FF));
  const __m512i hi = _mm512_srli_epi16(d, 8);
  const __m512i tl = _mm512_add_epi16(
      _mm512_add_epi16(_mm512_mullo_epi16(lo, inv), _mm512_mullo_epi16(br, m)), round);
  const __m512i th = _mm512_add_epi16(
      _mm512_add_epi16(_mm512_mullo_epi16(hi, inv), _mm512_mullo_epi16(ga, m)), round);
  const __m512i rl = _mm512_srli_epi16(_mm512_mulhi_epu16(tl, magic), 7);
  const __m512i rh = _mm512_srli_epi16(_mm512_mulhi_epu16(th, magic), 7);
  return _mm512_or_si512(rl, _mm512_slli_epi16(rh, 8));
}

__attribute__((target("avx512f,avx512bw"))) void BlendRowAvx512(QRgb* dst,
                                                                const std::uint8_t* shadow,
                                                                const std::uint8_t* text, int n,
                                                                QRgb sc, QRgb tc) {
  const TSplit s = Split(sc), t = Split(tc);
  const __m512i sbr = _mm512_set1_epi32(int(s.BlueRed)), sga = _mm512_set1_epi32(int(s.GreenAlpha));
  const __m512i tbr = _mm512_set1_epi32(int(t.BlueRed)), tga = _mm512_set1_epi32(int(t.GreenAlpha));
  // Sixteen coverages, broadcast to each 128-bit lane; lane k spreads coverages 4k..4k+3 to both
  // 16-bit lanes of their pixels.
  alignas(64) std::int8_t bytes[64];
  for (int k = 0; k < 64; ++k)
    bytes[k] = k % 2 ? std::int8_t(-128) : std::int8_t(k / 4);
  const __m512i pattern = _mm512_load_si512(bytes);
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    if (Bare(shadow + i, text + i) && Bare(shadow + i + 8, text + i + 8)) continue;
    const __m512i ms = _mm512_shuffle_epi8(
        _mm512_maskz_broadcast_i32x4(0xFFFF,
                                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(shadow + i))),
        pattern);
    const __m512i mt = _mm512_shuffle_epi8(
        _mm512_maskz_broadcast_i32x4(0xFFFF,
                                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i))),
        pattern);
    __m512i d = _mm512_loadu_si512(dst + i);
    d = Blend512(Blend512(d, sbr, sga, ms), tbr, tga, mt);
    _mm512_storeu_si512(dst + i, d);
  }
  BlendRowScalar(dst + i, shadow + i, text + i, n - i, sc, tc);
}
#endif

// The widest the processor has, chosen when the program runs.
struct TKernel {
  const char* Name;
  TRowBlend Blend;
};

// The kernels this processor can run, the widest last; chosen when the program runs.
std::vector<TKernel> Kernels() {
  std::vector<TKernel> kernels{{"scalar", BlendRowScalar}};
#ifdef BENCH_X86
  __builtin_cpu_init();
  kernels.push_back({"sse2", BlendRowSse2});
  if (__builtin_cpu_supports("avx2")) kernels.push_back({"avx2", BlendRowAvx2});
  if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512f"))
    kernels.push_back({"avx512bw", BlendRowAvx512});
#endif
  return kernels;
}

struct TBlendScene {
  QImage Snapshot, Target;
  std::vector<TMask> Masks;
  std::vector<std::pair<QPoint, const TMask*>> Placed; // the last caption first
  TRowBlend Blend = BlendRowScalar;

  void Draw(TRowBlend blend) {
    std::memcpy(Target.bits(), Snapshot.constBits(), std::size_t(Snapshot.sizeInBytes()));
    const QRgb sc = ShadowColor.rgb(), tc = TextColor.rgb();
    const int w = Target.width(), h = Target.height();
    uchar* const bits = Target.bits();
    const qsizetype stride = Target.bytesPerLine();
    for (const auto& [at, mask] : Placed) {
      const QPoint o = at + mask->Offset;
      const int i0 = std::max(0, -o.x()), i1 = std::min(mask->Width, w - o.x());
      const int j0 = std::max(0, -o.y()), j1 = std::min(mask->Height, h - o.y());
      if (i0 >= i1) continue;
      const std::size_t ms = std::size_t(mask->Stride);
      for (int j = j0; j < j1; ++j) {
        const auto [first, last] = mask->Spans[std::size_t(j)];
        const int from = std::max(i0, first), to = std::min(i1, last);
        if (from >= to) continue;
        const std::uint8_t* shadowRow =
            mask->Coverage.data() + std::size_t(j) * ms + std::size_t(from);
        QRgb* dst = reinterpret_cast<QRgb*>(bits + stride * (o.y() + j)) + o.x() + from;
        // Pixels of no coverage stay as they are: a run rounded up to whole groups of 16
        // (the widest kernel's) blends the same, where the picture has the pixels.
        const int run = to - from, whole = (run + 15) & ~15;
        blend(dst, shadowRow, shadowRow + ms + 1, from + whole <= w - o.x() ? whole : run, sc, tc);
      }
    }
  }
};
} // namespace

TCase BlendFloor(QSize picture, const std::vector<Caption>& captions, std::string* simd) {
  // Masks for at most this many distinct texts; captions beyond share them in turn, so that the
  // floor's masks stay within 50 MB or so, like the project's glyphs they read from memory.
  constexpr std::size_t MaxMasks = 10000;
  auto s = std::make_shared<TBlendScene>();
  s->Snapshot = Picture(picture);
  s->Target = PageAligned(picture);
  const QFont font = CaptionFont();
  std::unordered_map<std::string, std::size_t> index;
  std::vector<std::size_t> of(captions.size());
  s->Masks.reserve(std::min(captions.size(), MaxMasks));
  for (std::size_t i = 0; i < captions.size(); ++i) {
    auto found = index.find(captions[i].Text);
    if (found == index.end()) {
      if (s->Masks.size() == MaxMasks) {
        of[i] = i % MaxMasks;
        continue;
      }
      found = index.emplace(captions[i].Text, s->Masks.size()).first;
      s->Masks.push_back(MakeMask(font, QString::fromLatin1(captions[i].Text.c_str())));
    }
    of[i] = found->second;
  }
  for (std::size_t i = captions.size(); i-- > 0;)
    s->Placed.emplace_back(captions[i].At, &s->Masks[of[i]]);
  // Every kernel the processor has must give the plain formula's pixels; the widest is timed.
  s->Draw(BlendRowScalar);
  const QImage plain = s->Target.copy();
  for (const TKernel& k : Kernels()) {
    s->Draw(k.Blend);
    if (s->Target != plain) {
      std::fprintf(stderr, "the %s blend differs from the plain one\n", k.Name);
      std::abort();
    }
    s->Blend = k.Blend;
    *simd = k.Name;
  }
  TCase c{"Floor_Blend", [s] { s->Draw(s->Blend); }};
  c.Output = [s]() -> const QImage& { return s->Target; };
  return c;
}

// One drag step as the toolkit would do it at best: the previous outline erased and the next one
// drawn, each as four non-overlapping one-pixel bands combined by exclusive-or.
TCase DragStepFloor() {
  struct TState {
    QImage Target = Picture(Small);
    QPainter Painter{&Target}; // after the picture: ends before it goes
    QSize Size;
    QPoint From, At;
    int Step = 0;
  };
  auto s = std::make_shared<TState>();
  s->Painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  const auto captions = Captions(1, Small, TTexts::Distinct);
  const QFontMetrics metrics(CaptionFont(), &s->Target);
  s->Size = QSize(metrics.horizontalAdvance(QString::fromLatin1(captions[0].Text.c_str())),
                  metrics.height());
  s->From = s->At = captions[0].At;
  return {"Floor_DragStep", [s] {
            QPainter& p = s->Painter;
            const QColor red(255, 0, 0);
            auto outline = [&](QPoint at) {
              const QRect r(at, s->Size);
              p.fillRect(QRect(r.left(), r.top(), r.width(), 1), red);
              p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), red);
              p.fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), red);
              p.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), red);
            };
            const QPoint next = s->From + QPoint(s->Step & 7, (s->Step >> 1) & 3);
            outline(s->At);
            outline(next);
            s->At = next;
            ++s->Step;
          }};
}

} // namespace bench
