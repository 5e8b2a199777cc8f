// The command line of velmora-calc: one case from options (or the input that
// gives a normal depth, with --solve-for), a batch table, or a rating table.
#pragma once

#include "cli/exit_status.h"
#include "cli/io_names.h"

#include <istream>
#include <ostream>

namespace velmora::cli {

// Runs the program with the given arguments and streams ("-" as the batch
// file reads in) and returns the exit status. Messages go to err in the
// language of the environment's locale. Nothing is thrown: an exception the
// run does not expect is reported as ErrorKind::InternalFault, status
// EXIT_NOT_COMPUTED.
int runApp(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace velmora::cli
