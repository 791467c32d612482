#include "CubeIcon.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace cube {

namespace {

// Marks the ground: the ring around the frame and every pixel of the ground's colour that the
// space inside it reaches without crossing a pixel of another colour. A fill from the edges
// rather than a colour key, so that texels of the ground's colour inside the cube stay.
std::vector<bool> Ground(const QImage& frame) {
  const int w = frame.width(), h = frame.height();
  std::vector<bool> ground(size_t(w) * h, false);
  const QRgb colour = frame.pixel(1, 1);
  std::vector<QPoint> todo;
  auto visit = [&](int x, int y) {
    const size_t at = size_t(y) * w + x;
    if (ground[at])
      return;
    const bool ring = x == 0 || y == 0 || x == w - 1 || y == h - 1;
    if (!ring && frame.pixel(x, y) != colour)
      return;
    ground[at] = true;
    todo.emplace_back(x, y);
  };
  for (int x = 0; x < w; ++x) {
    visit(x, 0);
    visit(x, h - 1);
  }
  for (int y = 0; y < h; ++y) {
    visit(0, y);
    visit(w - 1, y);
  }
  while (!todo.empty()) {
    const QPoint p = todo.back();
    todo.pop_back();
    if (p.x() > 0)
      visit(p.x() - 1, p.y());
    if (p.x() < w - 1)
      visit(p.x() + 1, p.y());
    if (p.y() > 0)
      visit(p.x(), p.y() - 1);
    if (p.y() < h - 1)
      visit(p.x(), p.y() + 1);
  }
  return ground;
}

}  // namespace

QImage CubeIcon(const QImage& Frame, int Size) {
  const QImage frame = Frame.convertToFormat(QImage::Format_RGB32);
  const int w = frame.width();
  const std::vector<bool> ground = Ground(frame);
  QImage cut(frame.size(), QImage::Format_ARGB32_Premultiplied);
  cut.fill(Qt::transparent);
  QRect box;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < w; ++x)
      if (!ground[size_t(y) * w + x]) {
        cut.setPixel(x, y, frame.pixel(x, y) | 0xFF000000u);
        box |= QRect(x, y, 1, 1);
      }
  if (box.isEmpty())
    return QImage();
  // A square around the cube with a margin of 1/32 of its side: icons of a theme keep a little
  // air around their picture.
  const int side = std::max(box.width(), box.height());
  const int square = side + 2 * std::max(1, side / 32);
  QImage canvas(square, square, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  QPainter painter(&canvas);
  painter.drawImage(QPoint((square - box.width()) / 2, (square - box.height()) / 2), cut, box);
  painter.end();
  // Premultiplied, so that the ground's colour does not bleed into the edges while scaling.
  return canvas.scaled(Size, Size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      .convertToFormat(QImage::Format_ARGB32);
}

}  // namespace cube
