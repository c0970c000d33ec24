// Loading picture files: one clear error for each way a file can fail, the same for every format,
// and every picture that loads is a bitmap that can be drawn on, transparent pixels on white.
#include "DetailedPicture.h"
#include "ImageCompare.h"
#include <Scribolant/Bitmap.h>
#include <Scribolant/Exceptions.h>
#include <Scribolant/Image.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace Scribolant;

namespace {
QByteArray Encoded(const QImage& picture, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(picture.save(&buffer, format));
  return bytes;
}

// A picture with transparent, half transparent and opaque pixels.
QImage Translucent() {
  QImage picture(40, 30, QImage::Format_ARGB32);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      picture.setPixel(x, y, qRgba(x * 6, y * 8, 90, x < 10 ? 0 : x < 20 ? 128 : 255));
  return picture;
}

// The translucent picture as a viewer shows it on a white page.
QRgb OnWhite(QRgb c) {
  const int a = qAlpha(c);
  auto mix = [a](int v) { return (v * a + 255 * (255 - a) + 127) / 255; };
  return qRgb(mix(qRed(c)), mix(qGreen(c)), mix(qBlue(c)));
}

struct TCase {
  const char* Kind;
  const char* Name; // of the file
  // The file's bytes, or none for no file at all.
  std::optional<QByteArray> Bytes;
  // The end of the error message after the file's name; empty when the picture loads.
  std::string Reason;
  // The pixels it loads as, when it loads.
  QImage Expected;
};

TEST(PictureFileTest, EachFileLoadsOrAnswersOneErrorNamingTheFileAndTheReason) {
  const QImage detailed = DetailedPicture(100, 80);
  const QByteArray bmp = Encoded(detailed, "BMP"), png = Encoded(detailed, "PNG");
  const QByteArray jpeg = Encoded(detailed, "JPEG"), translucent = Encoded(Translucent(), "PNG");
  QImage jpegDecoded;
  ASSERT_TRUE(jpegDecoded.loadFromData(jpeg, "JPEG"));
  QImage translucentOnWhite(40, 30, QImage::Format_RGB32);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      translucentOnWhite.setPixel(x, y, OnWhite(Translucent().pixel(x, y)));
  const QByteArray garbage(5000, '\x5a');
  const std::string cut = ": the file is cut short.";
  const TCase cases[] = {
      {"missing", "missing.bmp", std::nullopt, ": the file does not exist.", {}},
      {"empty", "empty.png", QByteArray(), ": the file is empty.", {}},
      {"garbage",
       "garbage.bmp",
       garbage,
       ": the file is not a picture in a format that can be read.",
       {}},
      {"garbage",
       "garbage.jpg",
       garbage,
       ": the file is not a picture in a format that can be read.",
       {}},
      {"BMP header only", "short.bmp", bmp.left(30), cut, {}},
      {"BMP cut to 1 %", "short.bmp", bmp.left(bmp.size() / 100), cut, {}},
      {"BMP cut by one byte", "short.bmp", bmp.left(bmp.size() - 1), cut, {}},
      {"PNG cut in half", "short.png", png.left(png.size() / 2), cut, {}},
      {"PNG without its end", "short.png", png.left(png.size() - 12), cut, {}},
      {"JPEG cut in half", "short.jpg", jpeg.left(jpeg.size() / 2), cut, {}},
      {"JPEG without its end", "short.jpg", jpeg.left(jpeg.size() - 2), cut, {}},
      {"BMP", "valid.bmp", bmp, "", detailed},
      {"PNG", "valid.png", png, "", detailed},
      {"JPEG", "valid.jpg", jpeg, "", jpegDecoded.convertToFormat(QImage::Format_RGB32)},
      {"JPEG named otherwise", "photo.bmp", jpeg, "",
       jpegDecoded.convertToFormat(QImage::Format_RGB32)},
      {"transparent PNG", "translucent.png", translucent, "", translucentOnWhite},
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Kind);
    const std::string path = QDir(dir.path()).filePath(c.Name).toStdString();
    QFile::remove(QString::fromStdString(path));
    if (c.Bytes) {
      QFile file(QString::fromStdString(path));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(*c.Bytes);
    }
    // A picture loaded before stays when a load fails.
    TImage image(nullptr);
    image.SetBounds(0, 0, 20, 10);
    image.Canvas()->Pen()->SetColor(clRed);
    image.Canvas()->Rectangle(0, 0, 20, 10);
    TBitmap* before = image.Picture()->Bitmap();
    const QImage shown = before->Pixels().copy();
    try {
      image.Picture()->LoadFromFile(path);
      EXPECT_EQ(c.Reason, "") << "loaded";
      TBitmap* loaded = image.Picture()->Bitmap();
      ASSERT_NE(loaded, nullptr) << "every picture loads as a bitmap";
      EXPECT_NO_THROW(image.Canvas()) << "which can be drawn on";
      EXPECT_EQ(loaded->Pixels().format(), QImage::Format_RGB32);
      EXPECT_TRUE(SameImage(loaded->Pixels(), c.Expected));
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.what(), "Cannot load the picture " + path + c.Reason);
      EXPECT_EQ(image.Picture()->Bitmap(), before);
      EXPECT_TRUE(SameImage(before->Pixels(), shown));
    }
    // The same into a bitmap of its own, which keeps its pixels on failure too.
    TBitmap bitmap;
    bitmap.SetSize(3, 2);
    try {
      bitmap.LoadFromFile(path);
      EXPECT_TRUE(SameImage(bitmap.Pixels(), c.Expected));
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.what(), "Cannot load the picture " + path + c.Reason);
      EXPECT_EQ(bitmap.Width(), 3);
    }
  }
}

TEST(PictureFileTest, AFolderOrAFileThatCannotBeReadIsRefusedSaySo) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TBitmap bitmap;
  try {
    bitmap.LoadFromFile(dir.path().toStdString());
    ADD_FAILURE() << "a folder loaded";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.what(), "Cannot load the picture " + dir.path().toStdString() +
                            ": it is a folder, not a file.");
  }

  const QString path = QDir(dir.path()).filePath("locked.png");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Encoded(DetailedPicture(8, 8), "PNG"));
  }
  ASSERT_EQ(chmod(path.toLocal8Bit().constData(), 0), 0);
  // The superuser reads the file all the same: then it loads.
  const bool readable = access(path.toLocal8Bit().constData(), R_OK) == 0;
  try {
    bitmap.LoadFromFile(path.toStdString());
    EXPECT_TRUE(readable) << "an unreadable file loaded";
    EXPECT_TRUE(SameImage(bitmap.Pixels(), DetailedPicture(8, 8)));
  } catch (const EInvalidGraphic& e) {
    EXPECT_FALSE(readable);
    EXPECT_EQ(e.what(), "Cannot load the picture " + path.toStdString() +
                            ": the file cannot be read (Permission denied).");
  }
  chmod(path.toLocal8Bit().constData(), 0600);
}
} // namespace
