// The classic calculator's six section routines (mx1 to mx8) seen through
// the Section interface, so that an analysis on them sees exactly the
// elements the calculator computes: A, chi, B, dB from the routine, and the
// conveyance A C sqrt(R) from its Chezy coefficient, so that Manning's
// equation holds at the calculator's normal depth to rounding.
#pragma once

#include "engine/calc_state.h"
#include "analysis/core/section.h"

namespace velmora {

class ClassicSection final : public Section {
public:
    // Takes the section code, F, m, theta0 and n of the record.
    explicit ClassicSection(const CalcState& record);

    SectionElements at(double h) const override;
    double centroidDepth(double h) const override;
    double maxDepth() const override;
    std::vector<double> breakDepths() const override;

    const CalcState& record() const { return record_; }

private:
    CalcState record_;
};

}  // namespace velmora
