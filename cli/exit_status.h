// The exit statuses of velmora-calc, apart from the program that runs the
// commands (app.h), so that the pieces it is built of can return them.
#pragma once

namespace velmora::cli {

// Exit statuses.
inline constexpr int EXIT_DONE = 0;         // done; a batch may hold error rows
inline constexpr int EXIT_NOT_COMPUTED = 1; // the single case could not be computed or solved for, or an
                                            // internal fault stopped the run
inline constexpr int EXIT_BAD_INPUT = 2;    // usage error, unreadable or malformed input, unwritable output

}  // namespace velmora::cli
