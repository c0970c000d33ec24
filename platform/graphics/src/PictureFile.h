#pragma once
// Platform side: reading a picture file, with one kind of error for every way it can fail.
#include <QImage>
#include <string>

namespace Scribolant::Internal {

// The picture in the file or Qt resource (":/name"), in whatever format the toolkit decoded it.
// Throws EInvalidGraphic "Cannot load the picture <path>: <reason>." when the file is missing, is
// a folder, cannot be read, is empty, is too large, is of no format the toolkit reads, is cut
// short (BMP, PNG and JPEG files are checked against their own structure: the toolkit decodes part
// of such a file without complaint) or cannot be decoded.
QImage ReadPictureFile(const std::string& path);

} // namespace Scribolant::Internal
