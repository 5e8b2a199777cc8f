// velmora-calc profile: the water surface of a reach between its controls,
// as CSV or JSON on standard output (or --output), a summary on standard
// error, and optionally a drawing.
#pragma once

#include <ostream>
#include <string>

#include <CLI/CLI.hpp>

#include "cli/io_names.h"
#include "cli/case_options.h"
#include "cli/command.h"
#include "engine/errors.h"
#include "io/model.h"

namespace velmora::cli {

class ProfileCommand : public Command {
public:
    // Adds the subcommand and its options to app.
    explicit ProfileCommand(CLI::App& app);
    bool parsed() const override { return sub_->parsed(); }
    std::string excludedBy() const override { return "profile"; }
    // What CLI11 cannot check itself: at least one control. Throws CLI::ParseError.
    void check() const override;
    // Throws Failure for the limits and for outputs that cannot be written.
    int run(std::istream& in, std::ostream& out, std::ostream& err, Language lang) const override;

private:
    int run(const Model& model, std::ostream& out, std::ostream& err, Language lang) const;
    CLI::App* sub_ = nullptr;
    CLI::Option* downstream_ = nullptr;
    CLI::Option* upstream_ = nullptr;
    CLI::Option* downstreamControlOption_ = nullptr;
    CLI::Option* upstreamControlOption_ = nullptr;
    CLI::Option* outputOption_ = nullptr;
    CLI::Option* svgOption_ = nullptr;
    CaseOptions case_;
    std::string length_, step_, downstreamDepth_, upstreamDepth_, downstreamControl_, upstreamControl_, output_, svg_;
    bool json_ = false;
};

}  // namespace velmora::cli
