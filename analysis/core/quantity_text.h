// How a number is written for a person by what it measures: one format per
// kind of quantity, shared by the workbench's pages, tables, charts and
// report (the rules beside number_text.h's, in number_text.cpp).
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// What a number measures, for the texts a person reads: the workbench's
// pages, tables, charts and report. Each kind is written one way wherever it
// shows, so that a depth on a page, in a legend and in the report agree.
enum class Quantity {
    Length,     // depths, levels, heads, energies, widths, stations: four decimals
    Area,       // four decimals
    Discharge,  // four decimals
    Velocity,   // four decimals
    Ratio,      // Froude numbers, coefficients, ratios: four decimals
    Slope,      // bed and friction slopes: four significant figures, never fewer than four decimals
    Roughness,  // Manning's n: as a slope
};

// A computed value of the kind: "1.2340", a slope "0.0003129"; "—" for NaN
// or an infinity, where a blank would read as a value left out.
std::string quantityText(Quantity kind, double value);

// The same followed by a space and the unit ("1.2340 m"); the unit as set,
// "m³/s", "m/s²". No unit, no space.
std::string quantityText(Quantity kind, double value, std::string_view unit);

// A value typed, or stepped from typed ones: the kind's decimals without the
// trailing zeros, so that 2000 reads "2000" and 0.6000000000000001 "0.6".
std::string typedQuantityText(Quantity kind, double value);
std::string typedQuantityText(Quantity kind, double value, std::string_view unit);

// The first letter of a sentence shown alone made a capital, where it is a
// Latin one; Chinese text is left as it is.
std::string sentenceText(std::string_view text);

}  // namespace velmora
