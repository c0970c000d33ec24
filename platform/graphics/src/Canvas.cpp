#include <Scribolant/Canvas.h>

#include "CopyRecord.h"
#include "LaidOutText.h"
#include "LongText.h"
#include "QtBridge.h"
#include <Scribolant/Bitmap.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <utility>

using namespace Scribolant::Internal;

namespace {
constexpr QRgb RgbMask = 0x00FFFFFF;

// One covered band of a rectangle, clipped to the surface, combined pixel by pixel.
void CombineBand(QImage& image, QRect band, TPenMode mode, QRgb rgb) {
  band = band.intersected(image.rect());
  if (band.isEmpty()) return;
  const int x0 = band.left(), n = band.width();
  // One detach check for the whole band, not one per row.
  uchar* const bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  for (int y = band.top(); y <= band.bottom(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(bits + stride * y) + x0;
    switch (mode) {
    case pmCopy:
      std::fill(row, row + n, rgb | 0xFF000000u);
      break;
    case pmXor:
      for (int i = 0; i < n; ++i)
        row[i] ^= rgb & RgbMask;
      break;
    case pmNotXor:
      for (int i = 0; i < n; ++i)
        row[i] ^= ~rgb & RgbMask;
      break;
    }
  }
}
// The area a drawing may change, in a wider type than the surface's coordinates.
struct TArea {
  long long Left, Top, Right, Bottom;
};

// Columns left..right-1 of rows top..bottom-1, anywhere in a wider type than the surface's
// coordinates, clipped to the area and combined as CombineBand does.
void CombineSpan(QImage& image, const TArea& area, long long left, long long top, long long right,
                 long long bottom, TPenMode mode, QRgb rgb) {
  left = std::max(left, area.Left);
  top = std::max(top, area.Top);
  right = std::min(right, area.Right);
  bottom = std::min(bottom, area.Bottom);
  if (left >= right || top >= bottom) return;
  CombineBand(image, QRect(int(left), int(top), int(right - left), int(bottom - top)), mode, rgb);
}
// The width of a text that no font keeps; past what the toolkit's own measure holds, summed in a
// wide type and held to int.
int UncachedWidth(const QFont& font, const std::string& text) {
  if (text.size() > ShapingPiece)
    return Scribolant::ClampToInt(std::llround(TextAdvance(font, text)));
  return DrawnWidth(font, ToQString(text));
}

// The font's line of the text, tried first at where the caller's last draw found it (`line` and
// `mark`, LaidOut), which are then set to where this one found it. With the text cache's lock held.
const TLaidOutText* KeptLine(const TFont& font, const std::string& text, const void*& line,
                             std::uint32_t& mark) {
  const TLaidOutText* laid = font.LaidOut(text, line, mark);
  line = laid;
  mark = LineMark(laid);
  return laid;
}
} // namespace

struct TCanvas::TBound {
  std::function<void(const TRect&)> Changed;
  std::function<void(const TRect&)> Reserve;
  std::function<void()> Conform;
  std::unique_ptr<QPainter> Painter;
  std::unique_ptr<TCopyRecord> Copied;
  std::unique_ptr<TCopyRecord> DrawnList; // what was drawn since it started
  TRect ClipChanged = Rect(0, 0, 0, 0);   // what was drawn within the clip rectangle, not told yet
  std::unique_ptr<QImage> ClipView;       // BlendTarget's view, made for the pixels at ClipViewBits
  const unsigned char* ClipViewBits = nullptr;
};

TCanvas::TCanvas() = default;

TCanvas::~TCanvas() {
  Flush();
}

void TCanvas::BindSurface(QImage* surface, std::function<void(const TRect&)> changed,
                          std::function<void(const TRect&)> reserve,
                          std::function<void()> conform) {
  if (FBound) {
    FBound->Copied.reset(); // before Flush: the old surface may be gone already
    FBound->DrawnList.reset();
    FBound->ClipChanged = Rect(0, 0, 0, 0);
  }
  Flush();
  if (!FBound) FBound = std::make_unique<TBound>();
  FSurface = surface;
  FBound->Changed = std::move(changed);
  FBound->Reserve = std::move(reserve);
  FBound->Conform = std::move(conform);
}

bool TCanvas::HasSurface() const {
  return FSurface && !FSurface->isNull();
}

QImage* TCanvas::Surface() {
  if (!FSurface) return nullptr;
  // Every drawing reads and writes 4 bytes a pixel.
  if (FBound->Conform && FSurface->format() != QImage::Format_RGB32) FBound->Conform();
  return FSurface->isNull() ? nullptr : FSurface;
}

void TCanvas::Flush() {
  CheckCopyRecord();
  if (FBound && FBound->Painter) {
    FBound->Painter->end();
    FBound->Painter.reset();
    KeepSurfaceKey(); // ending the painter counts as access
  }
}

void TCanvas::CheckCopyRecord() {
  if (!FBound) return;
  std::unique_ptr<TCopyRecord>& copied = FBound->Copied;
  std::unique_ptr<TCopyRecord>& drawn = FBound->DrawnList;
  if (copied && (!FSurface || FSurface->cacheKey() != copied->SurfaceKey)) copied.reset();
  if (drawn && (!FSurface || FSurface->cacheKey() != drawn->SurfaceKey)) drawn.reset();
}

void TCanvas::KeepSurfaceKey() {
  if (!FSurface) return;
  const qint64 key = FSurface->cacheKey();
  if (FBound->Copied) FBound->Copied->SurfaceKey = key;
  if (FBound->DrawnList) FBound->DrawnList->SurfaceKey = key;
}

bool TCanvas::DrawableArea(long long& left, long long& top, long long& right,
                           long long& bottom) const {
  if (!FSurface) return false;
  left = 0, top = 0, right = FSurface->width(), bottom = FSurface->height();
  if (FClip) {
    left = std::max<long long>(left, FClip->Left);
    top = std::max<long long>(top, FClip->Top);
    right = std::min<long long>(right, FClip->Right);
    bottom = std::min<long long>(bottom, FClip->Bottom);
  }
  return left < right && top < bottom;
}

QImage* TCanvas::BlendTarget(QPoint& origin) {
  origin = QPoint(0, 0);
  if (!FClip) return FSurface;
  long long l, t, r, b;
  if (!DrawableArea(l, t, r, b)) return nullptr;
  uchar* const bits = FSurface->bits(); // detached first, if shared
  const qsizetype stride = FSurface->bytesPerLine();
  uchar* const first = bits + stride * t + 4 * l;
  // The view made last serves while it lies over the same pixels in the same way.
  QImage* view = FBound->ClipView.get();
  if (!view || FBound->ClipViewBits != first || view->constBits() != first ||
      view->width() != r - l || view->height() != b - t || view->bytesPerLine() != stride ||
      view->format() != FSurface->format()) {
    FBound->ClipView =
        std::make_unique<QImage>(first, int(r - l), int(b - t), stride, FSurface->format());
    FBound->ClipViewBits = first;
  }
  origin = QPoint(int(l), int(t));
  return FBound->ClipView.get();
}

void TCanvas::SetClipRect(const TRect& r) {
  TellClipChanged();
  FClip = r;
}

void TCanvas::NoClip() {
  TellClipChanged();
  FClip.reset();
}

void TCanvas::TellClipChanged() {
  if (!FBound) return;
  const TRect c = std::exchange(FBound->ClipChanged, Rect(0, 0, 0, 0));
  if (!FClip || c.Left >= c.Right || c.Top >= c.Bottom) return;
  const std::optional<TRect> clip = std::exchange(FClip, std::nullopt);
  Changed(c.Left, c.Top, c.Right, c.Bottom);
  FClip = clip;
}

void TCanvas::StartDrawnList() {
  TellClipChanged();
  CheckCopyRecord();
  if (!FSurface) return;
  auto list = std::make_unique<TCopyRecord>();
  list->To = FSurface->rect();
  list->SurfaceKey = FSurface->cacheKey();
  FBound->DrawnList = std::move(list);
}

bool TCanvas::DrawnSince(std::vector<TRect>& rects) {
  rects.clear();
  TellClipChanged();
  CheckCopyRecord();
  const TCopyRecord* list = FBound ? FBound->DrawnList.get() : nullptr;
  if (!list || list->Everything) return false;
  for (const QRect& r : list->Drawn)
    rects.push_back(Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1));
  return true;
}

QPainter* TCanvas::Painter() {
  CheckCopyRecord();
  std::unique_ptr<QPainter>& painter = FBound->Painter;
  if (!painter) {
    painter = std::make_unique<QPainter>(FSurface);
    painter->setRenderHint(QPainter::Antialiasing, false);
    KeepSurfaceKey();
  }
  return painter.get();
}

void TCanvas::Changed(long long left, long long top, long long right, long long bottom) {
  KeepSurfaceKey();
  long long l, t, r, b;
  if (!DrawableArea(l, t, r, b)) return;
  left = std::max(left, l);
  top = std::max(top, t);
  right = std::min(right, r);
  bottom = std::min(bottom, b);
  if (left >= right || top >= bottom) return;
  if (FClip) { // told at the end, once
    TRect& c = FBound->ClipChanged;
    if (c.Left >= c.Right) c = Rect(int(left), int(top), int(left), int(top));
    c = Rect(std::min(c.Left, int(left)), std::min(c.Top, int(top)), std::max(c.Right, int(right)),
             std::max(c.Bottom, int(bottom)));
    return;
  }
  const QRect drawn(int(left), int(top), int(right - left), int(bottom - top));
  if (FBound->Copied) FBound->Copied->Drew(drawn);
  if (FBound->DrawnList) FBound->DrawnList->Drew(drawn);
  if (FBound->Changed) FBound->Changed(Rect(int(left), int(top), int(right), int(bottom)));
}

void TCanvas::Changed() {
  if (FSurface) Changed(0, 0, FSurface->width(), FSurface->height());
}

TRect TCanvas::BlendedInk(const Scribolant::Internal::TLaidOutText& line, int x, int y, int ascent,
                          bool withBox) {
  // The box of the glyphs' masks; for a box too large to keep, as far as any glyph reaches.
  const std::int64_t height = FFont.LineHeight();
  std::int64_t left = std::int64_t(x) - height, top = std::int64_t(y) - height;
  std::int64_t right = std::int64_t(x) + line.Width + height, bottom = std::int64_t(y) + 2 * height;
  if (line.HasInk) {
    left = std::int64_t(x) + line.InkLeft;
    top = std::int64_t(y) + ascent + line.InkTop;
    right = left + line.InkWidth;
    bottom = top + line.InkHeight;
  } else if (line.GlyphCount == 0) {
    left = top = right = bottom = 0;
  }
  if (withBox) { // the text's box, filled by the brush
    if (left >= right || top >= bottom) left = right = x, top = bottom = y;
    left = std::min<std::int64_t>(left, x);
    top = std::min<std::int64_t>(top, y);
    right = std::max<std::int64_t>(right, std::int64_t(x) + line.Width);
    bottom = std::max<std::int64_t>(bottom, std::int64_t(y) + height);
  }
  // Within the surface, so that it fits in int.
  left = std::max<std::int64_t>(left, 0);
  top = std::max<std::int64_t>(top, 0);
  right = std::min<std::int64_t>(right, FSurface->width());
  bottom = std::min<std::int64_t>(bottom, FSurface->height());
  if (left >= right || top >= bottom) return Rect(0, 0, 0, 0);
  return Rect(int(left), int(top), int(right), int(bottom));
}

void TCanvas::Changed(const TRect& area) {
  KeepSurfaceKey();
  if (area.Left < area.Right && area.Top < area.Bottom)
    Changed(area.Left, area.Top, area.Right, area.Bottom);
}

bool TCanvas::Reserving() const {
  return FBound && FBound->Reserve;
}

void TCanvas::Reserve(long long left, long long top, long long right, long long bottom) {
  if (!Reserving()) return;
  Flush(); // the surface may be replaced
  FBound->Reserve(Rect(Scribolant::ClampToInt(left), Scribolant::ClampToInt(top),
                       Scribolant::ClampToInt(right), Scribolant::ClampToInt(bottom)));
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (left == right || top == bottom || !Surface()) return;
  Reserve(left, top, right, bottom);
  Flush();
  TArea area{};
  if (!DrawableArea(area.Left, area.Top, area.Right, area.Bottom)) return;
  QImage& image = *FSurface;
  const TPenMode mode = FPen.Mode();
  // In a wider type: the corners and the pen's width may lie anywhere in the range of int.
  const long long l = left, t = top, r = right, b = bottom;
  const long long w = r - l, h = b - t;
  const long long pw = FPen.Style() == psClear ? 0 : FPen.Width();
  const QRgb pen = ToQRgb(FPen.Color());
  if (pw > 0 && (2 * pw >= w || 2 * pw >= h)) {
    // The border covers everything.
    CombineSpan(image, area, l, t, r, b, mode, pen);
  } else {
    if (pw > 0) {
      CombineSpan(image, area, l, t, r, t + pw, mode, pen);           // top
      CombineSpan(image, area, l, b - pw, r, b, mode, pen);           // bottom
      CombineSpan(image, area, l, t + pw, l + pw, b - pw, mode, pen); // left
      CombineSpan(image, area, r - pw, t + pw, r, b - pw, mode, pen); // right
    }
    if (FBrush.Style() != bsClear)
      CombineSpan(image, area, l + pw, t + pw, r - pw, b - pw, mode, ToQRgb(FBrush.Color()));
  }
  Changed(left, top, right, bottom);
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  const void* line = nullptr;
  std::uint32_t mark = 0;
  TextOut(x, y, text, line, mark);
}

void TCanvas::TextOut(int x, int y, const std::string& text, const void*& line,
                      std::uint32_t& mark) {
  if (text.empty() || !Surface()) return;
  // The kept line is used with the text cache's lock held, which is let go before anyone is told
  // anything.
  std::unique_lock<std::mutex> hold(TextCacheLock(), std::defer_lock);
  const TLaidOutText* laid = nullptr;
  if (TextLayoutCache()) {
    hold.lock();
    laid = KeptLine(FFont, text, line, mark);
    if (!laid) hold.unlock();
  }
  if (!laid && text.size() > ShapingPiece && !Reserving() && ShapedInPieces(text)) {
    LongTextOut(x, y, text);
    return;
  }
  const QFont& font = FFont.QtFont();
  const int width = laid ? laid->Width : UncachedWidth(font, text);
  const int height = FFont.LineHeight(), ascent = FFont.Ascent();
  // Nothing of the text can reach the surface when its box, widened by a line's height for the
  // glyphs that stand out of it, lies off the surface; this also keeps every coordinate below
  // within range.
  const std::int64_t reach = std::int64_t(height) + 1;
  // The ink may overhang the text's box (slanted or overhanging glyphs): a line height on every
  // side is room enough. A surface that grows to what is drawn on it grows to that first, told
  // without the lock; the line is found again after.
  const std::int64_t inkLeft = std::int64_t(x) - height, inkTop = std::int64_t(y) - height;
  const std::int64_t inkRight = std::int64_t(x) + width + height;
  const std::int64_t inkBottom = std::int64_t(y) + 2 * std::int64_t(height);
  if (Reserving()) {
    if (hold) hold.unlock();
    Reserve(inkLeft, inkTop, inkRight, inkBottom);
    if (laid) {
      hold.lock();
      laid = KeptLine(FFont, text, line, mark);
    }
  }
  if (std::int64_t(x) + width + reach <= 0 || std::int64_t(y) + height + reach <= 0 ||
      std::int64_t(x) - reach >= FSurface->width() || std::int64_t(y) - reach >= FSurface->height())
    return;
  if (laid && laid->Blended && FSurface->format() == QImage::Format_RGB32) {
    // The font keeps the text laid out, with the masks of its glyphs: blending them gives the
    // pixels that drawText gives.
    Flush();
    QPoint o;
    if (QImage* target = BlendTarget(o)) {
      if (FBrush.Style() != bsClear)
        CombineBand(*target, QRect(x, y, width, height).translated(-o), pmCopy,
                    ToQRgb(FBrush.Color()));
      BlendGlyphs(*target, std::int64_t(x) - o.x(), std::int64_t(y) + ascent - o.y(), *laid,
                  ToQRgb(FFont.Color()));
    }
    const TRect ink = BlendedInk(*laid, x, y, ascent, FBrush.Style() != bsClear);
    ++TextOutCounts().Blended;
    hold.unlock();
    Changed(ink);
    return;
  }
  if (!hold) hold.lock(); // for the count
  ++TextOutCounts().Toolkit;
  hold.unlock();
  QPainter* p = Painter();
  p->setFont(font);
  if (FClip) p->setClipRect(ToQRect(*FClip));
  if (FBrush.Style() != bsClear) p->fillRect(QRect(x, y, width, height), ToQColor(FBrush.Color()));
  p->setPen(ToQColor(FFont.Color()));
  p->drawText(QPoint(x, y + ascent), ToQString(text));
  if (FClip) p->setClipping(false);
  Changed(inkLeft, inkTop, inkRight, inkBottom);
}

void TCanvas::LongTextOut(int x, int y, const std::string& text) {
  const int height = FFont.LineHeight(), ascent = FFont.Ascent();
  const std::int64_t reach = std::int64_t(height) + 1;
  if (std::int64_t(y) + height + reach <= 0 || std::int64_t(y) - reach >= FSurface->height())
    return;
  // Only the pieces of the text whose glyphs can reach the surface, where the whole text would
  // put them.
  const QFont& font = FFont.QtFont();
  const TTextPart part = PartWithin(font, text, x, 0, FSurface->width(), double(reach));
  const std::int64_t end =
      part.ReachesRight ? std::int64_t(FSurface->width()) + reach : x + std::llround(part.Advance);
  {
    const std::lock_guard<std::mutex> hold(TextCacheLock());
    ++TextOutCounts().Toolkit;
  }
  QPainter* p = Painter();
  p->setFont(font);
  if (FClip) p->setClipRect(ToQRect(*FClip));
  if (FBrush.Style() != bsClear) { // the text's box, within the surface and a pixel around
    const std::int64_t left = std::max<std::int64_t>(x, -1);
    const std::int64_t right = std::min<std::int64_t>(end, std::int64_t(FSurface->width()) + 1);
    if (left < right)
      p->fillRect(QRect(int(left), y, int(right - left), height), ToQColor(FBrush.Color()));
  }
  if (part.To > part.From) {
    p->setPen(ToQColor(FFont.Color()));
    p->drawText(QPointF(x + part.Offset, double(y) + ascent),
                QString::fromLatin1(text.data() + part.From, qsizetype(part.To - part.From)));
  }
  if (FClip) p->setClipping(false);
  Changed(std::int64_t(x) - height, std::int64_t(y) - height, end + height,
          std::int64_t(y) + 2 * std::int64_t(height));
}

void TCanvas::TextOutTwice(int x1, int y1, TColor color1, int x2, int y2, const std::string& text) {
  const void* line = nullptr;
  std::uint32_t mark = 0;
  TextOutTwice(x1, y1, color1, x2, y2, text, line, mark);
}

void TCanvas::TextOutTwice(int x1, int y1, TColor color1, int x2, int y2, const std::string& text,
                           const void*& line, std::uint32_t& mark) {
  if (text.empty() || !Surface()) return;
  std::unique_lock<std::mutex> hold(TextCacheLock(), std::defer_lock); // as in TextOut
  const TLaidOutText* laid = nullptr;
  if (TextLayoutCache()) {
    hold.lock();
    laid = KeptLine(FFont, text, line, mark);
  }
  // One pass needs the line blended, a clear brush (a solid one fills the second box over the
  // first text) and a surface that stays as it is (one that grows is told each draw in turn).
  if (!laid || !laid->Blended || FBrush.Style() != bsClear || Reserving() ||
      FSurface->format() != QImage::Format_RGB32) {
    if (hold) hold.unlock();
    const TColor own = FFont.Color();
    FFont.SetColor(color1);
    TextOut(x1, y1, text, line, mark);
    FFont.SetColor(own);
    TextOut(x2, y2, text, line, mark);
    return;
  }
  const int width = laid->Width, height = FFont.LineHeight(), ascent = FFont.Ascent();
  // As TextOut: whether anything of a draw can reach the surface, and its ink's reach.
  const std::int64_t reach = std::int64_t(height) + 1;
  auto reaches = [&](int x, int y) {
    return !(std::int64_t(x) + width + reach <= 0 || std::int64_t(y) + height + reach <= 0 ||
             std::int64_t(x) - reach >= FSurface->width() ||
             std::int64_t(y) - reach >= FSurface->height());
  };
  const bool first = reaches(x1, y1), second = reaches(x2, y2);
  if (!first && !second) return;
  Flush();
  const QRgb c1 = ToQRgb(color1), c2 = ToQRgb(FFont.Color());
  QPoint o;
  const TRect none = Rect(0, 0, 0, 0);
  const TRect ink1 = first ? BlendedInk(*laid, x1, y1, ascent, false) : none;
  const TRect ink2 = second ? BlendedInk(*laid, x2, y2, ascent, false) : none;
  if (QImage* target = BlendTarget(o)) {
    const std::int64_t ox = o.x(), oy = std::int64_t(o.y()) - ascent;
    // Within a clip that holds less than half of both draws' ink, the glyphs are blended one by
    // one, each within the clip, for one draw and then the other: the same pixels, without putting
    // the whole line's mask together first.
    const TRect both = Rect(std::min(ink1.Left, ink2.Left), std::min(ink1.Top, ink2.Top),
                            std::max(ink1.Right, ink2.Right), std::max(ink1.Bottom, ink2.Bottom));
    const long long inside =
        std::max(0LL, std::min<long long>(both.Right, 0LL + o.x() + target->width()) -
                          std::max<long long>(both.Left, o.x())) *
        std::max(0LL, std::min<long long>(both.Bottom, 0LL + o.y() + target->height()) -
                          std::max<long long>(both.Top, o.y()));
    const long long whole = (0LL + both.Right - both.Left) * (0LL + both.Bottom - both.Top);
    if (FClip && first && second && 2 * inside < whole) {
      BlendGlyphs(*target, x1 - ox, y1 - oy, *laid, c1);
      BlendGlyphs(*target, x2 - ox, y2 - oy, *laid, c2);
    } else if (first && second)
      BlendGlyphsTwice(*target, x1 - ox, y1 - oy, c1, x2 - ox, y2 - oy, c2, *laid);
    else if (first)
      BlendGlyphs(*target, x1 - ox, y1 - oy, *laid, c1);
    else
      BlendGlyphs(*target, x2 - ox, y2 - oy, *laid, c2);
  }
  // One rectangle for both when they overlap (a shadow and its text): the box of both is then
  // hardly larger.
  TextOutCounts().Blended += unsigned(first) + unsigned(second);
  hold.unlock();
  if (ink1.Left < ink2.Right && ink2.Left < ink1.Right && ink1.Top < ink2.Bottom &&
      ink2.Top < ink1.Bottom) {
    Changed(std::min(ink1.Left, ink2.Left), std::min(ink1.Top, ink2.Top),
            std::max(ink1.Right, ink2.Right), std::max(ink1.Bottom, ink2.Bottom));
  } else {
    Changed(ink1);
    Changed(ink2);
  }
}

TRect TCanvas::TextBounds(int x, int y, const std::string& text) {
  const TRect none = Rect(0, 0, 0, 0);
  if (!FSurface || text.empty()) return none;
  // As TextOut decides and tells.
  std::unique_lock<std::mutex> hold(TextCacheLock(), std::defer_lock);
  const TLaidOutText* laid = nullptr;
  if (TextLayoutCache()) {
    hold.lock();
    laid = FFont.LaidOut(text);
    if (!laid) hold.unlock();
  }
  const int height = FFont.LineHeight(), ascent = FFont.Ascent();
  // A text too long to keep is drawn as far as it reaches the surface's right edge, at most.
  const bool longText = !laid && text.size() > ShapingPiece && !Reserving() && ShapedInPieces(text);
  const int width =
      laid       ? laid->Width
      : longText ? int(std::clamp<std::int64_t>(std::int64_t(FSurface->width()) - x + height + 1, 0,
                                                std::numeric_limits<int>::max()))
                 : UncachedWidth(FFont.QtFont(), text);
  const std::int64_t reach = std::int64_t(height) + 1;
  if (std::int64_t(x) + width + reach <= 0 || std::int64_t(y) + height + reach <= 0 ||
      std::int64_t(x) - reach >= FSurface->width() || std::int64_t(y) - reach >= FSurface->height())
    return none;
  if (laid && laid->Blended && FSurface->format() == QImage::Format_RGB32)
    return BlendedInk(*laid, x, y, ascent, FBrush.Style() != bsClear);
  const long long left = std::max<long long>(0LL + x - height, 0);
  const long long top = std::max<long long>(0LL + y - height, 0);
  const long long right = std::min<long long>(0LL + x + width + height, FSurface->width());
  const long long bottom = std::min<long long>(0LL + y + 2LL * height, FSurface->height());
  if (left >= right || top >= bottom) return none;
  return Rect(int(left), int(top), int(right), int(bottom));
}

int TCanvas::TextWidth(const std::string& text) {
  if (TextLayoutCache()) {
    const std::lock_guard<std::mutex> hold(TextCacheLock());
    if (const TLaidOutText* laid = FFont.LaidOut(text)) return laid->Width;
  }
  return UncachedWidth(FFont.QtFont(), text);
}

int TCanvas::TextHeight(const std::string&) {
  return FFont.LineHeight();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect) {
  TellClipChanged(); // the record of the last copy must know what was drawn before this one
  if (!Surface() || !source || !source->Surface()) return;
  const QRect d = ToQRect(dest).normalized(), s = ToQRect(sourceRect).normalized();
  if (d.isEmpty() || s.isEmpty()) return;
  Reserve(d.left(), d.top(), d.right() + 1LL, d.bottom() + 1LL);
  if (d.size() != s.size() || source == this) {
    // Stretching, or a copy within one surface: the toolkit resamples (nearest pixel) from a
    // stable copy of the source.
    const QImage from = source == this ? FSurface->copy(s) : QImage(*source->FSurface);
    QPainter* p = Painter();
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    p->setCompositionMode(QPainter::CompositionMode_Source);
    if (FClip) p->setClipRect(ToQRect(*FClip));
    p->drawImage(d, from, source == this ? from.rect() : s);
    if (FClip) p->setClipping(false);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    Changed(d.left(), d.top(), d.left() + static_cast<long long>(d.width()),
            d.top() + static_cast<long long>(d.height()));
    return;
  }
  // Same size: a plain block copy of the rows, clipped to both surfaces.
  Flush();
  const QImage& from = *source->FSurface;
  QRect sr = s.intersected(from.rect());
  QRect dr = sr.translated(d.topLeft() - s.topLeft()).intersected(FSurface->rect());
  if (FClip) dr = dr.intersected(ToQRect(*FClip));
  sr = dr.translated(s.topLeft() - d.topLeft());
  if (dr.isEmpty()) return;
  // The same copy again, of a source that nothing wrote on since (a canvas that is drawing on it
  // may write without the key changing): only what this canvas drew since differs from it.
  std::unique_ptr<TCopyRecord> last = std::move(FBound->Copied); // this copy's drawing is not noted
  const bool tracked = !source->FBound->Painter;
  const bool again = tracked && last && !last->Everything && last->From == sr && last->To == dr &&
                     last->SourceKey == from.cacheKey();
  const bool opaque =
      FSurface->format() == QImage::Format_RGB32 || from.format() == FSurface->format();
  // The rows' addresses from one detach check each, not one per row.
  const uchar* const fromBits = from.constBits();
  uchar* const toBits = FSurface->bits();
  const qsizetype fromStride = from.bytesPerLine(), toStride = FSurface->bytesPerLine();
  auto copy = [&](const QRect& to) { // within dr
    const QRect at = to.translated(sr.topLeft() - dr.topLeft());
    const std::size_t bytes = std::size_t(to.width()) * 4;
    if (opaque && fromStride == toStride && qsizetype(bytes) == toStride) {
      // Whole rows on both sides: one copy.
      std::memcpy(toBits + toStride * to.top(), fromBits + fromStride * at.top(),
                  std::size_t(toStride) * std::size_t(to.height()));
    } else {
      for (int row = 0; row < to.height(); ++row) {
        const QRgb* src =
            reinterpret_cast<const QRgb*>(fromBits + fromStride * (at.top() + row)) + at.left();
        QRgb* dst = reinterpret_cast<QRgb*>(toBits + toStride * (to.top() + row)) + to.left();
        if (opaque) {
          std::memcpy(dst, src, bytes);
        } else {
          for (int i = 0; i < to.width(); ++i)
            dst[i] = src[i] | 0xFF000000u;
        }
      }
    }
    Changed(to.left(), to.top(), to.right() + 1LL, to.bottom() + 1LL);
  };
  if (again) {
    for (const QRect& drawn : last->Drawn)
      copy(drawn);
  } else {
    copy(dr);
  }
  KeepSurfaceKey();
  if (!tracked) return;
  if (!last) last = std::make_unique<TCopyRecord>();
  last->SourceKey = from.cacheKey();
  last->SurfaceKey = FSurface->cacheKey();
  last->From = sr;
  last->To = dr;
  last->Drawn.clear();
  last->DrawnArea = 0;
  last->Everything = false;
  FBound->Copied = std::move(last);
}

void TCanvas::Draw(int x, int y, TBitmap* bitmap) {
  if (!bitmap || bitmap->Empty()) return;
  const int w = bitmap->Width(), h = bitmap->Height();
  CopyRect(Rect(x, y, x + w, y + h), bitmap->Canvas(), Rect(0, 0, w, h));
}

TColor TCanvas::Pixels(int x, int y) {
  if (!Surface() || !FSurface->rect().contains(x, y)) return -1;
  return FromQRgb(FSurface->pixel(x, y));
}
