#pragma once
// An independent painter of what the component must show: the picture, the captions, their
// handles and the red outlines. It works on QImage pixels and QPainter text only, never through
// the platform's canvas, so that a fault in either shows as a difference of pixels.
#include <Scribolant/Color.h>
#include <Scribolant/Font.h>
#include <Scribolant/Geometry.h>

#include <QImage>
#include <string>
#include <vector>

struct TRefCaption {
  TPoint P0, P1; // where the text is written, and the far corner of its box
  std::string Text;
  TFont Font; // the caption's own font, colour included
  bool Selected = false;
};

// The drawing settings shared by the whole process, as the captions read them when they draw.
struct TRefSettings {
  bool ShadowOn = false;
  TColor ShadowColor = clBlack;
  TColor HotColor = clGray;
};

constexpr int RefHandleSize = 4;

QRgb RefRgb(TColor color);

// The exclusive-or outline (red unless told) of the rectangle with corners a and b (in any order):
// a border `penWidth` wide inside columns left..right-1 and rows top..bottom-1, each pixel flipped
// once.
void XorOutline(QImage& image, TPoint a, TPoint b, int penWidth, TColor color = clRed);
// One handle square, 2 * halfSide across, centred on `centre`, combined by not-exclusive-or with
// `hot`.
void NotXorHandle(QImage& image, TPoint centre, TColor hot, int halfSide = RefHandleSize);
// The four handles of a caption's box, as a selected caption shows them.
void NotXorHandles(QImage& image, TPoint p0, TPoint p1, TColor hot, int halfSide = RefHandleSize);
// Text in the font and the given colour, its top-left corner at (x, y), drawn by the toolkit alone.
void PaintText(QImage& image, const TFont& font, TColor color, int x, int y,
               const std::string& text);
// Shadow (when on) and text of one caption.
void PaintCaptionText(QImage& image, const TRefCaption& caption, const TRefSettings& settings);

// The snapshot with every caption on it, the last first, so that index 0 ends on top; then the
// handles of the selected caption, over every caption.
QImage RenderPicture(const QImage& snapshot, const std::vector<TRefCaption>& captions,
                     const TRefSettings& settings);

// Width and height of a text's box in the font.
int RefTextWidth(const TFont& font, const std::string& text);
int RefTextHeight(const TFont& font);
