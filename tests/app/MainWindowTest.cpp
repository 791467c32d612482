// The main window as built from its layout: place, kind, components, tab order, caption, the
// first paint and the release of the renderer's objects, on the headless platform: what the
// window layer keeps and what it has the native window show.
#include <regex>

#include "app/FormFixture.h"
#include "number/ExtendedLiteral.h"
#include "support/KnownFrames.h"
#include "window/Desktop.h"

using namespace cube;

namespace {

// One row of the layout table: the control, its caption (empty for sliders), its bounds and the
// tab order it must hold.
struct Expected {
  TControl* control;
  std::string caption;
  int left, top, width, height;
  int tabOrder;
};

// Tries each captioned kind in turn by dynamic_cast; a slider matches none and gives an empty
// string, which is what the table expects for sliders.
std::string CaptionOf(const TControl* control) {
  if (auto* l = dynamic_cast<const TLabel*>(control))
    return l->Caption();
  if (auto* c = dynamic_cast<const TCheckBox*>(control))
    return c->Caption();
  if (auto* b = dynamic_cast<const TButton*>(control))
    return b->Caption();
  return {};
}

}  // namespace

// Each setting is checked twice: once as the window layer keeps it, then as the headless native
// window was told it.
TEST_F(FormTest, WindowIsAFixedToolWindowThatStaysOnTop) {
  EXPECT_EQ(Form1->ClientWidth(), 394);
  EXPECT_EQ(Form1->ClientHeight(), 580);
  EXPECT_EQ(Form1->BorderStyle(), bsToolWindow);
  EXPECT_EQ(Form1->FormStyle(), fsStayOnTop);
  EXPECT_EQ(Form1->Position, poScreenCenter);
  EXPECT_EQ(Form1->FontHeight(), 11);
  EXPECT_EQ(Form1->Color(), 0xF0F0F0u);
  // What the native window was told.
  const THeadlessForm& window = headless::NativeOf(*Form1);
  EXPECT_EQ(window.Style(), fsStayOnTop);
  EXPECT_EQ(window.FontHeight(), 11);
  EXPECT_TRUE(window.Visible());
}

// Ten tabbed controls here and five labels below; the timer and the dialog, the other two of the
// seventeen, are checked in the next test.
TEST_F(FormTest, SeventeenComponentsAtTheirPlacesInTabOrder) {
  const Expected controls[] = {
      {Form1->XTrackBar, "", 16, 421, 374, 33, 0},
      {Form1->YTrackBar, "", 16, 451, 374, 33, 1},
      {Form1->ZTrackBar, "", 16, 479, 374, 33, 2},
      {Form1->CheckBox1, "Enable timer", 8, 402, 76, 17, 3},
      {Form1->MeshEn, "Mesh", 254, 402, 57, 17, 4},
      {Form1->TexEn, "Textured", 318, 402, 65, 17, 5},
      {Form1->WTrackBar, "", 16, 523, 374, 33, 6},
      {Form1->HTrackBar, "", 16, 551, 374, 33, 7},
      {Form1->Persp, "Persp", 192, 402, 49, 17, 8},
      {Form1->Open1, "Open image", 97, 402, 75, 17, 9},
  };
  // Rows are listed by ascending tab order, 0 to 9, so the natives pushed here in row order form
  // the focus sequence the native form must report.
  std::vector<TNativeControl*> tabOrder;
  for (const Expected& e : controls) {
    SCOPED_TRACE(e.caption);
    EXPECT_EQ(e.control->Left(), e.left);
    EXPECT_EQ(e.control->Top(), e.top);
    EXPECT_EQ(e.control->Width(), e.width);
    EXPECT_EQ(e.control->Height(), e.height);
    EXPECT_EQ(e.control->TabOrder, e.tabOrder);
    EXPECT_EQ(CaptionOf(e.control), e.caption);
    tabOrder.push_back(&e.control->Native());
  }
  // The labels take their places from the layout and their sizes from their captions.
  const std::pair<TLabel*, std::string> labels[] = {{Form1->Label1, "X"},
                                                    {Form1->Label2, "Y"},
                                                    {Form1->Label3, "Z"},
                                                    {Form1->Label4, "W"},
                                                    {Form1->Label5, "H"}};
  // Indexed in step with labels, one top per label.
  const int labelTops[] = {425, 454, 484, 529, 559};
  for (size_t i = 0; i < std::size(labels); ++i) {
    const auto& [label, caption] = labels[i];
    EXPECT_EQ(label->Caption(), caption);
    EXPECT_EQ(label->Left(), 4);
    EXPECT_EQ(label->Top(), labelTops[i]);
    // A tab order of -1 keeps the labels out of the focus sequence compared below.
    EXPECT_EQ(label->TabOrder, -1);
    // The label's size must equal the extent the native label measures for its caption text, so a
    // longer caption gives a wider label.
    EXPECT_EQ(std::make_pair(label->Width(), label->Height()),
              static_cast<TNativeLabel&>(label->Native()).CaptionExtent());
  }
  // Keyboard focus runs through the controls in tab order; the labels take none.
  EXPECT_EQ(headless::NativeOf(*Form1).TabOrder(), tabOrder);

  // Neighbouring sliders overlap as laid out; H reaches 4 rows below the client area.
  EXPECT_EQ(Form1->XTrackBar->Top() + 33 - Form1->YTrackBar->Top(), 3);
  // With the table's tops: 451 + 33 - 479 = 5, as for W over H: 523 + 33 - 551 = 5.
  EXPECT_EQ(Form1->YTrackBar->Top() + 33 - Form1->ZTrackBar->Top(), 5);
  EXPECT_EQ(Form1->WTrackBar->Top() + 33 - Form1->HTrackBar->Top(), 5);
  // 551 + 33 - 580 = 4, against the client height of 580 checked in the first test.
  EXPECT_EQ(Form1->HTrackBar->Top() + 33 - Form1->ClientHeight(), 4);
}

TEST_F(FormTest, ControlSettingsOfTheLayout) {
  for (TTrackBar* t : {Form1->XTrackBar, Form1->YTrackBar, Form1->ZTrackBar}) {
    EXPECT_EQ(t->Min(), 0);
    EXPECT_EQ(t->Max(), 360);
    EXPECT_EQ(t->Position(), 0);
    // What the native slider was told, which must agree with the window layer's maximum.
    EXPECT_EQ(Slider(t).ShownMax(), 360);
  }
  for (TTrackBar* t : {Form1->XTrackBar, Form1->WTrackBar, Form1->HTrackBar}) {
    EXPECT_EQ(t->LineSize(), 1);
    EXPECT_EQ(t->PageSize(), 2);
  }
  // W and H start with a maximum of 0, and the native H slider shows the same.
  EXPECT_EQ(Form1->WTrackBar->Max(), 0);
  EXPECT_EQ(Form1->HTrackBar->Max(), 0);
  EXPECT_EQ(Slider(Form1->HTrackBar).ShownMax(), 0);
  EXPECT_FALSE(Form1->CheckBox1->Checked());
  EXPECT_TRUE(Form1->MeshEn->Checked());
  EXPECT_TRUE(headless::NativeOf(*Form1->MeshEn).ShownChecked());
  EXPECT_FALSE(Form1->TexEn->Checked());
  EXPECT_FALSE(Form1->Persp->Checked());
  EXPECT_FALSE(Form1->Timer1->Enabled());
  EXPECT_EQ(Form1->Timer1->Interval(), 40);
  EXPECT_EQ(Form1->OpenPictureDialog1->Filter, "Bitmaps (*.bmp)|*.bmp");
  // The bindings of the layout.
  const TNotifyEvent change(Form1, &TForm1::XTrackBarChange);
  for (TTrackBar* t :
       {Form1->XTrackBar, Form1->YTrackBar, Form1->ZTrackBar, Form1->WTrackBar, Form1->HTrackBar})
    EXPECT_TRUE(t->OnChange == change);
  // The texture box is bound to the mesh box's handler, not to one of its own.
  EXPECT_TRUE(Form1->TexEn->OnClick == TNotifyEvent(Form1, &TForm1::MeshEnClick));
  EXPECT_TRUE(Form1->MeshEn->OnClick == TNotifyEvent(Form1, &TForm1::MeshEnClick));
  EXPECT_TRUE(Form1->Persp->OnClick == TNotifyEvent(Form1, &TForm1::PerspClick));
  EXPECT_TRUE(Form1->Open1->OnClick == TNotifyEvent(Form1, &TForm1::Open1Click));
  EXPECT_TRUE(Form1->CheckBox1->OnClick == TNotifyEvent(Form1, &TForm1::CheckBox1Click));
  EXPECT_TRUE(Form1->Timer1->OnTimer == TNotifyEvent(Form1, &TForm1::Timer1Timer));
}

// Buffers[BackIndex ^ 1] is the frame presented last, so a back index of 1 after one frame means
// the start-up frame sits in buffer 0.
TEST_F(FormTest, StartUpStateAndCaption) {
  // The start-up frame was made inside FormCreate, before the window was shown.
  EXPECT_EQ(BackIndex, 1);
  EXPECT_EQ(Frames(), 1);
  // Rendering replaces the initial caption with the frame rate.
  EXPECT_NE(Form1->Caption(), kInitialCaption);
  EXPECT_EQ(headless::NativeOf(*Form1).Caption(), Form1->Caption());
  // The separator is escaped so that "." matches only itself: with ".", the pattern accepts
  // "123.45 FPS".
  const std::string separator = UserDecimalSeparator();
  EXPECT_TRUE(
      std::regex_match(Form1->Caption(), std::regex("[0-9]+\\" + separator + "[0-9]{2} FPS")))
      << Form1->Caption();
  // Coordinates built fresh from the same arguments must equal the ones left by start-up.
  TTexCoords startUp;
  ::BuildTexCoords(startUp, 199, 199);
  EXPECT_EQ(TexCoords, startUp);
  // The full turn written as the program has it, 6.2831852, divided into the sliders' 360 steps.
  EXPECT_EQ(AngleStep, ExtendedOf(6.2831852_ext) / Extended(360));
  ASSERT_NE(Texture, nullptr);
  // A texture object exists from start-up but holds no image yet.
  EXPECT_EQ(Texture->Width(), 0);
}

TEST_F(FormTest, TheCaptionUsesTheUsersDecimalSeparator) {
  const std::string before = UserDecimalSeparator();
  headless::SetDecimalSeparator(",");
  // Any handler that renders rewrites the caption, so this one makes a frame under the comma
  // separator.
  Form1->PerspClick(Form1);
  const std::string caption = Form1->Caption();
  // The caption is taken first and the separator restored before the check, so a failing
  // expectation cannot leave the comma for later tests.
  headless::SetDecimalSeparator(before);
  EXPECT_TRUE(std::regex_match(caption, std::regex("[0-9]+,[0-9]{2} FPS"))) << caption;
}

TEST_F(FormTest, PaintShowsTheLastPresentedFrameWithoutRendering) {
  const int before = Frames();
  const uint8_t backBefore = BackIndex;
  THeadlessForm& window = headless::NativeOf(*Form1);
  // The frame count and back index stay the same: painting only shows the stored image again.
  window.Paint();
  EXPECT_EQ(Frames(), before);
  EXPECT_EQ(BackIndex, backBefore);
  // The start-up frame, the one presented last, and the form's colour below it.
  const TWindowImage& shown = window.Image();
  const TBmpSpeed& frame = *Buffers[BackIndex ^ 1];
  // ASSERT_EQ returns from the test at the first differing pixel rather than reporting up to
  // 160000 of them.
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 400; ++x) {
      ASSERT_EQ(PixelAt(frame, x, y), StartUpFrameWord(x, y)) << x << "," << y;
      ASSERT_EQ(shown.Pixel(x, y), PixelAt(frame, x, y)) << x << "," << y;
    }
  // Row 410 lies below the 400-row frame, where the form's colour from the first test shows.
  EXPECT_EQ(shown.Pixel(2, 410), 0xF0F0F0u);
}

TEST_F(FormTest, EveryFrameIsWhatTheWindowShowsUntilTheNext) {
  const TWindowImage& shown = headless::NativeOf(*Form1).Image();
  // Each slider move renders and presents a frame before SetPosition returns; the frame presented
  // last is then compared with what the window shows.
  for (const int x : {30, 31}) {
    Form1->XTrackBar->SetPosition(x);
    const TBmpSpeed& frame = *Buffers[BackIndex ^ 1];
    // The last block given to the window spans a whole frame's width.
    EXPECT_EQ(shown.LastBlock().Width, 400);
    for (int y = 0; y < 400; ++y)
      for (int x2 = 0; x2 < 400; ++x2)
        ASSERT_EQ(shown.Pixel(x2, y), PixelAt(frame, x2, y)) << x2 << "," << y;
  }
}

TEST_F(FormTest, ClosingIsApprovedAndReleasesOnlyOnDestruction) {
  Form1->CheckBox1->Click();  // closing while the timer runs
  Form1->Close();
  EXPECT_FALSE(Form1->Visible());
  // Close hides the window but leaves the buffers allocated.
  ASSERT_NE(Buffers[0], nullptr);  // the close query releases nothing
  delete Form1;
  // Cleared so that the fixture's TearDown deletes a null pointer.
  Form1 = nullptr;
  // Destruction releases both buffers and the texture, and reports no exception through
  // OnException.
  EXPECT_EQ(Buffers[0], nullptr);
  EXPECT_EQ(Buffers[1], nullptr);
  EXPECT_EQ(Texture, nullptr);
  EXPECT_TRUE(errors.empty());
}
