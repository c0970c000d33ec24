#pragma once
#include <Scribolant/Brush.h>
#include <Scribolant/Font.h>
#include <Scribolant/Geometry.h>
#include <Scribolant/Pen.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QImage;
class QPainter;
class QPoint;
class TBitmap;
namespace Scribolant::Internal {
struct TLaidOutText;
} // namespace Scribolant::Internal

// A drawing surface with a pen, a brush and a font. A canvas draws on the pixels of a bitmap (or
// of a window's drawing layer); a canvas bound to no surface draws nothing and measures with the
// toolkit's default resolution. Coordinates outside the surface are clipped.
//
// Strings are 8-bit: each char is one Latin-1 character.
class TCanvas {
public:
  TCanvas();
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TPen* Pen() { return &FPen; }
  void SetPen(const TPen* pen) { FPen.Assign(*pen); }
  TBrush* Brush() { return &FBrush; }
  void SetBrush(const TBrush* brush) { FBrush.Assign(*brush); }
  TFont* Font() { return &FFont; }
  void SetFont(const TFont* font) { FFont.Assign(*font); }

  // Covers columns left..right-1 and rows top..bottom-1 (corners in any order): a border as wide
  // as the pen, inside the rectangle, in the pen's colour, and the inside in the brush's colour
  // unless the brush is clear. The pen's mode combines each covered pixel exactly once. A
  // rectangle with no width or no height draws nothing.
  void Rectangle(int left, int top, int right, int bottom);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }

  // Writes the text with its top-left corner at (x, y) in the font and its colour; a solid brush
  // fills the text's box first, a clear one leaves the pixels between the letters as they were.
  void TextOut(int x, int y, const std::string& text);
  // TextOut(x1, y1, text) in color1, then TextOut(x2, y2, text) in the font's own colour (a
  // shadow and its text): the same pixels, in one pass over them where it can. Where the two
  // overlap, the box of both is told changed once.
  void TextOutTwice(int x1, int y1, TColor color1, int x2, int y2, const std::string& text);
  // TextOut and TextOutTwice for a caller that keeps where its text was drawn from, in `line` and
  // `mark`: as the last of these draws left them (null and 0 before the first), set here to where
  // this one drew from (null when from no kept line). While the text and the font's name, height
  // and style stay the same and the font still keeps that line, the line is taken without looking
  // it up; otherwise it is looked up as ever, and the pixels are the same either way. Hand back
  // only what a draw set: a pair made up or changed is told apart (and looked up) but for a chance
  // of one in 2^32.
  void TextOut(int x, int y, const std::string& text, const void*& line, std::uint32_t& mark);
  void TextOutTwice(int x1, int y1, TColor color1, int x2, int y2, const std::string& text,
                    const void*& line, std::uint32_t& mark);
  // The advance of the text, held to INT_MAX for a text wider than that.
  int TextWidth(const std::string& text);
  int TextHeight(const std::string& text);

  // The rectangle of the surface that TextOut(x, y, text) would tell changed, in the font and
  // brush held now: the box of the glyphs it blends, or as far as the toolkit's drawing may reach.
  // Empty when it would change nothing.
  TRect TextBounds(int x, int y, const std::string& text);

  // Limits every drawing (copies too) to the rectangle until NoClip: within it they give the
  // pixels they give without it, outside it they change nothing. What they change while it is set
  // is told once, as the box of it all, when NoClip (or another clip rectangle) ends it.
  void SetClipRect(const TRect& r);
  void NoClip();

  // Starts a list of what this canvas draws from now on. DrawnSince answers it: false when it
  // cannot tell (no list started, too much drawn to list, another surface bound, or the surface
  // written otherwise than through this canvas), else true with the rectangles drawn since,
  // within the surface (none: nothing changed).
  void StartDrawnList();
  bool DrawnSince(std::vector<TRect>& rects);

  // Copies sourceRect of the source into dest, stretching when the sizes differ. The same copy
  // from another canvas made again, with the source unchanged, copies only what this canvas has
  // drawn since (and tells only that changed): the other pixels already are the source's.
  void CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect);
  // Draws the bitmap with its top-left corner at (x, y), at its own size.
  void Draw(int x, int y, TBitmap* bitmap);

  // The colour of one pixel, or -1 outside the surface.
  TColor Pixels(int x, int y);

  // Platform side: the pixels this canvas draws on (a null image counts as none), and whom to tell
  // after each drawing which rectangle of them it may have changed (within the surface, never
  // empty; a drawing that lies wholly outside tells no one). A surface that grows on demand (a
  // window's drawing layer) comes with `reserve`, told the area that a drawing is about to cover
  // before the canvas looks at the surface; it may enlarge the surface then. A surface whose owner
  // lets others write it (a bitmap) comes with `conform`, called before the canvas draws on it or
  // copies from it whenever its pixels are not 32-bit RGB: the owner puts them back into that
  // format, in place.
  void BindSurface(QImage* surface, std::function<void(const TRect&)> changed,
                   std::function<void(const TRect&)> reserve = {},
                   std::function<void()> conform = {});
  bool HasSurface() const;
  // Finishes any pending toolkit painting, so that the surface's pixels can be read or written
  // directly. Every operation that touches pixels itself calls it.
  void Flush();

private:
  // The surface, conformed; none when unbound or null.
  QImage* Surface();
  QPainter* Painter();
  // Columns left..right-1 and rows top..bottom-1 may have changed; clipped to the surface here.
  void Changed(long long left, long long top, long long right, long long bottom);
  // The whole surface may have changed.
  void Changed();
  void Changed(const TRect& area); // nothing when empty
  // Tells what was drawn within the clip rectangle, if anything.
  void TellClipChanged();
  // What a blended line drawn with its top-left corner at (x, y) changes, within the surface: the
  // box of its glyphs' masks, and with the brush's box the text's box too.
  TRect BlendedInk(const Scribolant::Internal::TLaidOutText& line, int x, int y, int ascent,
                   bool withBox);
  void Reserve(long long left, long long top, long long right, long long bottom);
  // Whether the surface grows to what is drawn on it (BindSurface was given `reserve`).
  bool Reserving() const;
  // TextOut of a text too long to keep, on a surface of its own size: only what can reach it.
  void LongTextOut(int x, int y, const std::string& text);
  // Gives up the record of the last copy (and the list of what was drawn) when something else
  // wrote on the surface since this canvas last drew on it. Called before each drawing.
  void CheckCopyRecord();
  // The surface as this canvas leaves it: written by this canvas only, up to now.
  void KeepSurfaceKey();
  // The area a drawing may change: the surface, within the clip rectangle if one is set; false
  // when that is empty. In a wider type than the surface's coordinates.
  bool DrawableArea(long long& left, long long& top, long long& right, long long& bottom) const;
  // The pixels a blend may change: the surface, or with a clip rectangle a view of the surface's
  // part within it (sharing its pixels) whose top-left corner lies at `origin`, made once for the
  // clip and the surface's pixels as they lie. Null when no pixel may change.
  QImage* BlendTarget(QPoint& origin);

  // What a canvas holds only once it has been bound to a surface (Canvas.cpp): whom it tells, the
  // toolkit's painter, the records of its copies and of what it drew, and what its clip rectangle
  // gathered. A canvas never bound (each shape has one of its own) holds none of it.
  struct TBound;

  TPen FPen;
  TBrush FBrush;
  TFont FFont;
  QImage* FSurface = nullptr; // with a surface, FBound is there too
  std::unique_ptr<TBound> FBound;
  std::optional<TRect> FClip;
};
