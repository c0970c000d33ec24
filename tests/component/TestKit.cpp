#include "TestKit.h"

#include "QtBridge.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

void SettingsReset::SetUp() {
  HotColor = clGray;
  ShadowColor = clBlack;
  ShadowOn = false;
}

void SettingsReset::TearDown() { SetUp(); }

QImage Gradient(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.setPixel(x, y, qRgb((x * 7) & 0xFF, (y * 11) & 0xFF, ((x + y) * 3) & 0xFF));
  return image;
}

std::unique_ptr<TImage> MakeImage(int w, int h) {
  auto image = std::make_unique<TImage>(nullptr);
  image->SetBounds(0, 0, w, h);
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(w, h);
  bitmap->Pixels() = Gradient(w, h);
  image->Picture()->SetGraphic(std::move(bitmap));
  return image;
}

QImage PictureOf(TImage* image) { return image->Picture()->Bitmap()->Pixels().copy(); }

TFont MakeFont(int height, TColor color, const std::string& name) {
  TFont f;
  f.SetName(name);
  f.SetHeight(height);
  f.SetColor(color);
  return f;
}

TMyText* AddCaption(TMyScribolant& c, const std::string& text, TPoint p0, TPoint p1,
                    const TFont& font) {
  auto t = std::make_unique<TMyText>();
  t->Canvas = c.ImageCanvas;
  t->Pen->Assign(*c.Pen());
  t->Font->Assign(font);
  t->Caption = text;
  t->AddPoint(p0);
  t->AddPoint(p1);
  TMyText* raw = t.get();
  c.AppendShape(std::move(t));
  return raw;
}

int RefTextWidth(const TFont& font, const std::string& text, const QImage& surface) {
  return QFontMetrics(font.QtFont(), &surface).horizontalAdvance(ToQString(text));
}

int RefTextHeight(const TFont& font, const QImage& surface) {
  return QFontMetrics(font.QtFont(), &surface).height();
}

namespace {
void XorPixel(QImage& img, int x, int y, QRgb bits) {
  if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return;
  img.setPixel(x, y, (img.pixel(x, y) ^ bits) | 0xFF000000u);
}
} // namespace

void RefXorFrame(QImage& img, int l, int t, int r, int b, int pw, TColor color) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  const QRgb bits = ToQRgb(color) & 0xFFFFFF;
  for (int y = t; y < b; ++y)
    for (int x = l; x < r; ++x)
      if (x < l + pw || x >= r - pw || y < t + pw || y >= b - pw) XorPixel(img, x, y, bits);
}

void RefNotXorSquare(QImage& img, TPoint c, int hs, TColor color) {
  const QRgb bits = ~ToQRgb(color) & 0xFFFFFF;
  for (int y = c.Y - hs; y < c.Y + hs; ++y)
    for (int x = c.X - hs; x < c.X + hs; ++x) XorPixel(img, x, y, bits);
}

void RefHandles(QImage& img, TPoint p0, TPoint p1, int hs, TColor hot) {
  for (TPoint c : {p0, Point(p1.X, p0.Y), p1, Point(p0.X, p1.Y)}) RefNotXorSquare(img, c, hs, hot);
}

void RefText(QImage& img, const TFont& font, TColor color, int x, int y, const std::string& text) {
  if (text.empty()) return;
  QPainter p(&img);
  p.setFont(font.QtFont());
  p.setPen(ToQColor(color));
  p.drawText(QPoint(x, y + QFontMetrics(font.QtFont(), &img).ascent()), ToQString(text));
}

QImage RefScene(const QImage& snapshot, const TMyScribolant& c) {
  QImage img = snapshot.copy();
  for (int i = c.ShapeCount() - 1; i >= 0; --i) {
    const TMyShape& s = *c.Shapes[std::size_t(i)];
    const TPoint p0 = s.GetPoint(0), p1 = s.GetPoint(1);
    if (ShadowOn) RefText(img, *s.Font, ShadowColor, p0.X + 1, p0.Y + 1, s.Caption);
    RefText(img, *s.Font, s.Font->Color(), p0.X, p0.Y, s.Caption);
    if (s.Selected) RefHandles(img, p0, p1, 4, HotColor);
  }
  return img;
}

testing::AssertionResult SameImage(const QImage& actual, const QImage& expected) {
  if (actual.size() != expected.size())
    return testing::AssertionFailure() << "size " << actual.width() << "x" << actual.height()
                                       << " instead of " << expected.width() << "x"
                                       << expected.height();
  int differ = 0, fx = -1, fy = -1;
  for (int y = 0; y < actual.height(); ++y)
    for (int x = 0; x < actual.width(); ++x)
      if ((actual.pixel(x, y) & 0xFFFFFF) != (expected.pixel(x, y) & 0xFFFFFF)) {
        if (differ++ == 0) fx = x, fy = y;
      }
  if (differ == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << differ << " pixels differ, the first at (" << fx << "," << fy << "): " << std::hex
         << (actual.pixel(fx, fy) & 0xFFFFFF) << " instead of "
         << (expected.pixel(fx, fy) & 0xFFFFFF);
}
