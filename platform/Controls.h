// The window toolkit's controls, and a control made from a design row.
#pragma once

#include <QWidget>

#include "Control.h"
#include "DesignRow.h"
#include "Lists.h"
#include "SimpleControls.h"

namespace platform {

// A new control of the row's kind in `parent`, with the row applied.
Control* CreateControl(const DesignRow& row, QWidget* parent, int unitsPerPixel);

}  // namespace platform
