// velmora-calc reach FILE: the water level at every section of a river
// reach for each of its profiles, as CSV or JSON on standard output (or
// --output), a summary on standard error, and optionally the drawings of
// the longitudinal profile (--svg) and of every section (--sections-svg).
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include <CLI/CLI.hpp>

#include "cli/command.h"
#include "engine/errors.h"

namespace velmora::cli {

class ReachCommand : public Command {
public:
    // Adds the subcommand and its options to app.
    explicit ReachCommand(CLI::App& app);
    bool parsed() const override { return sub_->parsed(); }
    std::string excludedBy() const override { return "reach"; }
    // Reads the file ("-": standard input), solves every profile and writes
    // the outputs. Throws Failure for a file that cannot be read and for
    // outputs that cannot be written.
    int run(std::istream& in, std::ostream& out, std::ostream& err, Language lang) const override;

private:
    CLI::App* sub_ = nullptr;
    CLI::Option* outputOption_ = nullptr;
    CLI::Option* svgOption_ = nullptr;
    CLI::Option* sectionsSvgOption_ = nullptr;
    std::string file_, output_, svg_, sectionsSvg_, units_ = "si";
    bool json_ = false;
};

}  // namespace velmora::cli
