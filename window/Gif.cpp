#include "Gif.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "Application.h"
#include "Design.h"
#include "Errors.h"
#include "FileServices.h"
#include "Fonts.h"
#include "ResumeNext.h"

using platform::ResumeNext;

namespace {

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

Qt::Alignment Alignment(design::Align align) {
  switch (align) {
    case design::Align::Centre: return Qt::AlignHCenter;
    case design::Align::Right: return Qt::AlignRight;
    case design::Align::Left: break;
  }
  return Qt::AlignLeft;
}

platform::Picture ResourcePicture(std::string_view name) {
  if (name.empty()) return {};
  const QImage image(":/pictures/" + Text(name));
  if (image.isNull()) {
    throw platform::PlatformError::Cannot("de trouver", "l'image " + platform::Quoted(std::string(name)),
                                          "elle manque aux ressources du programme");
  }
  return platform::Picture(image);
}

platform::Control* NewControl(const design::Control& row, QWidget* parent, int unitsPerPixel) {
  using design::Kind;
  switch (row.kind) {
    case Kind::Frame: return new platform::Frame(parent, unitsPerPixel);
    case Kind::Label: return new platform::Label(parent, unitsPerPixel);
    case Kind::Image: return new platform::ImageBox(parent, unitsPerPixel);
    case Kind::PictureBox: return new platform::PictureBox(parent, unitsPerPixel, row.autoSize);
    case Kind::TextBox: return new platform::TextBox(parent, unitsPerPixel);
    case Kind::HScrollBar: return new platform::HScrollBar(parent, unitsPerPixel);
    case Kind::CommandButton: return new platform::CommandButton(parent, unitsPerPixel);
    case Kind::Shape: return new platform::Shape(parent, unitsPerPixel);
    case Kind::DriveList: return new platform::DriveList(parent, unitsPerPixel);
    case Kind::FolderList: return new platform::FolderList(parent, unitsPerPixel);
    case Kind::FileList: return new platform::FileList(parent, unitsPerPixel);
  }
  throw platform::PlatformError::Cannot("de créer", "le contrôle " + platform::Quoted(std::string(row.name)),
                                        "son genre est inconnu");
}

// Font and place first, so that auto-sized labels fit their caption as drawn.
void ApplyDesign(const design::Control& row, platform::Control* control) {
  if (!row.font.name.empty()) {
    control->setFont(platform::DesignFont(row.font.name, row.font.points, row.font.bold, row.font.underline));
  }
  if (row.systemColours) {
    const QPalette system = QApplication::palette();
    control->SetBackColor(platform::FromQRgb(system.color(QPalette::Base).rgb()));
    control->SetForeColor(platform::FromQRgb(system.color(QPalette::Text).rgb()));
  } else {
    control->SetBackColor(row.backColor);
    control->SetForeColor(row.foreColor);
  }
  control->Move(row.left, row.top, row.width, row.height);
  if (!row.toolTip.empty()) control->setToolTip(Text(row.toolTip));
  control->SetCustomPointer(row.customCursor);

  if (auto* frame = dynamic_cast<platform::Frame*>(control)) {
    frame->SetBorder(row.border);
    frame->SetCaption(Text(row.caption));
  } else if (auto* label = dynamic_cast<platform::Label*>(control)) {
    label->SetAlignment(Alignment(row.align));
    label->SetTransparent(row.transparent);
    label->SetWordWrap(row.wordWrap);
    label->SetCaption(Text(row.caption));
    label->SetAutoSize(row.autoSize);
  } else if (auto* image = dynamic_cast<platform::ImageBox*>(control)) {
    image->SetPicture(ResourcePicture(row.picture));
  } else if (auto* pictureBox = dynamic_cast<platform::PictureBox*>(control)) {
    if (!row.picture.empty()) pictureBox->SetPicture(ResourcePicture(row.picture));
  } else if (auto* textBox = dynamic_cast<platform::TextBox*>(control)) {
    textBox->SetAlignment(Alignment(row.align));
    textBox->SetBorder(row.border);
    textBox->SetLocked(row.readOnly);
    textBox->SetText(Text(row.caption));
  } else if (auto* scrollBar = dynamic_cast<platform::HScrollBar*>(control)) {
    scrollBar->SetRange(row.scroll.min, row.scroll.max);
    scrollBar->SetSmallChange(row.scroll.smallChange);
    scrollBar->SetLargeChange(row.scroll.largeChange);
    scrollBar->SetValue(row.scroll.value);
  } else if (auto* button = dynamic_cast<platform::CommandButton*>(control)) {
    button->Caption = Text(row.caption);
  } else if (auto* shape = dynamic_cast<platform::Shape*>(control)) {
    shape->SetRounded(row.rounded);
  } else if (auto* files = dynamic_cast<platform::FileList*>(control)) {
    files->SetPattern(Text(row.caption));
  }
  control->setVisible(row.visible);
}

template <class T>
T* Named(const std::map<std::string, platform::Control*>& controls, const std::string& name) {
  auto* control = dynamic_cast<T*>(controls.at(name));
  if (control == nullptr) {
    throw platform::PlatformError::Cannot("de trouver", "le contrôle " + platform::Quoted(name),
                                          "il n'est pas du genre attendu");
  }
  return control;
}

template <class T, std::size_t N>
void NamedArray(const std::map<std::string, platform::Control*>& controls, const std::string& name,
                std::array<T*, N>& elements, std::size_t first = 0) {
  for (std::size_t index = first; index < N; ++index) {
    elements[index] = Named<T>(controls, name + "(" + std::to_string(index) + ")");
  }
}

}  // namespace

Gif::Gif() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
  const design::Window& window = design::WindowDesign();
  setWindowTitle(Text(window.title));
  setWindowIcon(QIcon(":/pictures/" + Text(window.icon)));
  setFixedSize(window.clientWidth, window.clientHeight);
  setFont(platform::DesignFont(window.font.name, window.font.points));
  setMouseTracking(true);
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, platform::ToQColor(window.backColor));
  setPalette(colours);
  BuildControls();
  WireHandlers();
}

Gif::~Gif() = default;

void Gif::BuildControls() {
  const auto& rows = design::Controls();
  // Containers before their controls: the window's rows first.
  for (int pass = 0; pass < 2; ++pass) {
    for (const design::Control& row : rows) {
      if (row.container.empty() != (pass == 0)) continue;
      QWidget* parent = row.container.empty() ? static_cast<QWidget*>(this) : controls_.at(std::string(row.container));
      const int unitsPerPixel = row.container.empty() ? 1 : platform::kTwipsPerPixel;
      platform::Control* control = NewControl(row, parent, unitsPerPixel);
      controls_[std::string(row.name)] = control;
      ApplyDesign(row, control);
    }
  }
  // Stacking: the first row of each container ends on top.
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) controls_.at(std::string(row->name))->raise();

  Frame1 = Named<platform::Frame>(controls_, "Frame1");
  Frame2 = Named<platform::Frame>(controls_, "Frame2");
  Frame3 = Named<platform::Frame>(controls_, "Frame3");
  Frame4 = Named<platform::Frame>(controls_, "Frame4");
  FraCoul = Named<platform::Frame>(controls_, "FraCoul");
  filSource = Named<platform::FileList>(controls_, "filSource");
  dirSource = Named<platform::FolderList>(controls_, "dirSource");
  dirDest = Named<platform::FolderList>(controls_, "dirDest");
  drvSource = Named<platform::DriveList>(controls_, "drvSource");
  drvDest = Named<platform::DriveList>(controls_, "drvDest");
  btnSuiv = Named<platform::CommandButton>(controls_, "btnSuiv");
  Image1 = Named<platform::ImageBox>(controls_, "Image1");
  Image2 = Named<platform::ImageBox>(controls_, "Image2");
  Image3 = Named<platform::ImageBox>(controls_, "Image3");
  Image4 = Named<platform::ImageBox>(controls_, "Image4");
  Image5 = Named<platform::ImageBox>(controls_, "Image5");
  Image6 = Named<platform::ImageBox>(controls_, "Image6");
  Image7 = Named<platform::ImageBox>(controls_, "Image7");
  Image8 = Named<platform::ImageBox>(controls_, "Image8");
  Ferme = Named<platform::ImageBox>(controls_, "Ferme");
  imgTmp = Named<platform::ImageBox>(controls_, "imgTmp");
  picCouleur = Named<platform::Label>(controls_, "picCouleur");
  Label6 = Named<platform::Label>(controls_, "Label6");
  Label7 = Named<platform::Label>(controls_, "Label7");
  Label8 = Named<platform::Label>(controls_, "Label8");
  Label9 = Named<platform::Label>(controls_, "Label9");
  Label10 = Named<platform::Label>(controls_, "Label10");
  Label11 = Named<platform::Label>(controls_, "Label11");
  Label12 = Named<platform::Label>(controls_, "Label12");
  LabTTT = Named<platform::Label>(controls_, "LabTTT");
  Picture1 = Named<platform::PictureBox>(controls_, "Picture1");
  PicCoul = Named<platform::PictureBox>(controls_, "PicCoul");
  HScroll1 = Named<platform::HScrollBar>(controls_, "HScroll1");
  HScroll2 = Named<platform::HScrollBar>(controls_, "HScroll2");
  HScroll3 = Named<platform::HScrollBar>(controls_, "HScroll3");
  Text2 = Named<platform::TextBox>(controls_, "Text2");
  Shape2 = Named<platform::Shape>(controls_, "Shape2");
  Shape3 = Named<platform::Shape>(controls_, "Shape3");
  Shape4 = Named<platform::Shape>(controls_, "Shape4");
  Shape5 = Named<platform::Shape>(controls_, "Shape5");
  Shape6 = Named<platform::Shape>(controls_, "Shape6");
  NamedArray(controls_, "Text1", Text1);
  NamedArray(controls_, "Label1", Label1);
  NamedArray(controls_, "Label5", Label5);
  NamedArray(controls_, "Shape1", Shape1);
  NamedArray(controls_, "picTmp", picTmp);
  NamedArray(controls_, "picGif", picGif);
}

platform::Control* Gif::ControlNamed(const std::string& name) const {
  const auto found = controls_.find(name);
  return found == controls_.end() ? nullptr : found->second;
}

void Gif::SetBackgroundPicture(platform::Picture picture) {
  backgroundPicture_ = std::move(picture);
  update();
}

void Gif::CentreOnScreen() {
  const QScreen* display = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  if (display == nullptr) return;
  const QRect area = display->geometry();
  move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void Gif::paintEvent(QPaintEvent*) {
  if (backgroundPicture_.isEmpty()) return;
  QPainter painter(this);
  painter.drawImage(0, 0, backgroundPicture_.image());
}

void Gif::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (MouseDown) {
    MouseDown(platform::MouseButtonCode(event->button()), platform::ShiftCode(event->modifiers()),
              static_cast<float>(event->position().x()), static_cast<float>(event->position().y()));
  }
}

void Gif::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (MouseMove) {
    MouseMove(platform::MouseButtonCode(event->buttons()), platform::ShiftCode(event->modifiers()),
              static_cast<float>(event->position().x()), static_cast<float>(event->position().y()));
  }
}

void Gif::WireHandlers() {
  // Handlers that the toolkit raises report their own failures; those that
  // run step by step skip failing steps inside.
  auto reporting = [](void (Gif::*handler)(), Gif* self) {
    return [handler, self] { platform::ReportFailures([&] { (self->*handler)(); }); };
  };
  Image4->Click = reporting(&Gif::Image4_Click, this);
  filSource->Click = [this] { filSource_Click(); };
  dirSource->Change = [this] { dirSource_Change(); };
  Ferme->Click = [this] { Ferme_Click(); };
  MouseDown = [this](int button, int shift, float x, float y) {
    platform::ReportFailures([&] { Form_MouseDown(button, shift, x, y); });
  };
}

void Gif::Form_Load() {
  ResumeNext([&] { SetBackgroundPicture(Picture1->GetPicture()); });
  ResumeNext([&] { Image5->SetPicture(Image2->GetPicture()); });
  ResumeNext([&] { Image7->SetPicture(Image3->GetPicture()); });
  ResumeNext([&] { Image8->SetPicture(Ferme->GetPicture()); });
  ResumeNext([&] { platform::DoEvents(); });
  ResumeNext([&] { ShapeWindow(); });
  ResumeNext([&] { dirDest->SetPath(platform::ProgramFolder()); });
  ResumeNext([&] { FraCoul->SetLeft(12); });
  ResumeNext([&] { Frame4->SetLeft(18); });
}

void Gif::Form_Unload() { platform::End(); }

// Unloading the window ends the program inside its Unload handler; the
// second step is reached only if unloading ever returns.
void Gif::Ferme_Click() {
  Form_Unload();
  platform::End();
}

void Gif::closeEvent(QCloseEvent* event) {
  event->accept();
  Form_Unload();
}

void Gif::dirSource_Change() {
  ResumeNext([&] { filSource->SetPath(dirSource->Path()); });
  ResumeNext([&] { platform::ChangeCurrentFolder(filSource->Path()); });
}
