// The batch run: a CSV table of cases in, the same table with the results
// appended out, in the input's order.
#pragma once

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>

#include "cli/io_names.h"
#include "io/csv.h"
#include "engine/errors.h"
#include "io/model.h"

namespace velmora::cli {

struct BatchSummary {
    std::size_t rows = 0;    // rows computed
    std::size_t failed = 0;  // of which ended in an error
};

// Reads the header row, then each row, and writes the header and each row
// with hk, ik, h0, the flow columns (FLOW_COLUMNS: V0, Fr0, E0, Vk, Ek,
// slope_regime, flow_regime), status and message appended, in the input's
// order.
//
// The header names any of the columns section, alpha, Q, n, F, i, m, theta0
// (in any order and any case, blanks around a name ignored); a column that is
// missing reads as the empty text. Columns with other names are not read and
// are copied to the output like the rest. A row whose case cannot be computed
// gets status "error", empty result fields and the catalogue's message in
// lang; it does not stop the run. Each row is computed on a fresh record.
//
// The model (geometry, units, g) applies to every row; a column named
// geometry (classic or exact) sets a row's own, and a value it does not know
// is an UnknownGeometry error row. In US units the result columns carry their
// unit in the header (hk_ft, V0_ft/s, ...).
//
// Throws Failure(CsvNoHeader) for input without a header row,
// Failure(CsvNoKnownColumn) with its line for a header that names none of
// the columns read (a table without its header), Failure(CsvDuplicateColumn)
// naming any column named twice (columns without a name excepted),
// Failure(CsvFieldCount) naming the line of a row whose field count differs
// from the header's, the reader's failures for a broken quoted field, and
// Failure(InputUnreadable) or Failure(OutputUnwritable) when a stream fails.
//
// The rows are solved in chunks on jobs threads (the calling one among them);
// the output is the same whatever their number.
BatchSummary runBatch(CsvReader& in, CsvWriter& out, Language lang, const Model& model = {}, unsigned jobs = 1);

// The same over streams; the names are how messages refer to them.
BatchSummary runBatch(std::istream& in, const std::string& inName, std::ostream& out, const std::string& outName,
                      Language lang, const Model& model = {}, unsigned jobs = 1);

// The number of threads a batch is solved on unless told otherwise: one per
// core.
unsigned defaultJobs();

// The most threads --jobs takes.
inline constexpr unsigned MAX_BATCH_JOBS = 64;

// For tests only: when set, called with each row's number (from 0) on the
// thread that solves the row, just before it is solved; what it throws
// stands for a fault in the solving.
extern void (*batchRowProbe)(std::size_t row);

}  // namespace velmora::cli
