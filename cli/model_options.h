// The model's options on the command line: --geometry, --units and --g.
#pragma once

#include <vector>

#include <CLI/CLI.hpp>

#include "io_names.h"
#include "model.h"

namespace velmora::cli {

// Adds --geometry, --units and --g to app; returns the three options.
std::vector<CLI::Option*> addModelOptions(CLI::App& app, ModelOptions& o);

}  // namespace velmora::cli
