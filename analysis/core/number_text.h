// How every result number is written: one rule per kind of number, so that a
// depth reads alike on the command line, in the workbench, in a report and
// in a drawing.
#pragma once

#include <string>

#include "engine/errors.h"

namespace velmora {

// The shortest text that reads back as the value: "0.1", "1e+300", "nan".
std::string shortestText(double value);

// The engine's four decimals ("0.6209"); beyond 1e15, where four decimals
// would spell out digits no computation carries, the shortest text.
std::string fourDecimals(double value);

// Four decimals, or empty for NaN or an infinity: a blank field of a table.
std::string fourDecimalsOrBlank(double value);

// Four decimals, or the words for a value out of range where a blank would
// read as a value left out: a result shown in a sentence or a grid.
std::string fourDecimalsOrOutOfRange(double value, Language lang);

// Up to six significant digits, as an input would be typed ("0.014",
// "10.0003", "1e-05"); read back by the leading-number rule. "nan", "inf"
// as they are.
std::string sixDigits(double value);

// The same, empty for NaN or an infinity.
std::string sixDigitsOrBlank(double value);

// Five significant digits without trailing zeros ("763.32", "0.017893"):
// the structure laws' coefficients and heads.
std::string fiveDigits(double value);

}  // namespace velmora
