// The command line of velmora-calc: one case from options (or the input that
// gives a normal depth, with --solve-for), a batch table, or a rating table.
#pragma once

#include "cli/io_names.h"

#include <istream>
#include <ostream>

namespace velmora::cli {

// Exit statuses.
inline constexpr int EXIT_DONE = 0;         // done; a batch may hold error rows
inline constexpr int EXIT_NOT_COMPUTED = 1; // the single case could not be computed or solved for, or an
                                            // internal fault stopped the run
inline constexpr int EXIT_BAD_INPUT = 2;    // usage error, unreadable or malformed input, unwritable output

// Runs the program with the given arguments and streams ("-" as the batch
// file reads in) and returns the exit status. Messages go to err in the
// language of the environment's locale. Nothing is thrown: an exception the
// run does not expect is reported as ErrorKind::InternalFault, status
// EXIT_NOT_COMPUTED.
int runApp(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace velmora::cli
