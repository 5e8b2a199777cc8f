// Starting the workbench: the language, fonts and settings, the command
// line (a study to open, --lang, --report OUT.pdf STUDY for a report
// written without a window), and the window.
#pragma once

#include <QString>

class QApplication;

namespace velmora::workbench {

// Fonts, the organisation and application names QSettings files under, and
// the translation for `lang`.
void prepareApplication(QApplication& app);

// Writes the report of the study to `out` without a window: 0 when done;
// 2 with the catalogue's message on standard error, before anything is read
// or written, when `out` is the study itself however spelled; otherwise the
// catalogue's message, 1, and the old file (or none) left as it was. A
// device, FIFO or socket is written as a stream, never replaced.
int writeReportFile(const QString& studyPath, const QString& out);

// The whole program.
int runWorkbench(int argc, char* argv[]);

}  // namespace velmora::workbench
