#include "app/Unit1.h"

#include "app/EdgeSnap.h"
#include "app/SampleTextureFolder.h"
#include "core/SampledTexture.h"
#include "core/SceneRenderer.h"
#include "window/BusyCursor.h"
#include "window/Desktop.h"
#include "window/WorkArea.h"

TForm1* Form1 = nullptr;
cube::TCubeModel CubeModel;
cube::TTexCoords TexCoords;
Extended AngleStep = 0;
TBmpSpeed* Buffers[2] = {nullptr, nullptr};
uint8_t BackIndex = 0;
TBitmap* Texture = nullptr;

namespace {

// Texture as the renderer samples it: the view of the image and the renderer's copy of its
// texels, made again when the image changes.
cube::TSampledTexture SampledTexture;

// What a frame reads of the window's controls.
class TFormControls final : public cube::TSceneControls {
 public:
  explicit TFormControls(const TForm1& Form) : FForm(Form) {}
  cube::TSceneSettings ReadSettings() const override {
    cube::TSceneSettings s;
    s.X = FForm.XTrackBar->Position();
    s.Y = FForm.YTrackBar->Position();
    s.Z = FForm.ZTrackBar->Position();
    s.Mesh = FForm.MeshEn->Checked();
    s.Textured = FForm.TexEn->Checked();
    s.Persp = FForm.Persp->Checked();
    return s;
  }

 private:
  const TForm1& FForm;
};

template <class T>
T* Placed(T* Control, int Left, int Top, int Width, int Height, int TabOrder = -1) {
  Control->SetBounds(Left, Top, Width, Height);
  Control->TabOrder = TabOrder;
  return Control;
}

}  // namespace

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  SetCaption(kInitialCaption);
  SetClientSize(394, 580);
  SetBorderStyle(bsToolWindow);
  SetFormStyle(fsStayOnTop);
  Position = poScreenCenter;
  SetColor(kBtnFace);
  SetFont(kFontName, kFontHeight);

  // Creation order is stacking order: where components overlap, the later one lies on top.
  Label1 = Placed(new TLabel(this, "X"), 4, 425, 7, 13);
  Label2 = Placed(new TLabel(this, "Y"), 4, 454, 7, 13);
  Label3 = Placed(new TLabel(this, "Z"), 4, 484, 7, 13);
  Label4 = Placed(new TLabel(this, "W"), 4, 529, 11, 13);
  Label5 = Placed(new TLabel(this, "H"), 4, 559, 8, 13);
  XTrackBar = Placed(new TTrackBar(this), 16, 421, 374, 33, 0);
  YTrackBar = Placed(new TTrackBar(this), 16, 451, 374, 33, 1);
  ZTrackBar = Placed(new TTrackBar(this), 16, 479, 374, 33, 2);
  CheckBox1 = Placed(new TCheckBox(this, "Enable timer"), 8, 402, 76, 17, 3);
  MeshEn = Placed(new TCheckBox(this, "Mesh"), 254, 402, 57, 17, 4);
  TexEn = Placed(new TCheckBox(this, "Textured"), 318, 402, 65, 17, 5);
  WTrackBar = Placed(new TTrackBar(this), 16, 523, 374, 33, 6);
  HTrackBar = Placed(new TTrackBar(this), 16, 551, 374, 33, 7);
  Persp = Placed(new TCheckBox(this, "Persp"), 192, 402, 49, 17, 8);
  Open1 = Placed(new TButton(this, "Open image"), 97, 402, 75, 17, 9);
  Timer1 = new TTimer(this);
  OpenPictureDialog1 = new TOpenPictureDialog(this);

  XTrackBar->SetMax(360);
  YTrackBar->SetMax(360);
  ZTrackBar->SetMax(360);
  WTrackBar->SetMax(0);
  HTrackBar->SetMax(0);
  MeshEn->SetChecked(true);  // no handler is bound yet, so nothing renders
  Timer1->SetInterval(40);
  OpenPictureDialog1->Filter = "Bitmaps (*.bmp)|*.bmp";
  // A first "Open image" starts among the textures that come with the program.
  OpenPictureDialog1->InitialDir = cube::SampleTextureFolder(cube::ProgramFolder());
  cube::ApplyTabOrder({XTrackBar, YTrackBar, ZTrackBar, CheckBox1, MeshEn, TexEn, WTrackBar,
                       HTrackBar, Persp, Open1});

  XTrackBar->OnChange = TNotifyEvent(this, &TForm1::XTrackBarChange);
  YTrackBar->OnChange = TNotifyEvent(this, &TForm1::XTrackBarChange);
  ZTrackBar->OnChange = TNotifyEvent(this, &TForm1::XTrackBarChange);
  WTrackBar->OnChange = TNotifyEvent(this, &TForm1::XTrackBarChange);
  HTrackBar->OnChange = TNotifyEvent(this, &TForm1::XTrackBarChange);
  CheckBox1->OnClick = TNotifyEvent(this, &TForm1::CheckBox1Click);
  MeshEn->OnClick = TNotifyEvent(this, &TForm1::MeshEnClick);
  TexEn->OnClick = TNotifyEvent(this, &TForm1::MeshEnClick);
  Persp->OnClick = TNotifyEvent(this, &TForm1::PerspClick);
  Open1->OnClick = TNotifyEvent(this, &TForm1::Open1Click);
  Timer1->OnTimer = TNotifyEvent(this, &TForm1::Timer1Timer);
  OnCreate = TNotifyEvent(this, &TForm1::FormCreate);
  OnPaint = TNotifyEvent(this, &TForm1::FormPaint);
  OnCloseQuery = TCloseQueryEvent(this, &TForm1::FormCloseQuery);
}

TForm1::~TForm1() {
  delete Buffers[0];
  Buffers[0] = nullptr;
  delete Buffers[1];
  Buffers[1] = nullptr;
  delete Texture;
  Texture = nullptr;
  SampledTexture.Use({});  // the renderer's copy of the texels goes with them
}

void TForm1::XTrackBarChange(TObject*) {
  BuildTexCoords(WTrackBar->Position(), HTrackBar->Position());
  RenderScene();
}

void TForm1::FormCreate(TObject*) {
  Buffers[0] = new TBmpSpeed(400, 400);
  Buffers[1] = new TBmpSpeed(400, 400);
  Texture = new TBitmap();
  BackIndex = 0;
  // The renderer's start-up.
  AngleStep = cube::AngleStepFor(XTrackBar->Max());
  BuildCubeModel();
  BuildTexCoords(199, 199);
  RenderScene();
}

void TForm1::Timer1Timer(TObject*) {
  // X always moves, so its notification renders this tick's frame; Y and Z follow silently.
  if (XTrackBar->Position() < XTrackBar->Max())
    XTrackBar->SetPosition(XTrackBar->Position() + 1);
  else
    XTrackBar->SetPosition(0);
  YTrackBar->SetPosition(XTrackBar->Position());
  ZTrackBar->SetPosition(XTrackBar->Position());
}

void TForm1::CheckBox1Click(TObject*) {
  Timer1->SetEnabled(CheckBox1->Checked());
  if (CheckBox1->Checked()) {
    YTrackBar->OnChange = TNotifyEvent();
    ZTrackBar->OnChange = TNotifyEvent();
  } else {
    YTrackBar->OnChange = TNotifyEvent(this, &TForm1::XTrackBarChange);
    ZTrackBar->OnChange = TNotifyEvent(this, &TForm1::XTrackBarChange);
  }
}

void TForm1::FormCloseQuery(TObject*, bool& CanClose) {
  // Releases nothing: the same question comes at log-off, which can still be called off.
  CanClose = true;
}

void TForm1::FormPaint(TObject*) {
  if (TBmpSpeed* presented = Buffers[BackIndex ^ 1])
    presented->Draw(Canvas()->Handle(), 0, 0);
}

void TForm1::Open1Click(TObject*) {
  if (OpenPictureDialog1->Execute()) {
    {
      // A photo takes a moment to read and to copy for the renderer; the window says it is busy.
      const cube::TBusyCursor busy(*this);
      // The renderer's copy of the old texels goes first, so that it is never held together with
      // the new image and its copy. Should the load fail, the next frame makes it again.
      SampledTexture.Use({});
      Texture->LoadFromFile(OpenPictureDialog1->FileName);
      SampledTexture.Use(Texture->TextureImage());
    }
    WTrackBar->SetPosition(0);
    WTrackBar->SetMax(Texture->Width() - 1);
    WTrackBar->SetPosition(WTrackBar->Max());
    HTrackBar->SetPosition(0);
    HTrackBar->SetMax(Texture->Height() - 1);
    HTrackBar->SetPosition(HTrackBar->Max());
  }
  RenderScene();
}

void TForm1::MeshEnClick(TObject*) {
  RenderScene();
}

void TForm1::PerspClick(TObject*) {
  RenderScene();
}

void TForm1::WMWindowPosChanging(TWMWindowPosChanging& Message) {
  TRect area;
  if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0))
    cube::SnapToWorkArea(area, *Message.WindowPos);
  TForm::WMWindowPosChanging(Message);
}

void TForm1::RenderScene() {
  SampledTexture.Use(Texture->TextureImage());
  const cube::TScene scene{CubeModel, TexCoords, AngleStep, SampledTexture};
  // Through Form1, the window the frame belongs to (the same object as this one).
  const std::string caption =
      ::RenderScene(scene, cube::TFrameBuffers{Buffers, BackIndex}, TFormControls(*Form1),
                    Form1->Canvas()->Handle(), cube::UserDecimalSeparator());
  Form1->SetCaption(caption);
}

void TForm1::BuildCubeModel() {
  ::BuildCubeModel(CubeModel);
}

void TForm1::BuildTexCoords(int32_t W, int32_t H) {
  ::BuildTexCoords(TexCoords, W, H);
}
