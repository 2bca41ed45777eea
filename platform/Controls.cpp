/*
 * Makes a control in two steps: NewControl picks the class from the row's kind, then CreateControl
 * applies the row to the new object.
 */
#include "Controls.h"

#include "Errors.h"

namespace platform {

namespace {

Control* NewControl(const DesignRow& row, QWidget* parent, int unitsPerPixel) {
  switch (row.kind) {
    case ControlKind::Frame: return new Frame(parent, unitsPerPixel);
    case ControlKind::Label: return new Label(parent, unitsPerPixel);
    case ControlKind::Image: return new ImageBox(parent, unitsPerPixel);
    case ControlKind::PictureBox: return new PictureBox(parent, unitsPerPixel, row.autoSize);
    case ControlKind::TextBox: return new TextBox(parent, unitsPerPixel);
    case ControlKind::HScrollBar: return new HScrollBar(parent, unitsPerPixel);
    case ControlKind::CommandButton: return new CommandButton(parent, unitsPerPixel);
    case ControlKind::Shape: return new Shape(parent, unitsPerPixel);
    case ControlKind::DriveList: return new DriveList(parent, unitsPerPixel);
    case ControlKind::FolderList: return new FolderList(parent, unitsPerPixel);
    case ControlKind::FileList: return new FileList(parent, unitsPerPixel);
  }
  // Every enumerator returns above, so only a value outside them gets here; a kind added to the
  // enumeration needs its own case.
  throw PlatformError::Cannot("de créer", "le contrôle " + Quoted(std::string(row.name)), "son genre est inconnu");
}

}  // namespace

Control* CreateControl(const DesignRow& row, QWidget* parent, int unitsPerPixel) {
  Control* control = NewControl(row, parent, unitsPerPixel);
  // Called on the finished object: from Control's constructor, the virtual ApplyOwnDesign would
  // not reach the derived class.
  control->ApplyDesign(row);
  return control;
}

}  // namespace platform
