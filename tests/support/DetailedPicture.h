#pragma once
#include <QImage>

// A picture with detail everywhere (gradients under fine noise), so that any pixel a caption,
// handle or outline touches differs from the picture underneath. The same on every call.
QImage DetailedPicture(int width = 300, int height = 225);
