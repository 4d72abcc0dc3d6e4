#pragma once

#include <QAction>
#include <QMenuBar>
#include <QWidget>
#include <span>
#include <vector>

#include "ui/toolkit/control_placer.h"
#include "ui/toolkit/design.h"

namespace skelmora {

// Builds the controls of a design table, listed front to back, into `surface`: each widget is
// named after its design name and stacked in front of everything built before it. The result
// holds the widgets in table order.
std::vector<QWidget*> buildControls(QWidget* surface, std::span<const ControlDesign> designs,
                                    ControlPlacer& placer);

// Builds a menu table into `bar`; the result holds one action per entry in table order (a
// menu's own action for Menu entries).
std::vector<QAction*> buildMenus(QMenuBar* bar, std::span<const MenuDesign> designs);

}  // namespace skelmora
