// velmora-calc culvert: the headwater a culvert needs for a discharge (--Q),
// the discharge it passes at a headwater (--head), or a performance table
// over a range of discharges (--table), as text, JSON or CSV.
#pragma once

#include <ostream>
#include <string>

#include <CLI/CLI.hpp>

#include "cli/command.h"
#include "engine/errors.h"

namespace velmora::cli {

class CulvertCommand : public Command {
public:
    // Adds the subcommand and its options to app.
    explicit CulvertCommand(CLI::App& app);
    bool parsed() const override { return sub_->parsed(); }
    std::string excludedBy() const override { return "culvert"; }
    // What CLI11 cannot check itself. Throws CLI::ParseError.
    void check() const override;
    int run(std::istream&, std::ostream& out, std::ostream& err, Language lang) const override
    {
        return run(out, err, lang);
    }
    int run(std::ostream& out, std::ostream& err, Language lang) const;

private:
    CLI::App* sub_ = nullptr;
    std::string barrel_ = "circular", material_ = "concrete", inlet_, units_ = "si";
    std::string diameter_, span_, rise_, barrels_ = "1", length_, slope_ = "0", n_, ke_, tailwater_, vd_, g_;
    std::string Q_, head_, qFrom_, qTo_;
    int steps_ = 10;
    bool json_ = false, table_ = false, allowExtrapolation_ = false;
};

}  // namespace velmora::cli
