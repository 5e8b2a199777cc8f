// A culvert: one or more equal barrels, circular or box, of concrete or
// corrugated metal. The headwater that passes a discharge is the larger of
// the inlet-control headwater (the US federal highway inlet-control
// equations, FHWA HDS-5) and the outlet-control headwater (the energy
// balance through the barrel); the larger one says which control governs.
//
// Heads are measured from the inlet invert. The command line and Python
// take the tailwater as a depth over the outlet invert, as designers read it
// from the outlet channel; the Structure face takes it over the inlet
// invert like every structure, and converts.
#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/structures/culvert_inlet.h"
#include "analysis/core/section.h"
#include "analysis/structures/structure.h"
#include "analysis/core/units.h"

namespace velmora::analysis {

struct CulvertSpec {
    Barrel barrel = Barrel::Circular;
    BarrelMaterial material = BarrelMaterial::Concrete;
    std::string inlet;                                        // a key of culvert_inlet.h
    double diameter = std::numeric_limits<double>::quiet_NaN();  // circular barrel
    double span = std::numeric_limits<double>::quiet_NaN();      // box barrel: width
    double rise = std::numeric_limits<double>::quiet_NaN();      // box barrel: height
    double barrels = 1;                                       // identical barrels side by side
    double length = std::numeric_limits<double>::quiet_NaN();
    double slope = 0;  // fall of the barrel per length; negative for an adverse barrel
    std::optional<double> n;   // default: 0.012 concrete, 0.024 corrugated metal
    std::optional<double> ke;  // default: the inlet's
    // Velocity in the channel below the outlet: the exit loss is
    // (V^2 - Vd^2) / 2g, the full 1.0 V^2/2g when it is 0.
    double downstreamVelocity = 0;
    UnitSystem units = UnitSystem::SI;
    std::optional<double> g;  // default: the units'
    bool allowExtrapolation = false;
};

inline constexpr double CONCRETE_N = 0.012;
inline constexpr double CORRUGATED_METAL_N = 0.024;
// The approximate outlet-control method (ho the larger of the tailwater and
// (dc + D) / 2, losses of the full barrel) holds down to a headwater of
// 0.75 D (HDS-5); below it the barrel runs partly full over its whole
// length and the headwater comes from a backwater computation through it.
inline constexpr double APPROXIMATE_OUTLET_LIMIT = 0.75;
// Above that limit the backwater headwater is carried over into the
// approximate one across this much more of HW/D.
inline constexpr double OUTLET_TRANSITION = 0.10;

// What is wrong with a description, if anything; details fill the
// message's "{}" (the quantity's symbol and the value given).
struct CulvertCheck {
    ErrorKind kind = ErrorKind::None;
    std::vector<std::string> details;
    bool ok() const { return kind == ErrorKind::None; }
};
CulvertCheck checkCulvert(const CulvertSpec& spec);

class Culvert final : public Structure {
public:
    // spec must have passed checkCulvert.
    explicit Culvert(const CulvertSpec& spec);
    ~Culvert() override;

    // tailwater over the inlet invert (NaN: free outfall)
    StructureFlow atDischarge(double Q, double tailwater) const override;
    StructureFlow atHead(double head, double tailwater) const override;
    double referenceHeight() const override { return 0; }
    std::string kind() const override { return "culvert"; }

    // The same with the tailwater as a depth over the outlet invert; the
    // result's tailwater is that depth too.
    // The outlet-control headwater "HWo" is NaN where the barrel runs
    // supercritical from the inlet and the outlet cannot control.
    StructureFlow headwaterFor(double Q, double tailwaterDepth) const;
    StructureFlow dischargeFor(double head, double tailwaterDepth) const;

    double height() const { return D_; }  // D: the diameter or the rise
    double barrelArea() const { return A_; }
    const InletType& inlet() const { return inlet_; }
    double n() const { return n_; }
    double ke() const { return ke_; }

private:
    struct Parts;
    Parts compute(double Q, double tailwaterDepth) const;
    double inletHead(double Q1, Parts& p) const;
    double unsubmergedHead(double Q1, double X, Parts* p) const;
    double outletHead(double Q1, double tailwaterDepth, Parts& p) const;
    double backwaterHead(double Q1, double tailwaterDepth, double dc) const;
    double carriedOutletHead(double Q1, double tailwaterDepth, double HWi) const;
    double criticalDepth(double Q1) const;
    double frictionSlope(double Q1, double A, double P) const;
    StructureFlow flowOf(const Parts& p) const;

    CulvertSpec spec_;
    InletType inlet_;
    std::unique_ptr<Section> section_;
    double D_ = 0, A_ = 0, P_ = 0, n_ = 0, ke_ = 0, g_ = 0, ku_ = 0, manning_ = 0;
};

}  // namespace velmora::analysis
