// The main window as the toolkit shows it: a fixed tool window that stays on top, its widgets at
// the layout's places with their captions, stacking and focus chain, the caption in the user's
// locale, what its paints and frames put on screen, and its close button.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include "QtFormFixture.h"
#include "number/ExtendedLiteral.h"
#include "support/KnownFrames.h"
#include "window/qt/ToolkitNameFilters.h"

using namespace cube;

namespace {

struct Expected {
  TControl* control;
  const char* name;
  int left, top, width, height;
  int tabOrder;
};

}  // namespace

TEST_F(QtFormTest, WindowIsAFixedToolWindowThatStaysOnTop) {
  QWidget* w = cube::WidgetOf(*Form1);
  EXPECT_EQ(w->size(), QSize(394, 580));
  EXPECT_EQ(w->minimumSize(), QSize(394, 580));
  EXPECT_EQ(w->maximumSize(), QSize(394, 580));
  EXPECT_TRUE(w->windowFlags().testFlag(Qt::Tool));
  EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(Form1->Position, poScreenCenter);
  EXPECT_EQ(w->font().pixelSize(), 11);
  EXPECT_EQ(w->palette().color(QPalette::Window), QColor(0xF0, 0xF0, 0xF0));
}

TEST_F(QtFormTest, SeventeenComponentsAtTheirPlacesInTabOrder) {
  const Expected controls[] = {
      // Labels size themselves to their captions: "X" and "Y" reach 8 pixels in our font.
      {Form1->Label1, "X", 4, 425, 8, 13, -1},
      {Form1->Label2, "Y", 4, 454, 8, 13, -1},
      {Form1->Label3, "Z", 4, 484, 7, 13, -1},
      {Form1->Label4, "W", 4, 529, 11, 13, -1},
      {Form1->Label5, "H", 4, 559, 8, 13, -1},
      {Form1->XTrackBar, nullptr, 16, 421, 374, 33, 0},
      {Form1->YTrackBar, nullptr, 16, 451, 374, 33, 1},
      {Form1->ZTrackBar, nullptr, 16, 479, 374, 33, 2},
      {Form1->CheckBox1, "Enable timer", 8, 402, 76, 17, 3},
      {Form1->MeshEn, "Mesh", 254, 402, 57, 17, 4},
      {Form1->TexEn, "Textured", 318, 402, 65, 17, 5},
      {Form1->WTrackBar, nullptr, 16, 523, 374, 33, 6},
      {Form1->HTrackBar, nullptr, 16, 551, 374, 33, 7},
      {Form1->Persp, "Persp", 192, 402, 49, 17, 8},
      {Form1->Open1, "Open image", 97, 402, 75, 17, 9},
  };
  const QObjectList children = cube::WidgetOf(*Form1)->children();
  int previousIndex = -1;
  for (const Expected& e : controls) {
    SCOPED_TRACE(e.name ? e.name : "slider");
    EXPECT_EQ(e.control->Left(), e.left);
    EXPECT_EQ(e.control->Top(), e.top);
    EXPECT_EQ(e.control->Width(), e.width);
    EXPECT_EQ(e.control->Height(), e.height);
    EXPECT_EQ(e.control->TabOrder, e.tabOrder);
    if (e.name) {
      QString text;
      if (auto* l = qobject_cast<QLabel*>(cube::WidgetOf(*e.control)))
        text = l->text();
      if (auto* c = qobject_cast<QCheckBox*>(cube::WidgetOf(*e.control)))
        text = c->text();
      if (auto* b = qobject_cast<QPushButton*>(cube::WidgetOf(*e.control)))
        text = b->text();
      EXPECT_EQ(text.toStdString(), e.name);
    }
    // Creation order is stacking order: later components lie on top where they overlap.
    const int index = int(children.indexOf(cube::WidgetOf(*e.control)));
    EXPECT_GT(index, previousIndex);
    previousIndex = index;
  }
  // Keyboard focus runs through the controls in tab order and back to the start.
  std::vector<QWidget*> order;
  QWidget* w = cube::WidgetOf(*Form1->XTrackBar);
  for (int i = 0; i < 10; ++i, w = w->nextInFocusChain()) {
    while (!(w->focusPolicy() & Qt::TabFocus))
      w = w->nextInFocusChain();
    order.push_back(w);
  }
  const std::vector<QWidget*> expected = {
      cube::WidgetOf(*Form1->XTrackBar), cube::WidgetOf(*Form1->YTrackBar),
      cube::WidgetOf(*Form1->ZTrackBar), cube::WidgetOf(*Form1->CheckBox1),
      cube::WidgetOf(*Form1->MeshEn),    cube::WidgetOf(*Form1->TexEn),
      cube::WidgetOf(*Form1->WTrackBar), cube::WidgetOf(*Form1->HTrackBar),
      cube::WidgetOf(*Form1->Persp),     cube::WidgetOf(*Form1->Open1)};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(cube::WidgetOf(*Form1->Label1)->focusPolicy(), Qt::NoFocus);

  // Neighbouring sliders overlap as laid out; H reaches 4 rows below the client area.
  EXPECT_EQ(Form1->XTrackBar->Top() + 33 - Form1->YTrackBar->Top(), 3);
  EXPECT_EQ(Form1->YTrackBar->Top() + 33 - Form1->ZTrackBar->Top(), 5);
  EXPECT_EQ(Form1->WTrackBar->Top() + 33 - Form1->HTrackBar->Top(), 5);
  EXPECT_EQ(Form1->HTrackBar->Top() + 33 - Form1->ClientHeight(), 4);
}

TEST_F(QtFormTest, ControlSettingsOfTheLayout) {
  for (TTrackBar* t : {Form1->XTrackBar, Form1->YTrackBar, Form1->ZTrackBar}) {
    EXPECT_EQ(t->Min(), 0);
    EXPECT_EQ(t->Max(), 360);
    EXPECT_EQ(t->Position(), 0);
  }
  for (TTrackBar* t : {Form1->XTrackBar, Form1->WTrackBar, Form1->HTrackBar}) {
    EXPECT_EQ(t->LineSize(), 1);
    EXPECT_EQ(t->PageSize(), 2);
    EXPECT_EQ(cube::SliderOf(*t)->orientation(), Qt::Horizontal);
    EXPECT_EQ(cube::SliderOf(*t)->tickPosition(), QSlider::TicksBelow);
    EXPECT_EQ(cube::SliderOf(*t)->tickInterval(), 1);
  }
  EXPECT_EQ(Form1->WTrackBar->Max(), 0);
  EXPECT_EQ(Form1->HTrackBar->Max(), 0);
  EXPECT_FALSE(Form1->CheckBox1->Checked());
  EXPECT_TRUE(Form1->MeshEn->Checked());
  EXPECT_FALSE(Form1->TexEn->Checked());
  EXPECT_FALSE(Form1->Persp->Checked());
  EXPECT_FALSE(Form1->Timer1->Enabled());
  EXPECT_EQ(Form1->Timer1->Interval(), 40);
  EXPECT_EQ(Form1->OpenPictureDialog1->Filter, "Bitmaps (*.bmp)|*.bmp");
  EXPECT_EQ(ToolkitNameFilters(FilterEntries(Form1->OpenPictureDialog1->Filter)),
            "Bitmaps (*.bmp)");
  // The bindings of the layout.
  const TNotifyEvent change(Form1, &TForm1::XTrackBarChange);
  for (TTrackBar* t :
       {Form1->XTrackBar, Form1->YTrackBar, Form1->ZTrackBar, Form1->WTrackBar, Form1->HTrackBar})
    EXPECT_TRUE(t->OnChange == change);
  EXPECT_TRUE(Form1->TexEn->OnClick == TNotifyEvent(Form1, &TForm1::MeshEnClick));
}

// Run with a ',' locale by the test list: the caption uses the user's separator.
TEST_F(QtFormTest, CaptionUsesTheUsersDecimalSeparator) {
  const char* expected = std::getenv("CUBE_EXPECT_SEPARATOR");
  if (expected == nullptr)
    GTEST_SKIP() << "run by the test list with a chosen locale";
  Form1->PerspClick(Form1);
  const std::string caption = Form1->Caption();
  EXPECT_NE(caption.find(expected), std::string::npos) << caption;
  EXPECT_EQ(caption.substr(caption.size() - 4), " FPS");
}

TEST_F(QtFormTest, PaintShowsTheLastPresentedFrameWithoutRendering) {
  const int before = Frames();
  const uint8_t backBefore = BackIndex;
  const QImage shown = cube::WidgetOf(*Form1)->grab(QRect(0, 0, 394, 400)).toImage();
  EXPECT_EQ(Frames(), before);
  EXPECT_EQ(BackIndex, backBefore);
  // The start-up frame, the one presented last.
  const TBmpSpeed& frame = *Buffers[BackIndex ^ 1];
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 394; ++x) {
      ASSERT_EQ(PixelAt(frame, x, y), StartUpFrameWord(x, y)) << x << "," << y;
      ASSERT_EQ(shown.pixel(x, y) & 0xFFFFFF, PixelAt(frame, x, y)) << x << "," << y;
    }
}

TEST_F(QtFormTest, EveryFrameIsWhatTheWindowShowsUntilTheNext) {
  for (const int x : {30, 31}) {
    Form1->XTrackBar->SetPosition(x);
    const QImage shown = ShownOnScreen(cube::WidgetOf(*Form1));
    ASSERT_FALSE(shown.isNull());
    const TBmpSpeed& frame = *Buffers[BackIndex ^ 1];
    for (int y = 0; y < 400; ++y)
      for (int x2 = 0; x2 < 394; ++x2)
        ASSERT_EQ(shown.pixel(x2, y) & 0xFFFFFF, PixelAt(frame, x2, y)) << x2 << "," << y;
    // Below the frame, the form's own colour.
    EXPECT_EQ(shown.pixel(2, 410) & 0xFFFFFF, 0xF0F0F0u);
  }
}

TEST_F(QtFormTest, ClosingIsApprovedAndReleasesOnlyOnDestruction) {
  Form1->CheckBox1->Click();  // closing while the timer runs
  Form1->Close();
  EXPECT_FALSE(Form1->Visible());
  ASSERT_NE(Buffers[0], nullptr);  // the close query releases nothing
  delete Form1;
  Form1 = nullptr;
  EXPECT_EQ(Buffers[0], nullptr);
  EXPECT_EQ(Buffers[1], nullptr);
  EXPECT_EQ(Texture, nullptr);
  EXPECT_TRUE(errors.empty());
}
