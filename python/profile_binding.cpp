// velmora.profile: the water surface of a reach between its controls, on a
// channel of the six shapes (under the model) or on a surveyed section, as
// the command line's `profile` computes it.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "python/binding.h"
#include "engine/calc_state.h"
#include "analysis/sections/classic_section.h"
#include "analysis/profiles/profile.h"
#include "io/failure.h"
#include "io/model.h"
#include "analysis/profiles/profile_case.h"
#include "io/structure_spec.h"
#include "python/surveyed_binding.h"

namespace velmora::python {
namespace {

struct Stations {
    double length = 0;
    StationGrid grid{0, 0};
    Reach reach;
};

// The reach's options checked as the command line checks them.
Stations stationsOf(double length, double step, std::optional<double> downstream, std::optional<double> upstream,
                    bool controlled = false)
{
    const auto positive = [](double v, ErrorKind kind) {
        if (!(v > 0) || !std::isfinite(v)) refuse(kind, numberText(v));
        return v;
    };
    Stations s{positive(length, ErrorKind::ProfileLengthInvalid),
               StationGrid(length, positive(step, ErrorKind::ProfileStepInvalid)),
               {}};
    if (s.grid.count() > MAX_PROFILE_STATIONS)
        refuse(ErrorKind::ProfileTooManyStations,
               s.grid.count() == UINT64_MAX ? std::string(">1000000") : std::to_string(s.grid.count()));
    if (!downstream && !upstream && !controlled)
        invalid("a profile needs downstream_depth or upstream_depth");  // or a control: the message is tested
    s.reach.length = length;
    if (downstream) s.reach.downstreamDepth = positive(*downstream, ErrorKind::ProfileControlNotPositive);
    if (upstream) s.reach.upstreamDepth = positive(*upstream, ErrorKind::ProfileControlNotPositive);
    return s;
}

// The weir or gate of a control given as its text; Python's dict form was
// written as that text before it came here.
void addControls(Reach& reach, const std::optional<std::string>& downstream, const std::optional<std::string>& upstream,
                 const Units& units, double g)
{
    const auto build = [&](const std::string& text, bool atUpstream) {
        io::StructureContext context;
        context.units = &units;
        context.g = g;
        if (atUpstream) context.extraKeys.push_back("head");
        try {
            return io::buildStructureControl(io::parseStructureSpec(text), context);
        } catch (const io::Failure& f) {
            throw py::value_error(f.message(Language::English));
        }
    };
    if (downstream) {
        if (reach.downstreamDepth) invalid("downstream_depth and downstream_control exclude each other");
        reach.downstreamControl = build(*downstream, false);
    }
    if (upstream) {
        if (reach.upstreamDepth) invalid("upstream_depth and upstream_control exclude each other");
        reach.upstreamControl = build(*upstream, true);
    }
}

// A profile's input refused: a control by the law's words.
[[noreturn]] void refuseInput(const SectionProfileInput& in, std::string_view unit)
{
    if (in.failedControl) throw py::value_error(analysis::controlText(*in.failedControl, Language::English, unit));
    refuse(in.error);
}

Language language(const std::string& lang)
{
    if (lang == "en") return Language::English;
    if (lang == "zh") return Language::Chinese;
    invalid("lang must be \"en\" or \"zh\", not \"" + lang + "\"");
}

py::object number(double v)
{
    return std::isfinite(v) ? py::object(py::float_(v)) : py::object(py::none());
}

// The stations and the summary of a computed profile; a profile the engine
// refused raises with its notes and its message, as the command line prints
// them.
py::dict result(const WaterProfile& p, const StationGrid& grid, Language lang, std::string_view unit)
{
    if (!p.ok()) {
        std::string message;
        for (const ProfileNote& n : p.notes) message += noteText(n, lang, unit) + '\n';
        message += p.errorMessage(lang, unit);
        throw py::value_error(message);
    }
    const std::size_t count = static_cast<std::size_t>(grid.count());
    NamedArrays<8> out({"x", "z", "h", "level", "V", "Fr", "E", "Sf"}, count);
    auto kinds = output<std::int8_t>(count);
    std::int8_t* kind = kinds.mutable_data();
    {
        py::gil_scoped_release unlocked;
        ProfileWalker walker(p);
        for (std::size_t k = 0; k < count; ++k) {
            const ProfilePoint pt = walker.at(grid.x(k));
            out.set(k, {pt.x, pt.z, pt.h, pt.level, pt.V, pt.Fr, pt.E, pt.Sf});
            kind[k] = pt.wet ? static_cast<std::int8_t>(pt.kind) : std::int8_t{-1};
        }
    }
    py::dict r;
    out.addTo(r);
    r["class_index"] = kinds;
    py::list classNames;
    for (int c = 0; c <= static_cast<int>(LAST_PROFILE_CLASS); ++c)
        classNames.append(std::string(profileClassName(static_cast<ProfileClass>(c))));
    r["class_names"] = classNames;

    py::list branches;
    for (const ProfileBranch& b : p.branches) {
        py::dict d;
        d["class"] = std::string(profileClassName(b.kind));
        d["from"] = b.from;
        d["to"] = b.to;
        d["from_depth"] = number(b.fromDepth);
        d["to_depth"] = number(b.toDepth);
        d["computed"] = b.fromDownstream ? "upstream" : "downstream";
        d["end"] = std::string(branchEndKey(b.end));
        d["near_normal"] = b.nearNormal ? number(*b.nearNormal) : py::object(py::none());
        branches.append(d);
    }
    r["branches"] = branches;
    if (p.jump) {
        const HydraulicJump& j = *p.jump;
        py::dict d;
        d["place"] = std::string(jumpPlaceKey(j.place));
        d["x"] = number(j.x);
        d["y1"] = number(j.y1);
        d["y2"] = number(j.y2);
        d["Fr1"] = number(j.froude1);
        d["head_loss"] = number(j.headLoss);
        d["length"] = number(j.length);
        r["jump"] = d;
    } else {
        r["jump"] = py::none();
    }
    py::list notes;
    for (const ProfileNote& n : p.notes) {
        py::dict d;
        d["kind"] = static_cast<int>(n.kind);
        d["key"] = std::string(errorKey(n.kind));
        d["message"] = noteText(n, lang, unit);
        notes.append(d);
    }
    for (const analysis::ControlDepth& c : p.controls) {
        const bool down = c.end == analysis::ControlEnd::Downstream;
        const ErrorKind kind = down ? ErrorKind::ProfileDownstreamControlSet : ErrorKind::ProfileUpstreamControlSet;
        py::dict note;
        note["kind"] = static_cast<int>(kind);
        note["key"] = std::string(errorKey(kind));
        note["message"] = analysis::controlText(c, lang, unit);
        notes.append(note);
        py::dict coefficients;
        for (const analysis::NamedValue& v : c.flow.coefficients) coefficients[py::str(v.name)] = number(v.value);
        py::dict d;
        d["structure"] = c.structure;
        d["regime"] = c.flow.regime;
        d["head"] = number(c.flow.head);
        d["reference"] = number(c.reference);
        d["depth"] = number(c.depth);
        d["extrapolated"] = c.flow.extrapolated;
        d["coefficients"] = coefficients;
        r[down ? "downstream_control" : "upstream_control"] = d;
    }
    if (!r.contains("downstream_control")) r["downstream_control"] = py::none();
    if (!r.contains("upstream_control")) r["upstream_control"] = py::none();
    r["notes"] = notes;
    r["slope"] = std::string(profileSlopeKey(p.slope));
    r["hk"] = p.hk;
    r["h0"] = p.h0 > 0 ? p.h0 : NaN;
    r["ik"] = p.ik;
    r["length"] = p.length;
    r["length_unit"] = std::string(unit);
    return r;
}

WaterProfile computed(const Section& section, const ProfileInput& in)
{
    py::gil_scoped_release unlocked;
    return computeProfile(section, in);
}

py::dict classicProfile(int code, double Q, double n, double F, double i, double m, double theta0, double alpha,
                        const std::string& geometry, const std::string& units, std::optional<double> g,
                        double length, double step, std::optional<double> downstream, std::optional<double> upstream,
                        const std::string& lang, const std::optional<std::string>& downstreamControl,
                        const std::optional<std::string>& upstreamControl)
{
    const Model model = modelFrom(geometry, units, g);
    const Language language_ = language(lang);
    Stations st = stationsOf(length, step, downstream, upstream, downstreamControl || upstreamControl);
    addControls(st.reach, downstreamControl, upstreamControl, *model.units, model.g);
    if (!(alpha > 0)) refuse(ErrorKind::InvalidAlpha, numberText(alpha));
    CalcState s;
    selectSection(s, code);
    s.alpha = alpha;
    s.Q = Q, s.n = n, s.F = F, s.i = i, s.m = m, s.theta0 = theta0;
    applyModel(model, s);
    std::shared_ptr<const Section> exact;
    if (const ErrorKind e = solveUnderModel(s, model, &exact); e != ErrorKind::None) refuse(e);
    // the engine's routines, or the exact geometry the case was solved on
    const std::shared_ptr<const Section> section = exact ? exact : std::make_shared<ClassicSection>(s);
    const SectionProfileInput in = profileInput(s, st.reach);
    if (in.error != ErrorKind::None) refuseInput(in, model.units->length);
    const WaterProfile p = computed(*section, in.input);
    return result(p, st.grid, language_, model.units->length);
}

// In the section's units; g none for the section's own.
py::dict surveyedProfile(const Surveyed& surveyed, double Q, double i, std::optional<double> g, double length,
                         double step, std::optional<double> downstream, std::optional<double> upstream,
                         const std::string& lang, const std::optional<std::string>& downstreamControl,
                         const std::optional<std::string>& upstreamControl)
{
    const Language language_ = language(lang);
    Stations st = stationsOf(length, step, downstream, upstream, downstreamControl || upstreamControl);
    const double gravity = surveyedGravity(surveyed, g);
    addControls(st.reach, downstreamControl, upstreamControl, surveyed.section->units(), gravity);
    const SectionProfileInput in = profileInput(*surveyed.section, Q, i, gravity, surveyed.alpha, st.reach);
    if (in.error != ErrorKind::None) refuseInput(in, surveyed.section->units().length);
    const WaterProfile p = computed(*surveyed.section, in.input);
    return result(p, st.grid, language_, surveyed.section->units().length);
}

}  // namespace

void defineProfile(py::module_& mod)
{
    mod.def("profile", &classicProfile);
    mod.def("surveyed_profile", &surveyedProfile);
}

}  // namespace velmora::python
