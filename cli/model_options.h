// The model's options on the command line: --geometry, --units, --g and --method.
#pragma once

#include <vector>

#include <CLI/CLI.hpp>

#include "cli/io_names.h"
#include "io/model.h"

namespace velmora::cli {

// Adds --geometry, --units, --g and --method to app; returns the four options.
std::vector<CLI::Option*> addModelOptions(CLI::App& app, ModelOptions& o);

}  // namespace velmora::cli
