#include "PictureFile.h"

#include <Scribolant/Exceptions.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cstdint>
#include <cstdlib>

namespace Scribolant::Internal {

namespace {
// Larger files are refused before they are read: no picture that the toolkit decodes (it
// allocates at most 256 MB for one) comes in a file this large.
constexpr qint64 LargestFile = qint64(1) << 30;

[[noreturn]] void Refuse(const std::string& path, const std::string& reason) {
  throw EInvalidGraphic("Cannot load the picture " + path + ": " + reason + ".");
}

std::uint32_t Le16(const QByteArray& b, qsizetype at) {
  return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8;
}
std::uint32_t Le32(const QByteArray& b, qsizetype at) {
  return Le16(b, at) | Le16(b, at + 2) << 16;
}
std::uint32_t Be16(const QByteArray& b, qsizetype at) {
  return std::uint32_t(std::uint8_t(b[at])) << 8 | std::uint32_t(std::uint8_t(b[at + 1]));
}
std::uint32_t Be32(const QByteArray& b, qsizetype at) {
  return Be16(b, at) << 16 | Be16(b, at + 2);
}

// Whether a BMP file holds all the pixel data its header announces.
bool BmpComplete(const QByteArray& b) {
  const std::uint64_t size = std::uint64_t(b.size());
  if (size < 18) return false;
  const std::uint64_t offset = Le32(b, 10), header = Le32(b, 14);
  if (size < 14 + header) return false;
  std::uint64_t width, height, bits, compression = 0, imageBytes = 0;
  if (header == 12) { // the oldest header, 16-bit sides
    width = Le16(b, 18);
    height = Le16(b, 20);
    bits = Le16(b, 24);
  } else {
    if (header < 40) return true; // no header the toolkit reads: it refuses the file itself
    width = std::uint64_t(std::abs(std::int64_t(std::int32_t(Le32(b, 18)))));
    height = std::uint64_t(std::abs(std::int64_t(std::int32_t(Le32(b, 22)))));
    bits = Le16(b, 28);
    compression = Le32(b, 30);
    imageBytes = Le32(b, 34);
  }
  if (compression == 1 || compression == 2) // run-length coded: as long as the header says
    return imageBytes == 0 || offset + imageBytes <= size;
  if (compression != 0 && compression != 3 && compression != 6) return true;
  if (offset > size) return false;
  const std::uint64_t row = (width * bits + 31) / 32 * 4; // below 2^48
  return height == 0 || row <= (size - offset) / height;
}

// Whether a PNG file's chunks run on to its end chunk.
bool PngComplete(const QByteArray& b) {
  const std::uint64_t size = std::uint64_t(b.size());
  std::uint64_t at = 8;
  while (at + 12 <= size) {
    const std::uint64_t length = Be32(b, qsizetype(at));
    if (b.mid(qsizetype(at) + 4, 4) == "IEND") return true;
    at += 12 + length;
  }
  return false;
}

// Whether a JPEG file's segments and coded data run on to its end marker.
bool JpegComplete(const QByteArray& b) {
  const qsizetype size = b.size();
  qsizetype at = 2;
  for (;;) {
    while (at < size && std::uint8_t(b[at]) != 0xFF) // stray bytes, which the decoder skips too
      ++at;
    while (at < size && std::uint8_t(b[at]) == 0xFF) // fill bytes
      ++at;
    if (at >= size) return false;
    const std::uint8_t marker = std::uint8_t(b[at++]);
    if (marker == 0xD9) return true;                                    // end of image
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue; // no length
    if (at + 2 > size) return false;
    at += Be16(b, at);
    if (at > size) return false;
    if (marker != 0xDA) continue;
    // Coded data after the start of a scan, up to the next marker other than a stuffed byte or a
    // restart.
    while (at + 1 < size) {
      if (std::uint8_t(b[at]) == 0xFF) {
        const std::uint8_t next = std::uint8_t(b[at + 1]);
        if (next != 0x00 && next != 0xFF && !(next >= 0xD0 && next <= 0xD7)) break;
      }
      ++at;
    }
    if (at + 1 >= size) return false;
  }
}
} // namespace

QImage ReadPictureFile(const std::string& path) {
  const QString name = QString::fromLocal8Bit(path.c_str());
  const QFileInfo info(name);
  if (!info.exists()) Refuse(path, "the file does not exist");
  if (info.isDir()) Refuse(path, "it is a folder, not a file");
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly))
    Refuse(path, "the file cannot be read (" + file.errorString().toStdString() + ")");
  if (file.size() > LargestFile) Refuse(path, "the file is too large");
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError)
    Refuse(path, "the file cannot be read (" + file.errorString().toStdString() + ")");
  if (bytes.isEmpty()) Refuse(path, "the file is empty");

  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QByteArray format = reader.format();
  if (format.isEmpty()) Refuse(path, "the file is not a picture in a format that can be read");
  const bool complete = format == "bmp"                       ? BmpComplete(bytes)
                        : format == "png"                     ? PngComplete(bytes)
                        : format == "jpeg" || format == "jpg" ? JpegComplete(bytes)
                                                              : true;
  if (!complete) Refuse(path, "the file is cut short");
  QImage picture = reader.read();
  if (picture.isNull())
    Refuse(path, "the file is damaged (" + reader.errorString().toStdString() + ")");
  return picture;
}

} // namespace Scribolant::Internal
