// How every result number is written: one rule per kind of number, so that a
// depth reads alike on the command line, in the workbench, in a report and
// in a drawing.
#pragma once

#include <string>

namespace velmora {

// The shortest text that reads back as the value: "0.1", "1e+300", "nan".
std::string shortestText(double value);

// The engine's four decimals ("0.6209"); beyond 1e15, where four decimals
// would spell out digits no computation carries, the shortest text.
std::string fourDecimals(double value);

// Four decimals, or empty for NaN or an infinity: a blank field of a table.
std::string fourDecimalsOrBlank(double value);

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
