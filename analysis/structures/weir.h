// Weirs: sharp-crested, broad-crested, practical (WES) and V-notch, in the
// forms of structure_laws.h.
#pragma once

#include <optional>
#include <string>

#include "analysis/structures/weir_input.h"

namespace velmora::analysis {

// The first problem of the input, if any (a StructureFlow with only its
// error set); the laws check it themselves too.
std::optional<StructureFlow> checkWeir(const WeirInput& in);

class Weir final : public Structure {
public:
    explicit Weir(WeirInput in);
    StructureFlow atDischarge(double Q, double tailwater) const override;
    StructureFlow atHead(double head, double tailwater) const override;
    double referenceHeight() const override;
    std::string kind() const override { return "weir"; }
    const WeirInput& input() const { return in_; }

private:
    WeirInput in_;
};

}  // namespace velmora::analysis
