// A subcommand of velmora-calc. The program parses its line, finds the one
// command named there, refuses the top-level options given with it, lets the
// command check what CLI11 cannot, and runs it. A new subcommand is a class
// of this interface and one line in addCommands (cli/commands.cpp).
#pragma once

#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "engine/errors.h"

namespace velmora::cli {

class Command {
public:
    virtual ~Command() = default;
    // Whether the command line named this command.
    virtual bool parsed() const = 0;
    // How a top-level option given with the command is refused:
    // "--json excludes <this>".
    virtual std::string excludedBy() const = 0;
    // What CLI11 cannot check itself. Throws CLI::ParseError.
    virtual void check() const {}
    // The run, with in the standard input a "-" file reads. A Failure thrown
    // is reported as a bad input or output (EXIT_BAD_INPUT); any other
    // status is returned.
    virtual int run(std::istream& in, std::ostream& out, std::ostream& err, Language lang) const = 0;
};

// Adds every subcommand to app, in the order the help lists them.
std::vector<std::unique_ptr<Command>> addCommands(CLI::App& app);

}  // namespace velmora::cli
