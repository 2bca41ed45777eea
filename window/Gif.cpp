#include "Gif.h"

#include <QCloseEvent>
#include <QImage>

#include "Application.h"
#include "Design.h"
#include "Errors.h"
#include "FileServices.h"
#include "ResumeNext.h"

using platform::ResumeNext;

namespace {

platform::Control* MakeControl(const design::Control& row, QWidget* parent, int unitsPerPixel) {
  using design::Kind;
  switch (row.kind) {
    case Kind::Frame: {
      auto* frame = new platform::Frame(parent, unitsPerPixel);
      frame->Caption = QString::fromUtf8(row.caption.data(), static_cast<int>(row.caption.size()));
      frame->Border = row.border;
      return frame;
    }
    case Kind::Label: {
      auto* label = new platform::Label(parent, unitsPerPixel);
      label->SetCaption(QString::fromUtf8(row.caption.data(), static_cast<int>(row.caption.size())));
      label->Transparent = row.transparent;
      label->WordWrap = row.wordWrap;
      label->AutoSize = row.autoSize;
      label->Alignment = row.align == design::Align::Centre  ? Qt::AlignHCenter
                         : row.align == design::Align::Right ? Qt::AlignRight
                                                             : Qt::AlignLeft;
      return label;
    }
    case Kind::Image: return new platform::ImageBox(parent, unitsPerPixel);
    case Kind::PictureBox: return new platform::PictureBox(parent, unitsPerPixel, row.autoSize);
    case Kind::CommandButton: {
      auto* button = new platform::CommandButton(parent, unitsPerPixel);
      button->Caption = QString::fromUtf8(row.caption.data(), static_cast<int>(row.caption.size()));
      return button;
    }
    case Kind::FolderList: return new platform::FolderList(parent, unitsPerPixel);
    case Kind::FileList: {
      auto* list = new platform::FileList(parent, unitsPerPixel);
      list->SetPattern(QString::fromUtf8(row.caption.data(), static_cast<int>(row.caption.size())));
      return list;
    }
    default: return new platform::Control(parent, unitsPerPixel);
  }
}

platform::Picture ResourcePicture(std::string_view name) {
  if (name.empty()) return {};
  return platform::Picture(QImage(QString(":/pictures/") + QString::fromUtf8(name.data(), static_cast<int>(name.size()))));
}

template <class T>
T* Named(const std::map<std::string, platform::Control*>& controls, const std::string& name) {
  auto* control = dynamic_cast<T*>(controls.at(name));
  if (control == nullptr) throw std::logic_error("control " + name + " is not of the expected kind");
  return control;
}

}  // namespace

Gif::Gif() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
  const design::Window& window = design::WindowDesign();
  setWindowTitle(QString::fromUtf8(window.title.data(), static_cast<int>(window.title.size())));
  setFixedSize(window.clientWidth, window.clientHeight);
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
      platform::Control* control = MakeControl(row, parent, unitsPerPixel);
      control->SetBackColor(row.backColor);
      control->SetForeColor(row.foreColor);
      control->Move(row.left, row.top, row.width, row.height);
      if (!row.toolTip.empty()) control->setToolTip(QString::fromUtf8(row.toolTip.data(), static_cast<int>(row.toolTip.size())));
      if (auto* image = dynamic_cast<platform::ImageBox*>(control)) image->SetPicture(ResourcePicture(row.picture));
      control->setVisible(row.visible);
      controls_[std::string(row.name)] = control;
    }
  }
  // Stacking: the first row of each container ends on top.
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) controls_.at(std::string(row->name))->raise();

  Frame1 = Named<platform::Frame>(controls_, "Frame1");
  Frame2 = Named<platform::Frame>(controls_, "Frame2");
  Frame3 = Named<platform::Frame>(controls_, "Frame3");
  filSource = Named<platform::FileList>(controls_, "filSource");
  dirSource = Named<platform::FolderList>(controls_, "dirSource");
  dirDest = Named<platform::FolderList>(controls_, "dirDest");
  btnSuiv = Named<platform::CommandButton>(controls_, "btnSuiv");
  Image4 = Named<platform::ImageBox>(controls_, "Image4");
  imgTmp = Named<platform::ImageBox>(controls_, "imgTmp");
  Image1 = Named<platform::ImageBox>(controls_, "Image1");
  picCouleur = Named<platform::Label>(controls_, "picCouleur");
  Label6 = Named<platform::Label>(controls_, "Label6");
  LabTTT = Named<platform::Label>(controls_, "LabTTT");
  picTmp[0] = Named<platform::PictureBox>(controls_, "picTmp(0)");
  picGif[0] = Named<platform::PictureBox>(controls_, "picGif(0)");
}

platform::Control* Gif::ControlNamed(const std::string& name) const {
  const auto found = controls_.find(name);
  return found == controls_.end() ? nullptr : found->second;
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
}

void Gif::Form_Load() {
  ResumeNext([&] { dirDest->SetPath(platform::ProgramFolder()); });
}

void Gif::Form_Unload() { platform::End(); }

void Gif::closeEvent(QCloseEvent* event) {
  event->accept();
  Form_Unload();
}

void Gif::dirSource_Change() {
  ResumeNext([&] { filSource->SetPath(dirSource->Path()); });
  ResumeNext([&] { platform::ChangeCurrentFolder(filSource->Path()); });
}
