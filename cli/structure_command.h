// velmora-calc weir | gate | orifice: the discharge at a head or the head
// for a discharge of one structure, as text, JSON or (over a range) a CSV
// table, with every coefficient the law took.
#pragma once

#include <ostream>
#include <string>

#include <CLI/CLI.hpp>

#include "cli/command.h"
#include "engine/errors.h"

namespace velmora::cli {

class StructureCommand : public Command {
public:
    // Adds the three subcommands and their options to app.
    explicit StructureCommand(CLI::App& app);
    bool parsed() const override;
    std::string excludedBy() const override { return "the structure's subcommand"; }
    // What CLI11 cannot check itself. Throws CLI::ParseError.
    void check() const override;
    // Throws Failure for values that cannot be read and outputs that cannot be written.
    int run(std::istream&, std::ostream& out, std::ostream& err, Language lang) const override
    {
        return run(out, err, lang);
    }
    int run(std::ostream& out, std::ostream& err, Language lang) const;

private:
    struct Options {
        std::string crest, entrance, gate, pier, abutment, solveFor;
        std::string width, bays, height, downstreamHeight, approachWidth, head, Q, tailwater, opening;
        std::string m, mu, epsilon, sigma, cc, designHead, notchAngle, lipAngle, radius, pivotHeight, area, diameter;
        std::string g, alpha, units = "si";
        std::string headFrom, headTo, qFrom, qTo, output;
        int steps = 10;
        bool json = false, table = false, allowExtrapolation = false;
    };
    CLI::App* weir_ = nullptr;
    CLI::App* gate_ = nullptr;
    CLI::App* orifice_ = nullptr;
    Options o_;
};

}  // namespace velmora::cli
