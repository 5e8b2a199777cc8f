// velmora-calc culvert: the headwater a culvert needs for a discharge (--Q),
// the discharge it passes at a headwater (--head), or a performance table
// over a range of discharges (--table), as text, JSON or CSV.
#pragma once

#include <ostream>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/errors.h"

namespace velmora::cli {

class CulvertCommand {
public:
    // Adds the subcommand and its options to app.
    explicit CulvertCommand(CLI::App& app);
    bool parsed() const { return sub_->parsed(); }
    // What CLI11 cannot check itself. Throws CLI::ParseError.
    void check() const;
    // Prints the result; what standard output could not take is the failure
    // every command reports for it, whatever was computed.
    int run(std::ostream& out, std::ostream& err, Language lang) const;

private:
    int print(std::ostream& out, std::ostream& err, Language lang) const;

    CLI::App* sub_ = nullptr;
    std::string barrel_ = "circular", material_ = "concrete", inlet_, units_ = "si";
    std::string diameter_, span_, rise_, barrels_ = "1", length_, slope_ = "0", n_, ke_, tailwater_, vd_, g_;
    std::string Q_, head_, qFrom_, qTo_;
    int steps_ = 10;
    bool json_ = false, table_ = false, allowExtrapolation_ = false;
};

}  // namespace velmora::cli
