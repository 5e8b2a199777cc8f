#include "workbench/page.h"

namespace velmora::workbench {

WorkbenchPage::WorkbenchPage(QWidget* parent) : QWidget(parent), binder_(this) {}

}  // namespace velmora::workbench
