// Output and input paths given as options, checked before anything is
// computed.
#pragma once

#include <initializer_list>
#include <string>

#include <CLI/CLI.hpp>

namespace velmora::cli {

// A file option given on the command line ("-" for a standard stream).
struct PathOption {
    const CLI::Option* option;
    const std::string& path;
    bool given() const { return option->count() != 0; }
    bool standard() const { return given() && path == "-"; }
};

// None may be empty, and standard output carries one output only: throws
// Failure(EmptyFileName) or Failure(StandardOutputShared).
void checkPaths(std::initializer_list<PathOption> paths, bool otherOnStandardOutput, const PathOption* toStandard);

// No file named twice, whether by two outputs or by an output and an input:
// the run's outputs given, standard output where the run prints there
// unasked, and the inputs given. Throws Failure.
void checkDistinct(std::initializer_list<PathOption> outputs, bool printsOnStandardOutput,
                   std::initializer_list<PathOption> inputs);

}  // namespace velmora::cli
