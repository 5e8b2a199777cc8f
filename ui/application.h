// What the program sets up once before it shows its window: the font
// substitutions, and Qt's own texts in Chinese.
#pragma once

class QApplication;

namespace velmora::ui {

void prepareApplication(QApplication& app);

// Loads Qt's simplified-Chinese texts (dialog buttons and the like) where the
// translation is installed; returns whether it was.
bool installQtTranslation(QApplication& app);

}  // namespace velmora::ui
