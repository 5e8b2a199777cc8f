// velmora-calc weir | gate | orifice: the discharge at a head or the head
// for a discharge of one structure, as text, JSON or (over a range) a CSV
// table, with every coefficient the law took.
#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/command.h"
#include "engine/errors.h"
#include "analysis/core/units.h"
#include "analysis/structures/structure_values.h"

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
    static const std::vector<std::pair<const char*, std::string Options::*>>& structureOptions();
    const CLI::App& subcommand() const;
    const Units& units() const;
    analysis::StructureContext context() const;
    // The structure the options describe, by the library's one builder.
    analysis::BuiltStructure build() const;
    // A number of the question (--head, --Q, a table's ends).
    double question(const char* name, const std::string& text) const;
    int refuse(const analysis::StructureFlow& problem, std::ostream& err, Language lang) const;
    int writeTable(const analysis::BuiltStructure& built, std::ostream& out, Language lang) const;
    // The flow asked for; the gate's opening (given or solved for) in opening.
    analysis::StructureFlow solve(const analysis::BuiltStructure& built, double& opening) const;
    void writeJson(const analysis::BuiltStructure& built, const analysis::StructureFlow& f, double opening,
                   std::ostream& out, Language lang) const;
    void writeText(const analysis::BuiltStructure& built, const analysis::StructureFlow& f, double opening,
                   std::ostream& out, Language lang) const;

    CLI::App* weir_ = nullptr;
    CLI::App* gate_ = nullptr;
    CLI::App* orifice_ = nullptr;
    Options o_;
};

}  // namespace velmora::cli
