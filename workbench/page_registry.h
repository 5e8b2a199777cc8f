// The pages the window shows, in the order of its side list.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "workbench/page.h"

namespace velmora::workbench {

using PageFactory = std::function<std::unique_ptr<WorkbenchPage>()>;

// What the window knows of a page before building it: it lists and checks
// every page at once, but builds one only when it is first shown or needed.
struct PageKind {
    std::string key;
    QString (*title)();
    StudyProblem (*check)(const nlohmann::json& inputs);
    // Pages whose inputs this one reads: built before it, so that it finds them.
    std::vector<std::string> reads;
    PageFactory make;
};

std::vector<PageKind> pageKinds();

std::vector<PageFactory> pageFactories();

}  // namespace velmora::workbench
