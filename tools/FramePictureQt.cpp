/*
 * Writes frames and icons as PNG files through QImage, which wraps the surface's memory and saves
 * it, reporting success as a bool.
 */
#include <QImage>

#include "CubeIcon.h"
#include "FramePicture.h"

namespace cube {

namespace {

QImage FrameImage(const TBmpSpeed& frame) {
  // RGB32 reads each pixel word as 0xffRRGGBB, so the fourth byte is ignored.
  return QImage(frame.Bits(), frame.Width(), frame.Height(), frame.RowBytes(),
                QImage::Format_RGB32);
}

bool WritePng(const std::string& path, const QImage& image) {
  // A null image or a failed save both give false.
  return !image.isNull() && image.save(QString::fromStdString(path), "PNG");
}

}  // namespace

bool WriteFramePng(const std::string& Path, const TBmpSpeed& Frame) {
  return WritePng(Path, FrameImage(Frame));
}

bool MakesIcons() {
  return true;
}

bool WriteIconPng(const std::string& Path, const TBmpSpeed& Frame, int Size) {
  return WritePng(Path, CubeIcon(FrameImage(Frame), Size));
}

}  // namespace cube
