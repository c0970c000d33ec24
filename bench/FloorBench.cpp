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
  s->Target = QImage(picture, QImage::Format_RGB32);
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
  return {"Floor_Naive", [s] {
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
}

namespace {
// One caption's coverage: the text's ink with a zero border of one pixel all round, so that at
// pixel (i, j) of the blended area (the ink and its shadow, one larger each way) the text's
// coverage is at (i + 1, j + 1) and the shadow's at (i, j).
struct TMask {
  int Width = 0, Height = 0;              // of the blended area
  QPoint Offset;                          // of the blended area from the caption's top-left corner
  std::vector<std::uint8_t> Coverage;     // (Width + 1) x (Height + 1)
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
  const int stride = mask.Width + 1;
  mask.Coverage.assign(std::size_t(stride) * std::size_t(mask.Height + 1), 0);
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

inline QRgb Mix(QRgb d, QRgb c, unsigned m) {
  QRgb out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const unsigned t = ((d >> shift) & 255) * (255 - m) + ((c >> shift) & 255) * m + 128;
    out |= ((t + (t >> 8)) >> 8) << shift;
  }
  return out;
}

void BlendRowScalar(QRgb* dst, const std::uint8_t* shadow, const std::uint8_t* text, int n, QRgb sc,
                    QRgb tc) {
  for (int i = 0; i < n; ++i)
    dst[i] = Mix(Mix(dst[i], sc, shadow[i]), tc, text[i]);
}

#ifdef BENCH_X86
// The same formula on 16-bit lanes: d * (255 - m) + c * m + 128 stays below 65536.
inline __m128i Blend128(__m128i d, __m128i c16, __m128i m) {
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
  auto mix = [&](__m128i d16, __m128i m16) {
    __m128i t = _mm_add_epi16(
        _mm_add_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(full, m16)), _mm_mullo_epi16(c16, m16)),
        half);
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
  };
  return _mm_packus_epi16(mix(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(m, zero)),
                          mix(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(m, zero)));
}

void BlendRowSse2(QRgb* dst, const std::uint8_t* shadow, const std::uint8_t* text, int n, QRgb sc,
                  QRgb tc) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i s16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(sc)), zero);
  const __m128i t16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(tc)), zero);
  auto spread = [](const std::uint8_t* m) { // four coverages, each to the four bytes of a pixel
    std::int32_t four;
    std::memcpy(&four, m, 4);
    const __m128i v = _mm_cvtsi32_si128(four);
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(v, v), _mm_unpacklo_epi8(v, v));
  };
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    if (i % 8 == 0 && i + 8 <= n && Bare(shadow + i, text + i)) {
      i += 4;
      continue;
    }
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    d = Blend128(d, s16, spread(shadow + i));
    d = Blend128(d, t16, spread(text + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), d);
  }
  BlendRowScalar(dst + i, shadow + i, text + i, n - i, sc, tc);
}

__attribute__((target("avx2"))) inline __m256i Blend256(__m256i d, __m256i c16, __m256i m) {
  const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(255),
                half = _mm256_set1_epi16(128);
  const __m256i dl = _mm256_unpacklo_epi8(d, zero), dh = _mm256_unpackhi_epi8(d, zero);
  const __m256i ml = _mm256_unpacklo_epi8(m, zero), mh = _mm256_unpackhi_epi8(m, zero);
  __m256i tl = _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(dl, _mm256_sub_epi16(full, ml)),
                                                 _mm256_mullo_epi16(c16, ml)),
                                half);
  __m256i th = _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(dh, _mm256_sub_epi16(full, mh)),
                                                 _mm256_mullo_epi16(c16, mh)),
                                half);
  tl = _mm256_srli_epi16(_mm256_add_epi16(tl, _mm256_srli_epi16(tl, 8)), 8);
  th = _mm256_srli_epi16(_mm256_add_epi16(th, _mm256_srli_epi16(th, 8)), 8);
  return _mm256_packus_epi16(tl, th);
}

__attribute__((target("avx2"))) void BlendRowAvx2(QRgb* dst, const std::uint8_t* shadow,
                                                  const std::uint8_t* text, int n, QRgb sc,
                                                  QRgb tc) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i s16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(sc)), zero);
  const __m256i t16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(tc)), zero);
  // Eight coverages to the four bytes of their pixels: bytes 0-3 in the low half, 4-7 in the high.
  const __m256i pattern = _mm256_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4,
                                           4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7);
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
    d = Blend256(Blend256(d, s16, ms), t16, mt);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), d);
  }
  BlendRowScalar(dst + i, shadow + i, text + i, n - i, sc, tc);
}

__attribute__((target("avx512f,avx512bw"))) inline __m512i Blend512(__m512i d, __m512i c16,
                                                                    __m512i m) {
  const __m512i zero = _mm512_setzero_si512(), full = _mm512_set1_epi16(255),
                half = _mm512_set1_epi16(128);
  const __m512i dl = _mm512_unpacklo_epi8(d, zero), dh = _mm512_unpackhi_epi8(d, zero);
  const __m512i ml = _mm512_unpacklo_epi8(m, zero), mh = _mm512_unpackhi_epi8(m, zero);
  __m512i tl = _mm512_add_epi16(_mm512_add_epi16(_mm512_mullo_epi16(dl, _mm512_sub_epi16(full, ml)),
                                                 _mm512_mullo_epi16(c16, ml)),
                                half);
  __m512i th = _mm512_add_epi16(_mm512_add_epi16(_mm512_mullo_epi16(dh, _mm512_sub_epi16(full, mh)),
                                                 _mm512_mullo_epi16(c16, mh)),
                                half);
  tl = _mm512_srli_epi16(_mm512_add_epi16(tl, _mm512_srli_epi16(tl, 8)), 8);
  th = _mm512_srli_epi16(_mm512_add_epi16(th, _mm512_srli_epi16(th, 8)), 8);
  return _mm512_packus_epi16(tl, th);
}

__attribute__((target("avx512f,avx512bw"))) void BlendRowAvx512(QRgb* dst,
                                                                const std::uint8_t* shadow,
                                                                const std::uint8_t* text, int n,
                                                                QRgb sc, QRgb tc) {
  const __m512i zero = _mm512_setzero_si512();
  const __m512i s16 = _mm512_unpacklo_epi8(_mm512_set1_epi32(int(sc)), zero);
  const __m512i t16 = _mm512_unpacklo_epi8(_mm512_set1_epi32(int(tc)), zero);
  // Sixteen coverages, broadcast to each 128-bit lane; lane k takes coverages 4k..4k+3.
  alignas(64) std::int8_t bytes[64];
  for (int k = 0; k < 64; ++k)
    bytes[k] = std::int8_t(k / 4);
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
    d = Blend512(Blend512(d, s16, ms), t16, mt);
    _mm512_storeu_si512(dst + i, d);
  }
  BlendRowScalar(dst + i, shadow + i, text + i, n - i, sc, tc);
}
#endif

// The widest the processor has, chosen when the program runs.
TRowBlend ChooseBlend(std::string* name) {
#ifdef BENCH_X86
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512f")) {
    *name = "avx512bw";
    return BlendRowAvx512;
  }
  if (__builtin_cpu_supports("avx2")) {
    *name = "avx2";
    return BlendRowAvx2;
  }
  *name = "sse2";
  return BlendRowSse2;
#else
  *name = "scalar";
  return BlendRowScalar;
#endif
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
      const std::size_t ms = std::size_t(mask->Width) + 1;
      for (int j = j0; j < j1; ++j) {
        const auto [first, last] = mask->Spans[std::size_t(j)];
        const int from = std::max(i0, first), to = std::min(i1, last);
        if (from >= to) continue;
        const std::uint8_t* shadowRow =
            mask->Coverage.data() + std::size_t(j) * ms + std::size_t(from);
        QRgb* dst = reinterpret_cast<QRgb*>(bits + stride * (o.y() + j)) + o.x() + from;
        blend(dst, shadowRow, shadowRow + ms + 1, to - from, sc, tc);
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
  s->Target = QImage(picture, QImage::Format_RGB32);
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
  s->Blend = ChooseBlend(simd);
  // The vector kernels must give the plain formula's pixels.
  s->Draw(BlendRowScalar);
  const QImage plain = s->Target.copy();
  s->Draw(s->Blend);
  if (s->Target != plain) {
    std::fprintf(stderr, "the %s blend differs from the plain one\n", simd->c_str());
    std::abort();
  }
  return {"Floor_Blend", [s] { s->Draw(s->Blend); }};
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
