// velmora-calc table: normal and critical depth, velocity and Froude number
// over a range of discharges or normal depths, as CSV, and optionally the
// rating curves drawn.
#pragma once

#include <string>

#include "cli/case_options.h"
#include "cli/command.h"

namespace velmora::cli {

class TableCommand : public Command {
public:
    // Adds the subcommand and its options to app.
    explicit TableCommand(CLI::App& app);
    bool parsed() const override { return sub_->parsed(); }
    std::string excludedBy() const override { return "table"; }
    // One range, of discharges or of depths. Throws CLI::ParseError.
    void check() const override;
    // Throws Failure for outputs that cannot be written.
    int run(std::istream& in, std::ostream& out, std::ostream& err, Language lang) const override;

private:
    struct Options : CaseOptions {
        std::string qFrom, qTo, depthFrom, depthTo;
        int steps = 10;
        std::string output;
        std::string svg;
    };
    int runTable(const Model& model, std::ostream& out, std::ostream& err, Language lang) const;

    CLI::App* sub_ = nullptr;
    CLI::Option* qFrom_ = nullptr;
    CLI::Option* depthFrom_ = nullptr;
    CLI::Option* output_ = nullptr;
    CLI::Option* svg_ = nullptr;
    Options t_;
};

}  // namespace velmora::cli
