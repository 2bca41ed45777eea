/*
 * Builds the main window from the design table and connects its controls to the handlers of the
 * Gif class. The constructor applies the window's own design, then creates the controls into a map
 * by name, points the typed fields at them and attaches the handlers. That order matters: the
 * handlers are attached through the fields, and the fields are filled from the finished map.
 * Afterwards Qt's mouse events on the bare window pass through the same kind of callbacks as the
 * controls' events, and closing the window ends the program.
 */
#include "Gif.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "Application.h"
#include "Design.h"
#include "Errors.h"
#include "Fonts.h"
#include "Help.h"
#include "ResumeNext.h"

namespace {

using ControlsByName = std::map<std::string, platform::Control*>;

// Looks a control up by its full name and checks its real class with dynamic_cast, as the map
// knows it only as a base Control. A missing name and a control of another class both throw, each
// with its own message, so a caller never receives null.
template <class T>
T* Named(const ControlsByName& controls, const std::string& name) {
  const auto found = controls.find(name);
  if (found == controls.end()) {
    throw platform::PlatformError::Cannot("de trouver", "le contrôle " + platform::Quoted(name),
                                          "il n'est pas dans le dessin de la fenêtre");
  }
  auto* control = dynamic_cast<T*>(found->second);
  if (control == nullptr) {
    throw platform::PlatformError::Cannot("de trouver", "le contrôle " + platform::Quoted(name),
                                          "il n'est pas du genre attendu");
  }
  return control;
}

// Lets Bind tell at compile time a field that is a std::array of control pointers from one that is
// a single pointer.
template <class T>
struct IsControlArray : std::false_type {};
template <class T, std::size_t N>
struct IsControlArray<std::array<T*, N>> : std::true_type {};

// Points a field of the window at the control of that name, or each element
// of a control array at the control "name(index)".
template <auto field>
void Bind(Gif& window, std::string_view name, const ControlsByName& controls) {
  // The field is a template argument, so each instantiation of Bind is a separate function with
  // the same signature. That is what lets one table hold binders for fields of different types.
  auto& member = window.*field;
  using Member = std::remove_reference_t<decltype(member)>;
  // The test must be constexpr: the branch not taken is discarded, and a plain pointer has no
  // size() or value_type to compile against.
  if constexpr (IsControlArray<Member>::value) {
    using Element = std::remove_pointer_t<typename Member::value_type>;
    // The array's length in the class decides how many controls must exist. For picTmp, index 0
    // looks up "picTmp(0)"; an element without a row in the design makes Named throw.
    for (std::size_t index = 0; index < member.size(); ++index) {
      member[index] = Named<Element>(controls, std::string(name) + "(" + std::to_string(index) + ")");
    }
  } else {
    member = Named<std::remove_pointer_t<Member>>(controls, std::string(name));
  }
}

struct Field {
  std::string_view name;
  void (*bind)(Gif&, std::string_view, const ControlsByName&);
};

// Every field of the window that holds controls, by the controls' name.
constexpr Field kFields[] = {
    {"Frame1", Bind<&Gif::Frame1>},         {"Frame2", Bind<&Gif::Frame2>},     {"Frame3", Bind<&Gif::Frame3>},
    {"Frame4", Bind<&Gif::Frame4>},         {"FraCoul", Bind<&Gif::FraCoul>},   {"filSource", Bind<&Gif::filSource>},
    {"dirSource", Bind<&Gif::dirSource>},   {"dirDest", Bind<&Gif::dirDest>},   {"drvSource", Bind<&Gif::drvSource>},
    {"drvDest", Bind<&Gif::drvDest>},       {"btnSuiv", Bind<&Gif::btnSuiv>},   {"Image1", Bind<&Gif::Image1>},
    {"Image2", Bind<&Gif::Image2>},         {"Image3", Bind<&Gif::Image3>},     {"Image4", Bind<&Gif::Image4>},
    {"Image5", Bind<&Gif::Image5>},         {"Image6", Bind<&Gif::Image6>},     {"Image7", Bind<&Gif::Image7>},
    {"Image8", Bind<&Gif::Image8>},         {"Ferme", Bind<&Gif::Ferme>},       {"imgTmp", Bind<&Gif::imgTmp>},
    {"picCouleur", Bind<&Gif::picCouleur>}, {"Label6", Bind<&Gif::Label6>},     {"Label7", Bind<&Gif::Label7>},
    {"Label8", Bind<&Gif::Label8>},         {"Label9", Bind<&Gif::Label9>},     {"Label10", Bind<&Gif::Label10>},
    {"Label11", Bind<&Gif::Label11>},       {"Label12", Bind<&Gif::Label12>},   {"LabTTT", Bind<&Gif::LabTTT>},
    {"Picture1", Bind<&Gif::Picture1>},     {"PicCoul", Bind<&Gif::PicCoul>},   {"HScroll1", Bind<&Gif::HScroll1>},
    {"HScroll2", Bind<&Gif::HScroll2>},     {"HScroll3", Bind<&Gif::HScroll3>}, {"Text2", Bind<&Gif::Text2>},
    {"Shape2", Bind<&Gif::Shape2>},         {"Shape3", Bind<&Gif::Shape3>},     {"Shape4", Bind<&Gif::Shape4>},
    {"Shape5", Bind<&Gif::Shape5>},         {"Shape6", Bind<&Gif::Shape6>},     {"Text1", Bind<&Gif::Text1>},
    {"Label1", Bind<&Gif::Label1>},         {"Label5", Bind<&Gif::Label5>},     {"Shape1", Bind<&Gif::Shape1>},
    {"picTmp", Bind<&Gif::picTmp>},         {"picGif", Bind<&Gif::picGif>},
};

}  // namespace

// The window has no system frame, so moving and closing it are left to the program's own handlers
// and controls.
Gif::Gif() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
  const design::Window& window = design::WindowDesign();
  setWindowTitle(platform::DesignText(window.title));
  setWindowIcon(QIcon(":/pictures/" + platform::DesignText(window.icon)));
  setFixedSize(window.clientWidth, window.clientHeight);
  setFont(platform::DesignFont(window.font.name, window.font.points));
  // Without tracking, Qt sends move events only while a button is held, and the window's hover
  // handler would miss plain movement.
  setMouseTracking(true);
  // Qt fills the window with the palette's Window colour before paintEvent runs, so the design's
  // back colour shows wherever no picture is drawn.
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
      // Pass 0 takes the rows without a container, pass 1 the others. A container that itself lies
      // in a container must therefore stand before its contents in the table, or Named fails to
      // find it.
      if (row.container.empty() != (pass == 0)) continue;
      QWidget* parent = row.container.empty() ? static_cast<QWidget*>(this)
                                              : Named<platform::Control>(controls_, std::string(row.container));
      // Rows placed directly on the window are measured in pixels, rows inside a container in
      // twips.
      const int unitsPerPixel = row.container.empty() ? 1 : platform::kTwipsPerPixel;
      controls_[std::string(row.name)] = platform::CreateControl(row, parent, unitsPerPixel);
    }
  }
  // Stacking: the first row of each container ends on top.
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) controls_.at(std::string(row->name))->raise();
  // Binding waits for the full map. A field whose control is missing or of the wrong class fails
  // here, during construction, and not at its first use.
  for (const Field& field : kFields) field.bind(*this, field.name, controls_);
}

// Unlike Named, answers null for an unknown name, so callers must check the result.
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
  // The display's own origin is added so that the window lands on the right screen. On a display
  // starting at x = 1920 and 1920 wide, a window 800 wide goes to 1920 + 1120 / 2 = 2480.
  move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

// The picture is drawn unscaled from the top left corner; an empty one leaves just the background
// colour.
void Gif::paintEvent(QPaintEvent*) {
  if (backgroundPicture_.IsEmpty()) return;
  QPainter painter(this);
  painter.drawImage(0, 0, backgroundPicture_.Image());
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
    // A move event has no single button of its own, so the set of buttons held is passed, where a
    // press passes the one that went down.
    MouseMove(platform::MouseButtonCode(event->buttons()), platform::ShiftCode(event->modifiers()),
              static_cast<float>(event->position().x()), static_cast<float>(event->position().y()));
  }
}

void Gif::WireHandlers() {
  // Handlers that the toolkit raises report their own failures; those that
  // run step by step skip failing steps inside.
  auto reporting = [](void (Gif::*handler)(), Gif* self) {
    // The member pointer and the window are captured by value, because the returned callback
    // outlives this call and its parameters.
    return [handler, self] { platform::ReportFailures([&] { (self->*handler)(); }); };
  };
  // Image4_Click reports the export's failures itself; this wrapper covers its remaining steps.
  Image4->Click = reporting(&Gif::Image4_Click, this);
  filSource->Click = [this] { filSource_Click(); };
  dirSource->Change = [this] { dirSource_Change(); };
  drvSource->Change = [this] { drvSource_Change(); };
  drvDest->Change = [this] { drvDest_Change(); };
  Ferme->Click = [this] { Ferme_Click(); };
  auto reportingMouse = [](void (Gif::*handler)(int, int, float, float), Gif* self) {
    return [handler, self](int button, int shift, float x, float y) {
      platform::ReportFailures([&] { (self->*handler)(button, shift, x, y); });
    };
  };
  // Assigned to the window's own callback, which mousePressEvent calls, not to a control.
  MouseDown = reportingMouse(&Gif::Form_MouseDown, this);

  // The colour panel.
  Image2->Click = reporting(&Gif::Image2_Click, this);
  Image5->Click = reporting(&Gif::Image5_Click, this);
  HScroll1->Change = reporting(&Gif::HScroll1_Change, this);
  HScroll2->Change = reporting(&Gif::HScroll2_Change, this);
  HScroll3->Change = reporting(&Gif::HScroll3_Change, this);

  // The hover highlights and the tip line.
  Ferme->MouseMove = reportingMouse(&Gif::Ferme_MouseMove, this);
  Image2->MouseMove = reportingMouse(&Gif::Image2_MouseMove, this);
  Image4->MouseMove = reportingMouse(&Gif::Image4_MouseMove, this);
  Image3->MouseMove = reportingMouse(&Gif::Image3_MouseMove, this);
  Image5->MouseMove = reportingMouse(&Gif::Image5_MouseMove, this);
  Frame1->MouseMove = reportingMouse(&Gif::Frame1_MouseMove, this);
  dirSource->MouseMove = reportingMouse(&Gif::dirSource_MouseMove, this);
  filSource->MouseMove = reportingMouse(&Gif::filSource_MouseMove, this);
  FraCoul->MouseMove = reportingMouse(&Gif::FraCoul_MouseMove, this);
  MouseMove = reportingMouse(&Gif::Form_MouseMove, this);

  // The about panel.
  Image3->Click = reporting(&Gif::Image3_Click, this);
  Frame4->DblClick = reporting(&Gif::Frame4_DblClick, this);
  Image8->Click = reporting(&Gif::Image8_Click, this);
  Label10->Click = reporting(&Gif::Label10_Click, this);
  Image7->Click = reporting(&Gif::Image7_Click, this);
  Label11->Click = reporting(&Gif::Label11_Click, this);
  Image6->Click = reporting(&Gif::Image6_Click, this);
  Label9->Click = reporting(&Gif::Label9_Click, this);
  Label8->Click = reporting(&Gif::Label8_Click, this);
  Label7->Click = reporting(&Gif::Label7_Click, this);
}

void Gif::Form_Unload() { platform::End(); }

// Unloading the window ends the program inside its Unload handler; the
// second step is reached only if unloading ever returns.
void Gif::Ferme_Click() {
  close();
  platform::End();
}

// Reached from Ferme_Click through close() and also when the window system asks the window to
// close, so both ways end the program through Form_Unload.
void Gif::closeEvent(QCloseEvent* event) {
  event->accept();
  Form_Unload();
}
