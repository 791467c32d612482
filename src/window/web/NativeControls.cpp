#include "window/web/NativeControls.h"

#include "window/Button.h"
#include "window/CheckBox.h"
#include "window/Form.h"
#include "window/Label.h"
#include "window/TrackBar.h"
#include "window/web/PageChannel.h"

namespace cube::web {

namespace {

// Forms and controls share one count, so that a number names one thing for the whole run.
int32_t NextId() {
  static int32_t next = 0;
  return ++next;
}

std::map<int32_t, TWebForm*>& Forms() {
  static std::map<int32_t, TWebForm*> forms;
  return forms;
}

std::map<int32_t, TWebControl*>& Controls() {
  static std::map<int32_t, TWebControl*> controls;
  return controls;
}

}  // namespace

TWebForm* FindForm(int32_t Id) {
  const auto found = Forms().find(Id);
  return found == Forms().end() ? nullptr : found->second;
}

TWebControl* FindControl(int32_t Id) {
  const auto found = Controls().find(Id);
  return found == Controls().end() ? nullptr : found->second;
}

TWebControl::TWebControl(const char* Kind, int32_t Form, const std::string& Caption)
    : FId(NextId()), FForm(Form) {
  Controls()[FId] = this;
  Post({.Op = "control", .Form = FForm, .Id = FId, .Text = Kind, .Text2 = Caption});
}

TWebControl::~TWebControl() {
  Controls().erase(FId);
  Post({.Op = "release", .Form = FForm, .Id = FId});
}

void TWebControl::PlaceElement(int Left, int Top, int Width, int Height) {
  Post({.Op = "place", .Form = FForm, .Id = FId, .A = Left, .B = Top, .C = Width, .D = Height});
}

namespace {

// The page reads each block where the program drew it, some time after it was handed over: the
// program draws into a section again, or lets it go, only once the page is done with it.
class TShownBlocks {
 public:
  TShownBlocks()
      : FWatch([this](uint64_t) { AwaitShown(FHanded); }, [this] { AwaitAllButLast(); }) {}
  void Handed(int32_t Form, int32_t Number) {
    FHanded = Number;
    FLast[Form] = Number;
  }

 private:
  // Every block but the last each window shows; the page reads them in order.
  void AwaitAllButLast() {
    int32_t wanted = FHanded;
    for (bool last = true; last && wanted != 0;) {
      last = false;
      for (const auto& [form, number] : FLast)
        last = last || number == wanted;
      if (last)
        wanted = int32_t(uint32_t(wanted) - 1);
    }
    if (wanted != 0)
      AwaitShown(wanted);
  }

  int32_t FHanded = 0;
  std::map<int32_t, int32_t> FLast;
  TSectionWatch FWatch;
};

TShownBlocks& ShownBlocks() {
  static TShownBlocks blocks;
  return blocks;
}

}  // namespace

void TWebWindowContext::PutPixels(int32_t X, int32_t Y, int32_t Width, int32_t Height,
                                  const uint32_t* Pixels, int32_t RowBytes) {
  if (Width <= 0 || Height <= 0)
    return;
  ShownBlocks().Handed(FForm, PostPixels(FForm, X, Y, Width, Height, Pixels, RowBytes));
}

TWebForm::TWebForm(::TForm& Form) : FForm(Form), FId(NextId()), FContext(FId) {
  Forms()[FId] = this;
  Post({.Op = "form", .Form = FId});
}

TWebForm::~TWebForm() {
  Forms().erase(FId);
  Post({.Op = "release", .Form = FId});
}

void TWebForm::ShowStyle(TFormBorderStyle Border, TFormStyle Style) {
  // A page cannot keep itself above other windows: the style only draws the frame.
  Post({.Op = "style", .Form = FId, .A = int32_t(Border), .B = int32_t(Style)});
}

void TWebForm::ShowCaption(const std::string& Caption) {
  Post({.Op = "caption", .Form = FId, .Text = Caption});
}

void TWebForm::ShowClientSize(int Width, int Height) {
  Post({.Op = "client", .Form = FId, .A = Width, .B = Height});
}

void TWebForm::ShowColor(uint32_t Rgb) {
  Post({.Op = "color", .Form = FId, .A = int32_t(Rgb)});
}

void TWebForm::ShowFont(const std::string& Name, int Height) {
  FFontName = Name;
  FFontHeight = Height;
  Post({.Op = "font", .Form = FId, .A = Height, .Text = Name});
}

void TWebForm::ShowTabOrder(const std::vector<TNativeControl*>& Chain) {
  // The page takes the numbers in order, separated by spaces.
  std::string ids;
  for (TNativeControl* control : Chain)
    if (auto* element = dynamic_cast<TWebControl*>(control))
      ids += (ids.empty() ? "" : " ") + std::to_string(element->Id());
  Post({.Op = "tab", .Form = FId, .Text = ids});
}

void TWebForm::Show(bool) {
  // A page cannot place itself on the desktop: the window has its place in the page.
  const bool first = !FShown;
  FShown = true;
  FVisible = true;
  Post({.Op = "show", .Form = FId});
  // The canvas keeps what it was given; the first showing paints it as a new window is painted.
  if (first)
    FForm.PaintWith(&FContext);
}

void TWebForm::Close() {
  if (FForm.CloseRequested()) {
    FVisible = false;
    Post({.Op = "hide", .Form = FId});
  }
}

void TWebForm::ShowBusy(bool Busy) {
  Post({.Op = "busy", .Form = FId, .A = Busy ? 1 : 0});
}

TWebTrackBar::TWebTrackBar(::TTrackBar& Owner, const TWebForm& On)
    : TWebControl("trackbar", On.Id(), ""), FOwner(Owner) {
  Post({.Op = "steps", .Form = Form(), .Id = Id(), .A = Owner.LineSize(), .B = Owner.PageSize()});
}

void TWebTrackBar::ShowPosition(int Min, int Max, int Position) {
  Post({.Op = "position", .Form = Form(), .Id = Id(), .A = Min, .B = Max, .C = Position});
}

void TWebTrackBar::Scrolled(int Position) {
  FOwner.UserScrolled(Position);
  // The page moved the thumb before the program heard of it, and may have been told of positions
  // the program set meanwhile: this says where the slider is once the step is taken.
  Post({.Op = "scrolled",
        .Form = Form(),
        .Id = Id(),
        .A = FOwner.Min(),
        .B = FOwner.Max(),
        .C = FOwner.Position()});
}

TWebCheckBox::TWebCheckBox(::TCheckBox& Owner, const TWebForm& On)
    : TWebControl("checkbox", On.Id(), Owner.Caption()), FOwner(Owner) {}

void TWebCheckBox::ShowChecked(bool Checked) {
  Post({.Op = "checked", .Form = Form(), .Id = Id(), .A = Checked ? 1 : 0});
}

void TWebCheckBox::Clicked() {
  FOwner.Click();
}

TWebButton::TWebButton(::TButton& Owner, const TWebForm& On)
    : TWebControl("button", On.Id(), Owner.Caption()), FOwner(Owner) {}

void TWebButton::Clicked() {
  FOwner.Click();
}

TWebLabel::TWebLabel(const ::TLabel& Owner, const TWebForm& On)
    : TWebControl("label", On.Id(), Owner.Caption()), FOwner(Owner), FOn(On) {}

std::pair<int, int> TWebLabel::CaptionExtent() const {
  return MeasureText(FOwner.Caption(), FOn.FontName(), FOn.FontHeight());
}

}  // namespace cube::web
