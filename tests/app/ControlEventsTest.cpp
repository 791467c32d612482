// The handlers behind the controls: sliders by program and by hand, the spin timer and its
// switch, "Open image" in all its outcomes, and the three view switches. On the headless
// platform: the controls are worked as a user works them, the timer's interval passes when the
// test says so.
#include <filesystem>

#include "app/FormFixture.h"
#include "support/MainFormChecks.h"

using namespace cube;

TEST_F(FormTest, SliderSetByTheProgramNotifiesOnlyWhenItMoves) {
  TTrackBar* x = Form1->XTrackBar;
  x->SetPosition(30);
  EXPECT_EQ(Frames(), 2);
  x->SetPosition(30);
  EXPECT_EQ(Frames(), 2);
  x->SetPosition(1000);  // clamped to 360
  EXPECT_EQ(x->Position(), 360);
  EXPECT_EQ(Frames(), 3);
  x->SetPosition(-5);
  EXPECT_EQ(x->Position(), 0);
  EXPECT_EQ(Frames(), 4);

  // Any rotation slider rebuilds the texel triangles from W and H, replacing the start-up 199.
  TTexCoords zero;
  ::BuildTexCoords(zero, 0, 0);
  EXPECT_EQ(TexCoords, zero);

  // A maximum below the minimum is ignored; a smaller maximum clamps and notifies once.
  TTrackBar* w = Form1->WTrackBar;
  w->SetMax(-1);
  EXPECT_EQ(w->Max(), 0);
  x->SetPosition(200);
  const int before = Frames();
  x->SetMax(100);
  EXPECT_EQ(x->Position(), 100);
  EXPECT_EQ(Frames(), before + 1);
  x->SetMax(300);
  EXPECT_EQ(Frames(), before + 1);
  ExpectPresentedFrameShows(Pose(100, 0, 0));
}

TEST_F(FormTest, ArrowAndPageKeysNotifyPerStepAndAtTheEnd) {
  cube::THeadlessTrackBar& slider = Slider(Form1->XTrackBar);
  slider.Step(Form1->XTrackBar->LineSize());  // the arrow key goes down
  EXPECT_EQ(Form1->XTrackBar->Position(), 1);
  EXPECT_EQ(Frames(), 2);
  ExpectPresentedFrameShows(Pose(1, 0, 0));
  slider.EndGesture();     // and comes up again
  EXPECT_EQ(Frames(), 3);  // the gesture's end, although nothing moved
  slider.Step(Form1->XTrackBar->PageSize());
  slider.EndGesture();
  EXPECT_EQ(Form1->XTrackBar->Position(), 3);
  EXPECT_EQ(Frames(), 5);
  // At the minimum a step still notifies.
  slider.Scroll(0);
  slider.EndGesture();
  slider.Step(-Form1->XTrackBar->LineSize());
  slider.EndGesture();
  EXPECT_EQ(Form1->XTrackBar->Position(), 0);
  EXPECT_EQ(Frames(), 9);
}

TEST_F(FormTest, DraggingRendersEveryPositionItPassesAndOnceMoreAtTheRelease) {
  cube::THeadlessTrackBar& slider = Slider(Form1->XTrackBar);
  const int frames = Frames();
  int moves = 0;
  for (int position : {12, 35, 61, 62, 90}) {
    slider.Scroll(position);
    ++moves;
    EXPECT_EQ(Frames(), frames + moves) << "after move " << moves;
    ExpectPresentedFrameShows(Pose(position, 0, 0));
  }
  slider.EndGesture();
  EXPECT_EQ(Frames(), frames + moves + 1);
  EXPECT_EQ(Form1->XTrackBar->Position(), 90);
  // Past the end the thumb stops at the maximum.
  slider.Scroll(500);
  EXPECT_EQ(Form1->XTrackBar->Position(), 360);
  ExpectPresentedFrameShows(Pose(360, 0, 0));
}

TEST_F(FormTest, TimerTicksStepXAndYZFollowOneStepBehind) {
  Form1->CheckBox1->Click();
  EXPECT_TRUE(Form1->Timer1->Enabled());
  EXPECT_FALSE(Form1->YTrackBar->OnChange);
  EXPECT_FALSE(Form1->ZTrackBar->OnChange);
  EXPECT_EQ(Frames(), 1);  // switching the timer on renders nothing

  Form1->YTrackBar->SetPosition(7);  // the user's Y stays in the first tick's frame
  EXPECT_EQ(Frames(), 1);
  Form1->Timer1Timer(Form1->Timer1);
  EXPECT_EQ(Frames(), 2);
  ExpectPresentedFrameShows(Pose(1, 7, 0));
  EXPECT_EQ(Form1->YTrackBar->Position(), 1);
  EXPECT_EQ(Form1->ZTrackBar->Position(), 1);
  Form1->Timer1Timer(Form1->Timer1);
  ExpectPresentedFrameShows(Pose(2, 1, 1));

  // The wrap: from 360 all three go to 0, the frame showing Y and Z still at 360.
  Form1->XTrackBar->SetPosition(359);
  Form1->Timer1Timer(Form1->Timer1);
  Form1->Timer1Timer(Form1->Timer1);
  EXPECT_EQ(Form1->XTrackBar->Position(), 0);
  ExpectPresentedFrameShows(Pose(0, 360, 360));
  EXPECT_EQ(Form1->YTrackBar->Position(), 0);

  // Moving Y or Z by hand while spinning renders nothing; X renders at once.
  const int frames = Frames();
  Slider(Form1->YTrackBar).Step(1);
  Slider(Form1->YTrackBar).EndGesture();
  Slider(Form1->ZTrackBar).Step(1);
  Slider(Form1->ZTrackBar).EndGesture();
  EXPECT_EQ(Frames(), frames);
  Slider(Form1->XTrackBar).Step(1);
  Slider(Form1->XTrackBar).EndGesture();
  EXPECT_EQ(Frames(), frames + 2);

  Form1->CheckBox1->Click();
  EXPECT_FALSE(Form1->Timer1->Enabled());
  EXPECT_TRUE(Form1->YTrackBar->OnChange == TNotifyEvent(Form1, &TForm1::XTrackBarChange));
  EXPECT_TRUE(Form1->ZTrackBar->OnChange == TNotifyEvent(Form1, &TForm1::XTrackBarChange));
  Slider(Form1->YTrackBar).Step(1);
  EXPECT_EQ(Frames(), frames + 3);
}

TEST_F(FormTest, RunningTimerRendersOneFramePerTickAndStopsWithItsSwitch) {
  Form1->CheckBox1->Click();
  cube::headless::AdvanceTime(39);
  EXPECT_EQ(Frames(), 1);  // nothing before the first interval has passed
  cube::headless::AdvanceTime(1);
  Interval();
  Interval();
  EXPECT_EQ(Form1->XTrackBar->Position(), 3);
  EXPECT_EQ(Frames(), 1 + 3);
  // A thread busy for ten intervals gets one tick when it is free, not ten.
  cube::headless::AdvanceTime(400);
  EXPECT_EQ(Form1->XTrackBar->Position(), 4);
  EXPECT_EQ(Frames(), 1 + 4);
  // Switched off: intervals pass without a tick.
  Form1->CheckBox1->Click();
  Interval();
  Interval();
  Interval();
  EXPECT_EQ(Form1->XTrackBar->Position(), 4);
  EXPECT_EQ(Frames(), 1 + 4);
  EXPECT_EQ(Form1->YTrackBar->Position(), 4);
}

TEST_F(FormTest, OpeningAnImageFitsTheTextureSliders) {
  AnswerDialog(WriteTestBitmap("256x128.bmp", 256, 128));
  Form1->Open1->Click();
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Texture->Width(), 256);
  EXPECT_EQ(Form1->WTrackBar->Max(), 255);
  EXPECT_EQ(Form1->WTrackBar->Position(), 255);
  EXPECT_EQ(Form1->HTrackBar->Max(), 127);
  EXPECT_EQ(Form1->HTrackBar->Position(), 127);
  TTexCoords fitted;
  ::BuildTexCoords(fitted, 255, 127);
  EXPECT_EQ(TexCoords, fitted);
  EXPECT_EQ(Frames(), 1 + 3);  // W to its maximum, H to its maximum, and the final frame
  EXPECT_TRUE(std::filesystem::u8path(Form1->OpenPictureDialog1->FileName).is_absolute());
}

TEST_F(FormTest, CancellingRendersOnceAndChangesNothing) {
  AnswerDialog(std::nullopt);
  const TTexCoords before = TexCoords;
  Form1->Open1->Click();
  EXPECT_EQ(Frames(), 2);
  EXPECT_EQ(TexCoords, before);
  EXPECT_EQ(Form1->WTrackBar->Max(), 0);
  EXPECT_TRUE(errors.empty());
}

TEST_F(FormTest, ANonBitmapIsReportedAndChangesNothing) {
  AnswerDialog(WriteTestBitmap("first.bmp", 4, 4));
  Form1->Open1->Click();
  const int frames = Frames();
  const TTexCoords before = TexCoords;
  const uint8_t backIndex = BackIndex;
  AnswerDialog(WriteTestFile("not-a-bitmap.bmp", {'h', 'e', 'l', 'l', 'o', '!', '!', '!', '!', '!',
                                                  '!', '!', '!', '!', '!', '!', '!', '!'}));
  Form1->Open1->Click();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Bitmap image is not valid");
  EXPECT_EQ(Texture->Width(), 4);
  EXPECT_EQ(Form1->WTrackBar->Max(), 3);
  EXPECT_EQ(Form1->WTrackBar->Position(), 3);
  EXPECT_EQ(TexCoords, before);
  EXPECT_EQ(Frames(), frames);
  EXPECT_EQ(BackIndex, backIndex);
}

TEST_F(FormTest, TheWaitCursorIsGoneAfterALoadAndBeforeAnErrorIsShown) {
  const cube::THeadlessForm& window = cube::headless::NativeOf(*Form1);
  std::vector<bool> waitingAtError;
  Application->OnException = [&](const std::string& message) {
    errors.push_back(message);
    waitingAtError.push_back(window.Busy());
  };
  AnswerDialog(WriteTestBitmap("64x32.bmp", 64, 32));
  Form1->Open1->Click();
  EXPECT_FALSE(window.Busy());
  AnswerDialog(WriteTestFile("truncated.bmp", {'B', 'M', 0, 0, 0}));
  Form1->Open1->Click();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(waitingAtError, std::vector<bool>{false});
  EXPECT_FALSE(window.Busy());
}

TEST_F(FormTest, AnEmptyFileGivesAnEmptyTextureAndKeepsTheRanges) {
  AnswerDialog(WriteTestBitmap("10x6.bmp", 10, 6));
  Form1->Open1->Click();
  const int frames = Frames();
  AnswerDialog(WriteTestFile("empty.bmp", {}));
  Form1->Open1->Click();
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Texture->Width(), 0);
  EXPECT_EQ(Form1->WTrackBar->Max(), 9);  // -1 is below the minimum: ignored
  EXPECT_EQ(Form1->WTrackBar->Position(), 9);
  EXPECT_EQ(Form1->HTrackBar->Max(), 5);
  // W and H go to 0 and back to their maxima: four frames, and the last one.
  EXPECT_EQ(Frames(), frames + 5);
}

TEST_F(FormTest, AOnePixelImageMovesNoSliderAndKeepsTheStartUpExtents) {
  AnswerDialog(WriteTestBitmap("1x1.bmp", 1, 1));
  Form1->Open1->Click();
  EXPECT_EQ(Texture->Width(), 1);
  EXPECT_EQ(Frames(), 2);
  TTexCoords startUp;
  ::BuildTexCoords(startUp, 199, 199);
  EXPECT_EQ(TexCoords, startUp);
}

// While "Open image" waits for the user (here its hook, in which intervals pass as they do
// while the modal dialog is open), the spin timer's ticks still turn the cube.
TEST_F(FormTest, TimerTicksRenderWhileOpenImageWaitsForTheUser) {
  Form1->CheckBox1->Click();
  int ticksWhileWaiting = 0;
  TOpenPictureDialog::ExecuteHook = [&](TOpenPictureDialog&) -> std::optional<std::string> {
    const int before = Form1->XTrackBar->Position();
    Interval();
    Interval();
    ticksWhileWaiting = Form1->XTrackBar->Position() - before;
    return std::nullopt;
  };
  const int framesBefore = Frames();
  Form1->Open1->Click();
  EXPECT_EQ(ticksWhileWaiting, 2);
  // A frame per tick, and the one "Open image" renders after the cancel.
  EXPECT_EQ(Frames(), framesBefore + ticksWhileWaiting + 1);
  Form1->CheckBox1->Click();
}

// A W or H step that notifies once, with no end of a gesture to render again after it (a
// position the program sets, a wheel notch), shows the texels of its own extents: the coverage
// is built here from the positions, not taken from what the handler left behind.
TEST_F(FormTest, AWOrHStepShowsTheCoverageOfItsOwnPositions) {
  AnswerDialog(WriteTestBitmap("coverage.bmp", 64, 32));
  Form1->Open1->Click();
  Form1->TexEn->Click();
  TSceneSettings s;
  s.Textured = true;
  const auto coverage = [](int32_t w, int32_t h) {
    TTexCoords built;
    ::BuildTexCoords(built, w, h);
    return built;
  };
  ASSERT_EQ(Form1->HTrackBar->Position(), 31);

  Form1->WTrackBar->SetPosition(20);
  ExpectPresentedFrameShows(s, coverage(20, 31));

  const int frames = Frames();
  Slider(Form1->HTrackBar).Step(-1);
  EXPECT_EQ(Frames(), frames + 1);
  const int h = Form1->HTrackBar->Position();
  ASSERT_NE(h, 31);
  ExpectPresentedFrameShows(s, coverage(20, h));
}

TEST_F(FormTest, ViewSwitchesRenderOneFrameWithTheNewSetting) {
  struct Switch {
    TCheckBox* box;
    TSceneSettings settings;
  };
  TSceneSettings s;
  Form1->TexEn->Click();
  s.Textured = true;
  EXPECT_EQ(Frames(), 2);
  ExpectPresentedFrameShows(s);
  Form1->Persp->Click();
  s.Persp = true;
  EXPECT_EQ(Frames(), 3);
  ExpectPresentedFrameShows(s);
  Form1->MeshEn->Click();
  s.Mesh = false;
  EXPECT_EQ(Frames(), 4);
  ExpectPresentedFrameShows(s);
}

TEST_F(FormTest, AnErrorInAHandlerIsShownInTheStandardBoxAndTheProgramGoesOn) {
  Application->OnException = nullptr;  // the standard box this time
  Application->Title = "cube";
  AnswerDialog(WriteTestFile("broken.bmp", {'B', 'M', 1, 2, 3}));
  Form1->Open1->Click();
  const std::vector<cube::headless::TErrorBox>& boxes = cube::headless::ErrorBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Message, "Bitmap image is not valid");
  EXPECT_EQ(boxes[0].Title, "cube");
  // Above the window the user works in: the shown main form.
  EXPECT_EQ(boxes[0].Owner, &Form1->Native());
  // Still working.
  Form1->PerspClick(Form1);
  EXPECT_EQ(Frames(), 2);
}
