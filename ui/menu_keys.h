// Keyboard access to the menu bar, as desktop users expect it: Alt pressed
// and released alone, or F10, puts the menu bar into keyboard navigation with
// its first item highlighted; Left and Right move along it, Return or Space
// runs a command item, Down opens the submenu, Escape (or Alt or F10 again)
// leaves and gives the focus back. The captions themselves are untouched.
#pragma once

class QMainWindow;

namespace velmora::ui {

void enableMenuBarKeys(QMainWindow& window);

}  // namespace velmora::ui
