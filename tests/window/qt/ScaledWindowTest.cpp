// The window on a screen scaled for its resolution (run by the test list with QT_SCALE_FACTOR
// 1, 1.25, 1.5 and 2): the layout stays in logical pixels, every caption fits its control, and
// every frame pixel shows as a block of whole device pixels, never a blend of its neighbours.
#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>

#include <cmath>

#include "QtFormFixture.h"

namespace {

// Where a control's caption starts and how wide the control leaves it, in logical pixels.
struct CaptionRoom {
  qreal left;
  qreal width;
  qreal height;
};

CaptionRoom RoomFor(QWidget* control) {
  const QRect all = control->rect();
  if (auto* box = qobject_cast<QCheckBox*>(control)) {
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const QRect contents = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    // The caption is clipped by the box's own edges, not by its contents rectangle.
    return {qreal(contents.left()), qreal(all.right() + 1 - contents.left()), qreal(all.height())};
  }
  if (auto* button = qobject_cast<QPushButton*>(control)) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect contents =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    return {qreal(contents.left()), qreal(contents.width()), qreal(contents.height())};
  }
  return {0, qreal(all.width()), qreal(all.height())};
}

QString CaptionOf(QWidget* control) {
  if (auto* label = qobject_cast<QLabel*>(control))
    return label->text();
  return static_cast<QAbstractButton*>(control)->text();
}

}  // namespace

TEST_F(QtFormTest, ScaledWindowKeepsTheLayoutInLogicalPixels) {
  QWidget* w = cube::WidgetOf(*Form1);
  const qreal ratio = w->devicePixelRatioF();
  const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
  if (!factor.isEmpty()) {
    EXPECT_DOUBLE_EQ(ratio, factor.toDouble());
  }
  EXPECT_EQ(w->size(), QSize(394, 580));
  const QImage shown = ShownOnScreen(w);
  ASSERT_FALSE(shown.isNull());
  EXPECT_NEAR(shown.width(), 394 * ratio, 1);
  EXPECT_NEAR(shown.height(), 580 * ratio, 1);
  EXPECT_EQ(cube::WidgetOf(*Form1->CheckBox1)->geometry(), QRect(8, 402, 76, 17));
  EXPECT_EQ(cube::WidgetOf(*Form1->HTrackBar)->geometry(), QRect(16, 551, 374, 33));
}

TEST_F(QtFormTest, EveryCaptionFitsItsControl) {
  const std::vector<TControl*> captioned = {
      Form1->Label1,    Form1->Label2, Form1->Label3, Form1->Label4, Form1->Label5,
      Form1->CheckBox1, Form1->MeshEn, Form1->TexEn,  Form1->Persp,  Form1->Open1};
  for (TControl* control : captioned) {
    QWidget* widget = cube::WidgetOf(*control);
    const QString caption = CaptionOf(widget);
    SCOPED_TRACE(caption.toStdString());
    const QFontMetricsF metrics(widget->font(), widget);
    const CaptionRoom room = RoomFor(widget);
    // Both the pen's advance and the ink of the last letter must stay inside.
    const qreal needed =
        std::max(metrics.horizontalAdvance(caption), metrics.boundingRect(caption).right());
    EXPECT_LE(needed, room.width) << "starting at " << room.left;
    EXPECT_LE(metrics.height(), room.height);
  }
}

TEST_F(QtFormTest, FramePixelsShowAsWholeBlocksOfDevicePixels) {
  // A block whose every word names its own place shows which frame pixel each device pixel
  // took, through the same path as a frame.
  std::vector<uint32_t> places(400 * 400);
  for (uint32_t y = 0; y < 400; ++y)
    for (uint32_t x = 0; x < 400; ++x)
      places[y * 400 + x] = y << 9 | x;
  Form1->Canvas()->Handle()->PutPixels(0, 0, 400, 400, places.data(), 400 * 4);
  QImage shown = ShownOnScreen(cube::WidgetOf(*Form1));
  ASSERT_FALSE(shown.isNull());
  const qreal ratio = shown.devicePixelRatio();
  const int width = std::min(shown.width(), int(std::floor(394 * ratio)));
  const int height = int(std::floor(400 * ratio));

  // Columns and rows map on their own (no blend of neighbours: every value is a place) ...
  std::vector<int> column(width), row(height);
  for (int x = 0; x < width; ++x)
    column[x] = int(shown.pixel(x, 0) & 0x1FF);
  for (int y = 0; y < height; ++y)
    row[y] = int(shown.pixel(0, y) & 0xFFFFFF) >> 9;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      ASSERT_EQ(shown.pixel(x, y) & 0xFFFFFF, uint32_t(row[y] << 9 | column[x]))
          << "device pixel " << x << "," << y << " at " << ratio;
  // ... each frame pixel in turn becomes a block of whole device pixels as wide as the scale
  // gives it, lying where that frame pixel lies.
  for (const std::vector<int>* map : {&column, &row}) {
    const std::vector<int>& m = *map;
    int run = 0;
    for (size_t d = 0; d < m.size(); ++d) {
      ASSERT_LT(m[d], (d + 1) / ratio + 1e-9) << d;
      ASSERT_GT(m[d] + 1, d / ratio - 1e-9) << d;
      if (d > 0) {
        ASSERT_TRUE(m[d] == m[d - 1] || m[d] == m[d - 1] + 1) << d;
        if (m[d] != m[d - 1]) {
          EXPECT_GE(run, int(std::floor(ratio))) << d;
          EXPECT_LE(run, int(std::ceil(ratio))) << d;
          run = 0;
        }
      }
      ++run;
    }
  }

  // A frame of the program shows through the same map.
  Form1->XTrackBar->SetPosition(37);
  Form1->TexEn->Click();
  shown = ShownOnScreen(cube::WidgetOf(*Form1));
  const TBmpSpeed& frame = *Buffers[BackIndex ^ 1];
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      ASSERT_EQ(shown.pixel(x, y) & 0xFFFFFF, cube::PixelAt(frame, column[x], row[y]))
          << "device pixel " << x << "," << y << " at " << ratio;
}
