// The pages the window shows, in the order of its side list.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "workbench/page.h"

namespace velmora::workbench {

using PageFactory = std::function<std::unique_ptr<WorkbenchPage>()>;

std::vector<PageFactory> pageFactories();

}  // namespace velmora::workbench
