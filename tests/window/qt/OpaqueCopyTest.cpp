// Words drawn where their alpha reaches the screen (a window buffer with an alpha channel, as on
// Wayland): each lands with its colour as it is and its fourth byte 0xFF, only where the painter
// may draw (its translation, its clip, the paint event's area), and nothing else changes. Checked
// against the rule itself, pixel by pixel.
#include <gtest/gtest.h>

#include <QPaintEngine>
#include <QPainter>

#include <functional>

#include "window/qt/OpaqueCopy.h"

using namespace cube;

namespace {

constexpr uint32_t kBackground = 0x11223344;

// 6 x 5 words, each with 0 in its fourth byte.
QImage Words(std::vector<uint32_t>& storage) {
  storage.resize(6 * 5);
  for (size_t i = 0; i < storage.size(); ++i)
    storage[i] = uint32_t(0x00102030 + i * 0x00010307);
  return WrapPixels(storage.data(), 6, 5, 6 * 4);
}

}  // namespace

TEST(OpaqueCopy, WordsLandOpaqueWhereThePainterMayDrawAndNowhereElse) {
  struct Case {
    const char* what;
    QPoint at;
    QPoint translation;
    QRegion clip;    // empty: none
    QRegion system;  // the paint event's area, in device pixels; empty: none
  };
  const Case cases[] = {
      {"inside", QPoint(3, 2), QPoint(), {}, {}},
      {"over the top-left corner", QPoint(-2, -3), QPoint(), {}, {}},
      {"translated over the bottom-right corner", QPoint(1, 1), QPoint(12, 7), {}, {}},
      {"clipped to two rectangles",
       QPoint(2, 2),
       QPoint(3, 0),
       QRegion(QRect(0, 0, 4, 3)) + QRegion(QRect(5, 4, 2, 9)),
       {}},
      {"in a paint event's area", QPoint(4, 3), QPoint(1, 1), {}, QRegion(QRect(6, 5, 3, 2))},
      {"both", QPoint(4, 3), QPoint(), QRegion(QRect(0, 4, 20, 20)), QRegion(QRect(5, 0, 2, 20))},
  };
  std::vector<uint32_t> storage;
  const QImage words = Words(storage);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QImage target(20, 12, QImage::Format_ARGB32_Premultiplied);
    target.fill(kBackground);
    if (!c.system.isEmpty())
      target.paintEngine()->setSystemClip(c.system);
    {
      QPainter painter(&target);
      painter.translate(c.translation);
      if (!c.clip.isEmpty())
        painter.setClipRegion(c.clip);
      DrawWords(painter, c.at, words);
    }
    target.paintEngine()->setSystemClip(QRegion());

    for (int y = 0; y < target.height(); ++y)
      for (int x = 0; x < target.width(); ++x) {
        const QPoint device(x, y);
        const QPoint word = device - c.translation - c.at;
        const bool drawn = QRect(0, 0, 6, 5).contains(word) &&
                           (c.clip.isEmpty() || c.clip.contains(device - c.translation)) &&
                           (c.system.isEmpty() || c.system.contains(device));
        const uint32_t expected =
            drawn ? storage[size_t(word.y() * 6 + word.x())] | 0xFF000000u : kBackground;
        ASSERT_EQ(target.pixel(x, y), expected) << x << "," << y;
      }
  }
}

TEST(OpaqueCopy, ScaledWordsBecomeOpaqueBlocksOfWholePixels) {
  std::vector<uint32_t> storage;
  const QImage words = Words(storage);
  QImage target(20, 12, QImage::Format_ARGB32_Premultiplied);
  target.fill(kBackground);
  {
    QPainter painter(&target);
    painter.scale(2, 2);
    DrawWords(painter, QPoint(1, 0), words);
  }
  for (int y = 0; y < target.height(); ++y)
    for (int x = 0; x < target.width(); ++x) {
      const QPoint word(x / 2 - 1, y / 2);
      const uint32_t expected = QRect(0, 0, 6, 5).contains(word)
                                    ? storage[size_t(word.y() * 6 + word.x())] | 0xFF000000u
                                    : kBackground;
      ASSERT_EQ(target.pixel(x, y), expected) << x << "," << y;
    }
}
