#pragma once
// Platform side: lines of text shaped once in a font and kept (TFont::LaidOut), so that drawing
// one again costs only the blending of its glyphs. Only TFont, TCanvas and white-box tests use
// this.
//
// What is kept: for each font, its laid-out lines and the coverage masks of the glyphs those lines
// use. Every line and mask is counted in bytes in one account for the whole process; past its
// bound the lines not found again lately are dropped (the oldest first, one found again since
// given a second chance), and with them the masks no kept line uses.
//
// Threads: fonts used in different threads share the account, and copies of a font share its
// lines, so everything kept here (and the line masks, LineMask.h) is guarded by one lock for the
// process, TextCacheLock(). Whoever finds a line, measures with it, draws from it or drops it holds
// the lock for as long as it uses the line: another thread may drop any line the moment the lock
// is free. Nothing called under the lock calls back into a host.
#include <QFont>
#include <QImage>
#include <QRawFont>
#include <QString>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Scribolant::Internal {

// The coverage of one glyph at one sub-pixel position, exactly as the toolkit blends it, and where
// its top-left corner lies from the glyph's pen position rounded down to whole pixels. Rows are
// Stride bytes apart (Width rounded up to a multiple of 8, zero past Width), so that whole rows
// can be blended eight pixels at a time.
struct TGlyphMask {
  std::uint64_t Key = 0;
  int Left = 0, Top = 0, Width = 0, Height = 0, Stride = 0;
  std::uint32_t Uses = 0; // how many glyphs of kept lines use it
  // The same coverage in rows of Wide bytes (16 or 32; 0 and none for a wider glyph), zero past
  // Width, and Height rounded up to a whole number of eight rows, the rows past it zero: a line's
  // mask is put together from these in the same steps for nearly every glyph (LineMask.cpp), which
  // reads nothing of the mask past its first 64 bytes but these rows.
  int Wide = 0;
  std::vector<std::uint8_t> WideRows;
  std::vector<std::uint8_t> Coverage;
};

// A glyph of a line: its mask, by number in the font's masks, and where the mask's top-left
// corner lies from the line's baseline start.
struct TPlacedGlyph {
  std::uint16_t Mask;
  std::int16_t X, Y;
};

class TFontTexts;
struct TLineMask;

// One kept line: a header, then its glyphs, then its text, in one allocation.
struct TLaidOutText {
  // In the process-wide order in which lines were kept, or given a second chance (see Used).
  TLaidOutText *Newer = nullptr, *Older = nullptr;
  TFontTexts* Owner = nullptr;
  // The line's whole mask while one is kept for it (see LineMask.h, which owns it).
  mutable TLineMask* LineMask = nullptr;
  std::uint32_t Hash = 0;
  int Width = 0; // the advance of everything drawn
  std::uint16_t GlyphCount = 0, TextLength = 0;
  // Blended: the line is drawn from its glyphs' masks, which give QPainter::drawText's pixels.
  // Otherwise drawText draws it.
  bool Blended = false;
  // Found again since it was kept or last given a second chance. A hit only sets this, which
  // writes nothing but the line's own header; when lines must go, the oldest one that is used is
  // moved to the newest end, this cleared, instead of being dropped (an order close to that of
  // last use, at no cost per hit).
  bool Used = false;
  // Disjoint: no pixel is covered by two of its glyphs, so the masks placed side by side are one
  // mask of the whole line (each pixel blended at most once either way).
  bool Disjoint = false;
  // Layered: not disjoint, but its glyphs fall into two layers that are: a glyph that shares a
  // pixel with an earlier one lies in the second layer, and no two of the second share one. Its
  // two whole masks, blended one after the other, give the pixels of the glyphs blended in turn.
  bool Layered = false;
  // HasInk: the box of every glyph's mask, from the baseline start, is known (when Disjoint too);
  // blending changes no pixel outside it. A line without glyphs has none.
  bool HasInk = false;
  std::int16_t InkLeft = 0, InkTop = 0;
  std::uint16_t InkWidth = 0, InkHeight = 0;

  const TPlacedGlyph* Glyphs() const { return reinterpret_cast<const TPlacedGlyph*>(this + 1); }
  TPlacedGlyph* Glyphs() { return reinterpret_cast<TPlacedGlyph*>(this + 1); }
  std::string_view Text() const {
    return {reinterpret_cast<const char*>(Glyphs() + GlyphCount), TextLength};
  }
  std::size_t Bytes() const;
};

// The one lock of the kept lines and line masks of every font.
std::mutex& TextCacheLock();

// The laid-out lines of one font and the masks of their glyphs. A font's toolkit side owns one;
// dropping it drops everything kept for the font (taking the lock). Every other operation is made
// with the lock held.
class TFontTexts {
public:
  TFontTexts() = default;
  TFontTexts(const TFontTexts&) = delete;
  TFontTexts& operator=(const TFontTexts&) = delete;
  ~TFontTexts();

  // The text laid out in the font, from the kept lines or laid out now and kept; none when the
  // text is too long to keep (the caller then measures and draws it afresh). A line `hint` still
  // kept (from MarkedLine) that is this font's line of the same text is the answer without a look
  // at the others.
  const TLaidOutText* Find(const QFont& font, std::string_view text,
                           const TLaidOutText* hint = nullptr);
  const TGlyphMask& Mask(std::uint32_t number) const { return *FMasks[number]; }

  // Takes the line out of the font's lines and frees it and the masks only it used.
  void Drop(TLaidOutText* line);

private:
  TLaidOutText* LayOut(const QFont& font, std::string_view text, std::uint32_t hash);
  // The number of the glyph's mask at that position, made now if needed (and counted in use once
  // more); -1 when the glyph cannot be blended.
  std::int64_t UseMask(const QRawFont& font, quint32 glyph, QPointF position);
  void ReleaseMask(std::uint32_t number);
  void Grow();

  // A face seen, numbered in the masks' keys, and for each fraction of a pixel across (in 64ths)
  // the one whose mask it shares (see AcrossClasses in the source).
  struct TFace {
    QRawFont Font;
    std::array<std::uint8_t, 65> Across;
  };
  std::vector<TFace> FFaces;
  std::vector<TGlyphMask*> FMasks; // by number; null for a free number
  std::vector<std::uint32_t> FFreeMasks;
  std::unordered_map<std::uint64_t, std::uint32_t> FMaskIndex;
  std::unordered_set<std::uint64_t> FInkless; // the keys of glyphs found to draw nothing
  std::vector<TLaidOutText*> FSlots;          // open addressing by the text's hash; null for free
  std::size_t FCount = 0;
};

// A mark of a kept line, for whoever keeps the line's address to find it again without looking it
// up (a caption drawing the same text again): MarkedLine(line, mark) answers the line for as long
// as no kept line of any font has been dropped since, and none after that, or for any other pair of
// address and mark but by a chance of one in 2^32 (a pair changed by hand is not read). Both
// with the lock held.
std::uint32_t LineMark(const TLaidOutText* line);
const TLaidOutText* MarkedLine(const void* line, std::uint32_t mark);

// Draws the glyphs of a blended line in an opaque colour onto an RGB32 image, the baseline starting
// at (x, y); what lies outside the image is left out. With the lock held, as BlendGlyphsTwice.
void BlendGlyphs(QImage& image, std::int64_t x, std::int64_t y, const TLaidOutText& text,
                 QRgb color);

// Draws the line twice, its baseline starting first at (x1, y1) in color1 and then at (x2, y2) in
// color2: the pixels of BlendGlyphs twice. A disjoint or layered line drawn twice close by (a
// shadow and its text) is blended in one pass over the union of both.
void BlendGlyphsTwice(QImage& image, std::int64_t x1, std::int64_t y1, QRgb color1, std::int64_t x2,
                      std::int64_t y2, QRgb color2, const TLaidOutText& text);

// The advance of everything QPainter::drawText draws for the text. The toolkit's own measure stops
// at U+009C (it separates variants of a string for eliding); drawing does not.
int DrawnWidth(const QFont& font, const QString& text);

// Whether fonts keep laid-out texts; on unless switched off. Off, every TextOut shapes the text
// afresh and draws it with QPainter::drawText. The pixels are the same either way.
void SetTextLayoutCache(bool on);
bool TextLayoutCache();

// The account of kept lines and masks: their bytes, and the bound past which the lines not used
// lately are dropped (64 MB unless set; setting it drops what lies over it now). Each takes the
// lock.
std::size_t TextCacheBytes();
std::size_t TextCacheBound();
void SetTextCacheBound(std::size_t bytes);
std::size_t TextCacheLines();
std::size_t TextCacheMasks();

// How the texts drawn since the last reset were drawn: blended from kept masks, or by
// QPainter::drawText (texts not kept, and lines whose masks cannot be shown to give the toolkit's
// pixels: decorated fonts, glyphs larger than the toolkit itself keeps, colour glyphs).
// Counted with the lock held.
struct TTextOutCounts {
  std::uint64_t Blended = 0, Toolkit = 0;
};
TTextOutCounts& TextOutCounts();

// The largest pixel size whose glyphs the toolkit draws from its own glyph cache (the same at
// every whole-pixel position); larger glyphs it fills as outlines, whose pixels depend on where
// they are drawn, so those lines always go to drawText.
int LargestBlendedPixelSize();

} // namespace Scribolant::Internal
