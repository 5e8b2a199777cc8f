// The study's project block (io::ProjectInfo) typed in a dialog: the
// report's cover, sign-off block, front matter and the criteria of its
// conclusions.
#pragma once

#include <optional>

#include "io/study_file.h"

class QWidget;

namespace velmora::workbench {

// The project as edited; nothing where the dialog was cancelled.
std::optional<io::ProjectInfo> editProject(QWidget* parent, const io::ProjectInfo& project);

}  // namespace velmora::workbench
