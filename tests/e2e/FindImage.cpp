// find_image SCREEN PART: prints "X Y", the place where PART appears in SCREEN pixel for pixel
// (colours only), and exits 0; exits 1 when it appears nowhere, 2 when an image cannot be read.
#include <QImage>

#include <cstdio>

namespace {

bool MatchesAt(const QImage& screen, const QImage& part, int left, int top) {
  for (int y = 0; y < part.height(); ++y) {
    const QRgb* s = reinterpret_cast<const QRgb*>(screen.constScanLine(top + y)) + left;
    const QRgb* p = reinterpret_cast<const QRgb*>(part.constScanLine(y));
    for (int x = 0; x < part.width(); ++x)
      if ((s[x] & 0xFFFFFF) != (p[x] & 0xFFFFFF))
        return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: find_image SCREEN PART\n");
    return 2;
  }
  const QImage screen = QImage(argv[1]).convertToFormat(QImage::Format_RGB32);
  const QImage part = QImage(argv[2]).convertToFormat(QImage::Format_RGB32);
  if (screen.isNull() || part.isNull()) {
    std::fprintf(stderr, "find_image: cannot read %s\n", screen.isNull() ? argv[1] : argv[2]);
    return 2;
  }
  // A pixel unlike the first one is looked at first: inside a plain area of the screen most
  // places then fail at once.
  QPoint anchor(0, 0);
  for (int y = 0; y < part.height() && anchor.isNull(); ++y)
    for (int x = 0; x < part.width(); ++x)
      if ((part.pixel(x, y) & 0xFFFFFF) != (part.pixel(0, 0) & 0xFFFFFF)) {
        anchor = QPoint(x, y);
        break;
      }
  const QRgb anchorColour = part.pixel(anchor) & 0xFFFFFF;
  for (int top = 0; top + part.height() <= screen.height(); ++top)
    for (int left = 0; left + part.width() <= screen.width(); ++left)
      if ((screen.pixel(left + anchor.x(), top + anchor.y()) & 0xFFFFFF) == anchorColour &&
          MatchesAt(screen, part, left, top)) {
        std::printf("%d %d\n", left, top);
        return 0;
      }
  return 1;
}
