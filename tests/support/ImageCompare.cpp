/*
 * Compares two pictures by size, then by colour, and words the result for a test message.
 * SameImage takes an empty description as success and passes other text on as the failure.
 */
#include "ImageCompare.h"

#include <cstring>
#include <sstream>

std::string DescribeDifference(const QImage& actual, const QImage& expected) {
  if (actual.size() != expected.size())
    return "size " + std::to_string(actual.width()) + "x" + std::to_string(actual.height()) +
           " instead of " + std::to_string(expected.width()) + "x" +
           std::to_string(expected.height());
  // A common format gives both images four bytes a pixel, so a difference in storage format alone
  // does not count.
  const QImage a = actual.convertToFormat(QImage::Format_RGB32);
  const QImage e = expected.convertToFormat(QImage::Format_RGB32);
  long count = 0;
  int fx = -1, fy = -1;
  for (int y = 0; y < a.height(); ++y) {
    const QRgb* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const QRgb* re = reinterpret_cast<const QRgb*>(e.constScanLine(y));
    // Only rows that differ pay for the pixel loop.
    if (std::memcmp(ra, re, std::size_t(a.width()) * 4) == 0) continue;
    for (int x = 0; x < a.width(); ++x)
      if (ra[x] != re[x]) {
        // The count is zero only at the first mismatch in row order, so later ones leave fx and fy
        // alone.
        if (count++ == 0) fx = x, fy = y;
      }
  }
  if (count == 0) return "";
  std::ostringstream out;
  out << count << " pixels differ, the first at (" << fx << "," << fy << "): " << std::hex
      << a.pixel(fx, fy) << " instead of " << e.pixel(fx, fy);
  return out.str();
}

testing::AssertionResult SameImage(const QImage& actual, const QImage& expected) {
  const std::string difference = DescribeDifference(actual, expected);
  if (difference.empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << difference;
}
