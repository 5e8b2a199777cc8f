// The two conversions at the edge of the engine: the text a user types into a
// number, and a result into the text the window shows.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// Reads the number at the start of a text, the way engineers' old tools did:
// blanks, tabs and line feeds anywhere are skipped; then an optional sign,
// digits with at most one "." and an optional exponent (E or D, either case);
// reading stops at the first character that does not continue the number.
// "&H1F" and "&O17" are hexadecimal and octal integers. A text with no
// leading number gives 0; a number beyond the range of a double gives an
// infinity, which the engine reports as too large.
double leadingNumber(std::string_view text);

// True when leadingNumber finds a number at the start of the text, "0"
// included; false where it gives 0 for want of one: nothing but blanks,
// letters, a sign or point without digits, "&H" without hexadecimal digits.
bool hasLeadingNumber(std::string_view text);

// Lays a result out as "0.0000": four decimals, rounded half away from zero on
// its 15-significant-digit decimal text (not on the binary value), so 2.00025
// shows 2.0003 and -1.00005 shows -1.0001. A value that rounds to zero shows
// 0.0000 without a sign.
std::string formatResult(double value);

}  // namespace velmora
