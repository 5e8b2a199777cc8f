// velmora-calc unsteady FILE: a flood routed or a dam broken along a channel
// or river, with a summary on standard output (or the results as JSON), a
// progress bar on standard error for runs that take a while, and Ritter's
// dam-break discharge beside a computed dam break.
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include <CLI/CLI.hpp>

#include "cli/command.h"
#include "engine/errors.h"

namespace velmora::cli {

class UnsteadyCommand : public Command {
public:
    explicit UnsteadyCommand(CLI::App& app);
    bool parsed() const override { return sub_->parsed(); }
    std::string excludedBy() const override { return "unsteady"; }
    // Throws Failure for a file that cannot be read and outputs that cannot be written.
    int run(std::istream& in, std::ostream& out, std::ostream& err, Language lang) const override;

private:
    CLI::App* sub_ = nullptr;
    CLI::Option* outputOption_ = nullptr;
    CLI::Option* svgOption_ = nullptr;
    std::string file_, output_, svg_, units_ = "si";
    bool json_ = false;
};

}  // namespace velmora::cli
