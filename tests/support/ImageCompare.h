#pragma once
// The one way the tests compare pictures: whole images, pixel for pixel.
#include <QImage>
#include <gtest/gtest.h>
#include <string>

// "" when equal; otherwise how many pixels differ and where the first difference is.
std::string DescribeDifference(const QImage& actual, const QImage& expected);

// Success when the images have the same size and pixels; otherwise the difference as the message.
testing::AssertionResult SameImage(const QImage& actual, const QImage& expected);
