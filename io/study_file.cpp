#include "io/study_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "analysis/core/input_texts.h"
#include "analysis/structures/culvert.h"
#include "io/calc_case.h"

namespace velmora::io {

using nlohmann::json;

const json* StudyReader::find(std::string_view key) const
{
    if (problem_ || !object_.is_object()) return nullptr;
    const auto it = object_.find(std::string(key));
    return it == object_.end() ? nullptr : &*it;
}

void StudyReader::fail(ErrorKind kind, std::vector<std::string> details)
{
    if (!problem_) problem_ = {kind, std::move(details)};
}

void StudyReader::text(std::string_view key)
{
    if (const json* v = find(key); v && !v->is_string()) fail(ErrorKind::StudyNotText, {pathOf(key)});
}

void StudyReader::number(std::string_view key)
{
    if (const json* v = find(key); v && !v->is_number()) fail(ErrorKind::StudyNotNumber, {pathOf(key)});
}

void StudyReader::boolean(std::string_view key)
{
    if (const json* v = find(key); v && !v->is_boolean()) fail(ErrorKind::StudyNotText, {pathOf(key)});
}

void StudyReader::choice(std::string_view key, std::initializer_list<std::string_view> values)
{
    const json* v = find(key);
    if (!v) return;
    if (!v->is_string()) return fail(ErrorKind::StudyNotText, {pathOf(key)});
    const std::string& s = v->get_ref<const std::string&>();
    std::string all;
    for (std::string_view value : values) {
        if (s == value) return;
        if (!all.empty()) all += ", ";
        all += value;
    }
    fail(ErrorKind::StudyUnknownValue, {pathOf(key), s, all});
}

void StudyReader::textTable(std::string_view key)
{
    const json* v = find(key);
    if (!v) return;
    if (!v->is_array()) return fail(ErrorKind::StudyNotList, {pathOf(key)});
    for (std::size_t r = 0; r < v->size(); ++r) {
        const json& row = (*v)[r];
        const std::string rowPath = pathOf(key) + "[" + std::to_string(r) + "]";
        if (!row.is_array()) return fail(ErrorKind::StudyNotList, {rowPath});
        for (std::size_t c = 0; c < row.size(); ++c)
            if (!row[c].is_string()) return fail(ErrorKind::StudyNotText, {rowPath + "[" + std::to_string(c) + "]"});
    }
}

void StudyReader::required(std::string_view key)
{
    if (problem_) return;
    if (!object_.is_object() || !object_.contains(std::string(key))) fail(ErrorKind::StudyMissingKey, {pathOf(key)});
}

StudyRead readStudyText(std::string_view text)
{
    StudyRead out;
    json doc;
    try {
        doc = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        out.problem = {ErrorKind::StudyNotJson, {std::to_string(e.byte)}};
        return out;
    } catch (const std::exception&) {
        out.problem = {ErrorKind::StudyNotJson, {std::to_string(0)}};
        return out;
    }
    if (!doc.is_object()) {
        out.problem = {ErrorKind::StudyForeign, {"format"}};
        return out;
    }
    const auto format = doc.find("format");
    if (format == doc.end() || !format->is_string() || format->get_ref<const std::string&>() != STUDY_FORMAT) {
        out.problem = {ErrorKind::StudyForeign, {"format"}};
        return out;
    }
    const auto version = doc.find("version");
    if (version == doc.end()) {
        out.problem = {ErrorKind::StudyMissingKey, {"version"}};
        return out;
    }
    if (!version->is_number()) {
        out.problem = {ErrorKind::StudyNotNumber, {"version"}};
        return out;
    }
    // a version that is not a whole number is no version this program wrote
    const double v = version->get<double>();
    if (!version->is_number_integer() && !version->is_number_unsigned() && v != std::floor(v)) {
        out.problem = {ErrorKind::StudyVersionNotWhole, {version->dump(), std::to_string(STUDY_VERSION)}};
        return out;
    }
    if (!(v >= 1)) {
        out.problem = {ErrorKind::StudyUnknownValue, {"version", version->dump(), std::to_string(STUDY_VERSION)}};
        return out;
    }
    if (v > STUDY_VERSION) {
        out.problem = {ErrorKind::StudyTooNew, {version->dump(), std::to_string(STUDY_VERSION)}};
        return out;
    }
    if (const auto title = doc.find("title"); title != doc.end()) {
        if (!title->is_string()) {
            out.problem = {ErrorKind::StudyNotText, {"title"}};
            return out;
        }
        out.study.title = title->get<std::string>();
    }
    if (const auto project = doc.find("project"); project != doc.end()) {
        if (StudyProblem problem = checkProject(*project)) {
            out.problem = problem;
            return out;
        }
        out.study.project = projectFromJson(*project);
    }
    if (const auto pages = doc.find("pages"); pages != doc.end()) {
        if (!pages->is_object()) {
            out.problem = {ErrorKind::StudyNotObject, {"pages"}};
            return out;
        }
        for (const auto& [key, page] : pages->items())
            if (!page.is_object()) {
                out.problem = {ErrorKind::StudyNotObject, {"pages." + key}};
                return out;
            }
        out.study.pages = *pages;
    }
    return out;
}

StudyRead readStudyFile(const std::string& path)
{
    StudyRead out;
    const auto refuse = [&](ErrorKind kind, std::vector<std::string> details) {
        out.problem = {kind, std::move(details)};
        return out;
    };
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == EACCES) return refuse(ErrorKind::StudyNoPermission, {path});
        if (errno == ENOENT || errno == ENOTDIR) return refuse(ErrorKind::StudyNotFound, {path});
        return refuse(ErrorKind::StudyReadFault, {path});
    }
    if (S_ISDIR(st.st_mode)) return refuse(ErrorKind::StudyIsFolder, {path});
    const std::string limit = std::to_string(MAX_STUDY_BYTES / (1024 * 1024));
    if (S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > MAX_STUDY_BYTES)
        return refuse(ErrorKind::StudyTooLarge, {path, limit});
    std::ifstream in(path, std::ios::binary);
    if (!in) return refuse(errno == EACCES ? ErrorKind::StudyNoPermission : ErrorKind::StudyReadFault, {path});
    std::string text;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // a stream or device says its size only by running on
        if (text.size() > MAX_STUDY_BYTES) return refuse(ErrorKind::StudyTooLarge, {path, limit});
    }
    if (in.bad()) return refuse(ErrorKind::StudyReadFault, {path});
    return readStudyText(text);
}

std::string studyText(const Study& study)
{
    // nlohmann keeps keys sorted; the frame is written in reading order by hand
    json pages = study.pages.is_object() ? study.pages : json::object();
    std::string out = "{\n  \"format\": " + json(STUDY_FORMAT).dump() + ",\n  \"version\": " +
                      std::to_string(STUDY_VERSION) + ",\n  \"title\": " +
                      json(study.title).dump(-1, ' ', false, json::error_handler_t::replace) + ",\n  ";
    if (!study.project.empty()) {
        std::string project = projectToJson(study.project).dump(2, ' ', false, json::error_handler_t::replace);
        std::string indentedProject;
        for (char c : project) {
            indentedProject += c;
            if (c == '\n') indentedProject += "  ";
        }
        out += "\"project\": " + indentedProject + ",\n  ";
    }
    out += "\"pages\": ";
    std::string body = pages.dump(2, ' ', false, json::error_handler_t::replace);
    // indent the pages object one level, as it sits inside the frame
    std::string indented;
    for (char c : body) {
        indented += c;
        if (c == '\n') indented += "  ";
    }
    out += indented + "\n}\n";
    return out;
}

// ---- the project block

namespace {

struct ProjectKey {
    const char* key;
    std::string ProjectInfo::*field;
};
const ProjectKey PROJECT_KEYS[] = {
    {"name", &ProjectInfo::name},
    {"number", &ProjectInfo::number},
    {"stage", &ProjectInfo::stage},
    {"purpose", &ProjectInfo::purpose},
    {"overview", &ProjectInfo::overview},
    {"dataSource", &ProjectInfo::dataSource},
    {"freeboard", &ProjectInfo::freeboard},
    {"bankDepth", &ProjectInfo::bankDepth},
    {"maxVelocity", &ProjectInfo::maxVelocity},
    {"minVelocity", &ProjectInfo::minVelocity},
};
struct SignKey {
    const char* key;
    SignOff ProjectInfo::*field;
};
const SignKey SIGN_KEYS[] = {
    {"calculated", &ProjectInfo::calculated},
    {"checked", &ProjectInfo::checked},
    {"approved", &ProjectInfo::approved},
};

}  // namespace

bool ProjectInfo::empty() const
{
    for (const ProjectKey& k : PROJECT_KEYS)
        if (!(this->*k.field).empty()) return false;
    for (const SignKey& k : SIGN_KEYS)
        if (!(this->*k.field).name.empty() || !(this->*k.field).date.empty()) return false;
    return true;
}

StudyProblem checkProject(const json& in)
{
    if (!in.is_object()) return {ErrorKind::StudyNotObject, {"project"}};
    StudyReader r(in, "project");
    for (const ProjectKey& k : PROJECT_KEYS) r.text(k.key);
    if (r.problem()) return r.problem();
    for (const SignKey& k : SIGN_KEYS) {
        const auto it = in.find(k.key);
        if (it == in.end()) continue;
        if (!it->is_object()) return {ErrorKind::StudyNotObject, {std::string("project.") + k.key}};
        StudyReader s(*it, std::string("project.") + k.key);
        s.text("name");
        s.text("date");
        if (s.problem()) return s.problem();
    }
    return {};
}

ProjectInfo projectFromJson(const json& in)
{
    ProjectInfo p;
    for (const ProjectKey& k : PROJECT_KEYS) p.*k.field = textOf(in, k.key);
    for (const SignKey& k : SIGN_KEYS) {
        const auto it = in.is_object() ? in.find(k.key) : in.end();
        if (in.is_object() && it != in.end()) (p.*k.field) = {textOf(*it, "name"), textOf(*it, "date")};
    }
    return p;
}

json projectToJson(const ProjectInfo& p)
{
    json out = json::object();
    for (const ProjectKey& k : PROJECT_KEYS)
        if (!(p.*k.field).empty()) out[k.key] = p.*k.field;
    for (const SignKey& k : SIGN_KEYS) {
        const SignOff& s = p.*k.field;
        if (s.name.empty() && s.date.empty()) continue;
        out[k.key] = {{"name", s.name}, {"date", s.date}};
    }
    return out;
}

// ---- the pages' readers share these

namespace {

// A table's cell as a text, "" where the row is short.
std::string cell(const json& row, std::size_t c)
{
    return row.is_array() && c < row.size() && row[c].is_string() ? row[c].get<std::string>() : std::string();
}

// The rows of a table of three columns, each cell a text.
std::vector<std::array<std::string, 3>> threeColumns(const json& in, const char* key)
{
    std::vector<std::array<std::string, 3>> rows;
    const auto it = in.is_object() ? in.find(key) : in.end();
    if (!in.is_object() || it == in.end() || !it->is_array()) return rows;
    for (const json& row : *it) rows.push_back({cell(row, 0), cell(row, 1), cell(row, 2)});
    return rows;
}

bool booleanOf(const json& in, const char* key, bool fallback)
{
    const auto it = in.is_object() ? in.find(key) : in.end();
    return in.is_object() && it != in.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

}  // namespace

// ---- 断面计算

void checkChannelShape(StudyReader& r)
{
    r.choice("section", {"rect", "trapezoid", "triangle", "parabola", "u", "circle"});
    for (std::string_view name : INPUT_NAMES) r.text(name);
    r.choice("alpha", {"1.0", "1.05", "1.1"});
    r.choice("geometry", {"classic", "exact"});
    r.choice("units", {"si", "us"});
    r.choice("method", {"classic", "converged"});
}

StudyProblem checkChannel(const json& in, const std::string& path)
{
    StudyReader r(in, path);
    checkChannelShape(r);
    r.choice("solveFor", {"Q", "i", "n", "F"});
    r.text("depth");
    return r.problem();
}

ChannelInputs channelFromJson(const json& in)
{
    ChannelInputs c;
    c.section = textOf(in, "section", c.section);
    for (std::size_t k = 0; k < INPUT_NAMES.size(); ++k) c.values[k] = textOf(in, INPUT_NAMES[k]);
    c.alpha = textOf(in, "alpha", c.alpha);
    c.geometry = textOf(in, "geometry", c.geometry);
    c.units = textOf(in, "units", c.units);
    c.method = textOf(in, "method", c.method);
    c.solveFor = textOf(in, "solveFor", c.solveFor);
    c.depth = textOf(in, "depth");
    return c;
}

void channelShapeToJson(const ChannelInputs& c, json& out)
{
    out["section"] = c.section;
    for (std::size_t k = 0; k < INPUT_NAMES.size(); ++k) out[std::string(INPUT_NAMES[k])] = c.values[k];
    out["alpha"] = c.alpha;
    out["geometry"] = c.geometry;
    out["units"] = c.units;
    out["method"] = c.method;
}

void channelToJson(const ChannelInputs& c, json& out)
{
    channelShapeToJson(c, out);
    out["solveFor"] = c.solveFor;
    out["depth"] = c.depth;
}

// ---- 天然断面

namespace {

constexpr const char* SURVEYED_BOX_KEYS[] = {"Q", "i", "n", "bankLeft", "bankRight", "g", "alpha"};
std::string SurveyedInputs::*const SURVEYED_BOX_FIELDS[] = {
    &SurveyedInputs::Q,         &SurveyedInputs::i, &SurveyedInputs::n,    &SurveyedInputs::bankLeft,
    &SurveyedInputs::bankRight, &SurveyedInputs::g, &SurveyedInputs::alpha};


}  // namespace

StudyProblem checkSurveyed(const json& in)
{
    StudyReader r(in, "pages.surveyed");
    r.textTable("points");
    for (const char* key : SURVEYED_BOX_KEYS) r.text(key);
    r.boolean("alphaFromParts");
    r.choice("units", {"si", "us"});
    return r.problem();
}

SurveyedInputs surveyedFromJson(const json& in)
{
    SurveyedInputs s;
    s.points = threeColumns(in, "points");
    for (std::size_t k = 0; k < std::size(SURVEYED_BOX_KEYS); ++k) s.*SURVEYED_BOX_FIELDS[k] = textOf(in, SURVEYED_BOX_KEYS[k]);
    s.alphaFromParts = booleanOf(in, "alphaFromParts", s.alphaFromParts);
    s.units = textOf(in, "units", s.units);
    return s;
}

json surveyedToJson(const SurveyedInputs& s)
{
    json out = json::object();
    json points = json::array();
    for (const auto& p : s.points) points.push_back({p[0], p[1], p[2]});
    out["points"] = points;
    for (std::size_t k = 0; k < std::size(SURVEYED_BOX_KEYS); ++k) out[SURVEYED_BOX_KEYS[k]] = s.*SURVEYED_BOX_FIELDS[k];
    out["alphaFromParts"] = s.alphaFromParts;
    out["units"] = s.units;
    return out;
}

// ---- 流量曲线

StudyProblem checkRating(const json& in)
{
    StudyReader r(in, "pages.rating");
    r.choice("source", {"channel", "surveyed"});
    r.choice("by", {"discharge", "depth"});
    r.text("from");
    r.text("to");
    r.text("steps");
    r.choice("curve", {"depth", "velocity", "froude"});
    return r.problem();
}

RatingInputs ratingFromJson(const json& in)
{
    RatingInputs r;
    r.source = textOf(in, "source", r.source);
    r.by = textOf(in, "by", r.by);
    r.from = textOf(in, "from");
    r.to = textOf(in, "to");
    r.steps = textOf(in, "steps", r.steps);
    r.curve = textOf(in, "curve", r.curve);
    return r;
}

json ratingToJson(const RatingInputs& r)
{
    return {{"source", r.source}, {"by", r.by}, {"from", r.from}, {"to", r.to}, {"steps", r.steps}, {"curve", r.curve}};
}

// ---- a structure

namespace {

struct StructureMenu {
    const char* key;
    std::string StructureValues::*field;
};
const StructureMenu STRUCTURE_MENUS[] = {
    {"kind", &StructureValues::kind},         {"crest", &StructureValues::crest},
    {"entrance", &StructureValues::entrance}, {"gateKind", &StructureValues::gateKind},
    {"pier", &StructureValues::pier},         {"abutment", &StructureValues::abutment},
    {"barrel", &StructureValues::barrel},     {"material", &StructureValues::material},
    {"inlet", &StructureValues::inlet},
};

template <std::size_t N>
std::size_t keyIndex(const std::array<std::string_view, N>& keys, std::string_view key)
{
    for (std::size_t k = 0; k < N; ++k)
        if (keys[k] == key) return k;
    throw std::out_of_range(std::string(key));
}

}  // namespace

std::string& StructureValues::box(std::string_view key)
{
    return boxes[keyIndex(STRUCTURE_BOX_KEYS, key)];
}

const std::string& StructureValues::box(std::string_view key) const
{
    return boxes[keyIndex(STRUCTURE_BOX_KEYS, key)];
}

void checkStructure(StudyReader& r)
{
    r.choice("kind", {"weir", "gate", "orifice", "culvert"});
    r.choice("crest", {"sharp", "broad", "practical", "vnotch"});
    r.choice("entrance", {"square", "rounded"});
    r.choice("gateKind", {"sluice", "radial"});
    r.choice("pier", {"", "square", "semicircular", "pointed"});
    r.choice("abutment", {"", "square", "rounded", "streamlined"});
    r.choice("barrel", {"circular", "box"});
    r.choice("material", {"concrete", "cmp"});
    r.text("inlet");
    for (std::string_view key : STRUCTURE_BOX_KEYS) r.text(key);
}

StudyProblem checkStructureInlet(const json& in, const std::string& path)
{
    const std::string inlet = textOf(in, "inlet");
    if (inlet.empty()) return {};
    const auto barrel = textOf(in, "barrel") == "box" ? analysis::Barrel::Box : analysis::Barrel::Circular;
    const auto material =
        textOf(in, "material") == "cmp" ? analysis::BarrelMaterial::CorrugatedMetal : analysis::BarrelMaterial::Concrete;
    if (analysis::inletNamed(barrel, material, inlet)) return {};
    return {ErrorKind::StudyUnknownValue, {path + ".inlet", inlet, analysis::inletKeys(barrel, material)}};
}

StructureValues structureFromJson(const json& in)
{
    StructureValues s;
    for (const StructureMenu& m : STRUCTURE_MENUS) s.*m.field = textOf(in, m.key, s.*m.field);
    for (std::size_t k = 0; k < STRUCTURE_BOX_KEYS.size(); ++k) s.boxes[k] = textOf(in, STRUCTURE_BOX_KEYS[k]);
    return s;
}

void structureToJson(const StructureValues& s, json& out)
{
    for (const StructureMenu& m : STRUCTURE_MENUS) out[m.key] = s.*m.field;
    for (std::size_t k = 0; k < STRUCTURE_BOX_KEYS.size(); ++k) out[std::string(STRUCTURE_BOX_KEYS[k])] = s.boxes[k];
}

// ---- 建筑物

StudyProblem checkStructures(const json& in)
{
    StudyReader r(in, "pages.structures");
    checkStructure(r);
    r.choice("solve", {"discharge", "head"});
    r.choice("units", {"si", "us"});
    r.boolean("allowExtrapolation");
    for (std::string_view k : STRUCTURES_PAGE_KEYS) r.text(k);
    if (r.problem()) return r.problem();
    return checkStructureInlet(in, "pages.structures");
}

StructuresInputs structuresFromJson(const json& in)
{
    StructuresInputs s;
    s.structure = structureFromJson(in);
    s.solve = textOf(in, "solve", s.solve);
    s.units = textOf(in, "units", s.units);
    s.allowExtrapolation = booleanOf(in, "allowExtrapolation", s.allowExtrapolation);
    for (std::size_t k = 0; k < STRUCTURES_PAGE_KEYS.size(); ++k) s.boxes[k] = textOf(in, STRUCTURES_PAGE_KEYS[k]);
    return s;
}

json structuresToJson(const StructuresInputs& s)
{
    json out = json::object();
    structureToJson(s.structure, out);
    out["solve"] = s.solve;
    out["units"] = s.units;
    out["allowExtrapolation"] = s.allowExtrapolation;
    for (std::size_t k = 0; k < STRUCTURES_PAGE_KEYS.size(); ++k) out[std::string(STRUCTURES_PAGE_KEYS[k])] = s.boxes[k];
    return out;
}

// ---- 水面曲线

namespace {

struct ProfileEndKeys {
    const char* kind;
    const char* value;
    const char* structure;
};
constexpr ProfileEndKeys PROFILE_END_KEYS[] = {{"downstreamEnd", "downstreamTailwater", "downstreamStructure"},
                                               {"upstreamEnd", "upstreamHead", "upstreamStructure"}};

}  // namespace

StudyProblem checkProfile(const json& in)
{
    StudyReader r(in, "pages.profile");
    r.boolean("useChannel");
    checkChannelShape(r);
    for (std::string_view k : PROFILE_REACH_KEYS) r.text(k);
    r.choice("downstreamEnd", {"depth", "weir", "gate"});
    r.choice("upstreamEnd", {"depth", "gate"});
    r.text("downstreamTailwater");
    r.text("upstreamHead");
    if (r.problem()) return r.problem();
    for (const ProfileEndKeys& e : PROFILE_END_KEYS) {
        const auto it = in.find(e.structure);
        if (it == in.end()) continue;
        const std::string path = std::string("pages.profile.") + e.structure;
        if (!it->is_object()) return {ErrorKind::StudyNotObject, {path}};
        StudyReader nested(*it, path);
        checkStructure(nested);
        if (nested.problem()) return nested.problem();
    }
    return {};
}

ProfileInputs profileFromJson(const json& in)
{
    ProfileInputs p;
    p.useChannel = booleanOf(in, "useChannel", p.useChannel);
    p.channel = channelFromJson(in);
    for (std::size_t k = 0; k < PROFILE_REACH_KEYS.size(); ++k) p.reach[k] = textOf(in, PROFILE_REACH_KEYS[k]);
    for (std::size_t e = 0; e < p.ends.size(); ++e) {
        const ProfileEndKeys& keys = PROFILE_END_KEYS[e];
        ProfileEnd& end = p.ends[e];
        end.kind = textOf(in, keys.kind, end.kind);
        end.value = textOf(in, keys.value);
        if (const auto it = in.find(keys.structure); it != in.end() && it->is_object()) end.structure = structureFromJson(*it);
    }
    return p;
}

json profileToJson(const ProfileInputs& p)
{
    json out = json::object();
    out["useChannel"] = p.useChannel;
    channelShapeToJson(p.channel, out);
    for (std::size_t k = 0; k < PROFILE_REACH_KEYS.size(); ++k) out[std::string(PROFILE_REACH_KEYS[k])] = p.reach[k];
    // the ends only where a structure holds one, so that a study of depths reads as before
    for (std::size_t e = 0; e < p.ends.size(); ++e) {
        const ProfileEnd& end = p.ends[e];
        if (end.kind == "depth") continue;
        const ProfileEndKeys& keys = PROFILE_END_KEYS[e];
        out[keys.kind] = end.kind;
        out[keys.value] = end.value;
        json structure = json::object();
        structureToJson(end.structure.value_or(StructureValues{}), structure);
        out[keys.structure] = structure;
    }
    return out;
}

// ---- 河道

namespace {

constexpr const char* REACH_SECTION_KEYS[] = {"name", "x", "lengthLeft", "lengthChannel", "lengthRight",
                                              "n", "bankLeft", "bankRight", "extra"};
std::string ReachSectionInputs::*const REACH_SECTION_FIELDS[] = {
    &ReachSectionInputs::name,        &ReachSectionInputs::x,         &ReachSectionInputs::lengthLeft,
    &ReachSectionInputs::lengthChannel, &ReachSectionInputs::lengthRight, &ReachSectionInputs::n,
    &ReachSectionInputs::bankLeft,    &ReachSectionInputs::bankRight, &ReachSectionInputs::extra};



}  // namespace

StudyProblem checkReach(const json& in)
{
    StudyReader r(in, "pages.reach");
    r.choice("units", {"si", "us"});
    r.choice("regime", {"subcritical", "supercritical", "mixed"});
    r.text("g");
    r.text("extra");
    r.textTable("profiles");
    if (r.problem()) return r.problem();
    if (const auto it = in.find("sections"); it != in.end()) {
        if (!it->is_array()) return StudyProblem{ErrorKind::StudyNotList, {"pages.reach.sections"}};
        for (std::size_t k = 0; k < it->size(); ++k) {
            const std::string path = "pages.reach.sections[" + std::to_string(k) + "]";
            if (!(*it)[k].is_object()) return StudyProblem{ErrorKind::StudyNotObject, {path}};
            StudyReader s((*it)[k], path);
            for (const char* key : REACH_SECTION_KEYS) s.text(key);
            s.textTable("points");
            if (s.problem()) return s.problem();
        }
    }
    return {};
}

ReachInputs reachFromJson(const json& in)
{
    ReachInputs r;
    r.units = textOf(in, "units", r.units);
    r.regime = textOf(in, "regime", r.regime);
    r.g = textOf(in, "g");
    r.extra = textOf(in, "extra", r.extra);
    if (const auto it = in.find("sections"); it != in.end() && it->is_array())
        for (const json& s : *it) {
            ReachSectionInputs e;
            for (std::size_t k = 0; k < std::size(REACH_SECTION_KEYS); ++k)
                e.*REACH_SECTION_FIELDS[k] = textOf(s, REACH_SECTION_KEYS[k]);
            e.points = threeColumns(s, "points");
            r.sections.push_back(std::move(e));
        }
    if (const auto it = in.find("profiles"); it != in.end() && it->is_array())
        for (const json& row : *it) {
            std::array<std::string, 7> p;
            for (std::size_t c = 0; c < p.size(); ++c) p[c] = cell(row, c);
            r.profiles.push_back(std::move(p));
        }
    return r;
}

json reachToJson(const ReachInputs& r)
{
    json out = json::object();
    out["units"] = r.units;
    out["regime"] = r.regime;
    out["g"] = r.g;
    out["extra"] = r.extra;
    out["sections"] = json::array();
    for (const ReachSectionInputs& e : r.sections) {
        json s = json::object();
        for (std::size_t k = 0; k < std::size(REACH_SECTION_KEYS); ++k) s[REACH_SECTION_KEYS[k]] = e.*REACH_SECTION_FIELDS[k];
        json points = json::array();
        for (const auto& p : e.points) points.push_back({p[0], p[1], p[2]});
        s["points"] = points;
        out["sections"].push_back(s);
    }
    json rows = json::array();
    for (const auto& p : r.profiles) rows.push_back(json(p));
    out["profiles"] = rows;
    return out;
}

ReachFileOf reachFileOf(const ReachInputs& r)
{
    ReachFileOf out;
    using Box = ReachBoxFault::Box;
    // a number from a box: nothing where blank, a fault kept where it holds no finite number
    const auto number = [&](const std::string& text, Box box, int section, int row) -> std::optional<double> {
        if (isBlankText(text) || out.fault) return std::nullopt;
        const std::optional<double> v = strictNumber(text);
        if (v && std::isfinite(*v)) return v;
        out.fault = ReachBoxFault{box, section, row, std::string(trimmedText(text))};
        return std::nullopt;
    };
    json j = json::parse(r.extra.empty() ? std::string("{}") : r.extra, nullptr, false);
    if (!j.is_object()) j = json::object();
    if (const auto g = number(r.g, Box::G, -1, -1)) j["g"] = *g;
    j["regime"] = r.regime;
    j["sections"] = json::array();
    for (std::size_t k = 0; k < r.sections.size(); ++k) {
        const ReachSectionInputs& e = r.sections[k];
        const int at = static_cast<int>(k);
        json s = json::object();
        if (!isBlankText(e.extra)) {
            const json more = json::parse(e.extra, nullptr, false);
            if (more.is_object()) s = more;
        }
        s["name"] = std::string(trimmedText(e.name));
        if (const auto x = number(e.x, Box::X, at, -1)) s["x"] = *x;
        const std::array<std::optional<double>, 3> L{number(e.lengthLeft, Box::LengthLeft, at, -1),
                                                     number(e.lengthChannel, Box::LengthChannel, at, -1),
                                                     number(e.lengthRight, Box::LengthRight, at, -1)};
        if (L[0] || L[1] || L[2]) s["lengths"] = {L[0].value_or(NAN), L[1].value_or(NAN), L[2].value_or(NAN)};
        if (const auto n = number(e.n, Box::N, at, -1)) s["n"] = *n;
        const auto bl = number(e.bankLeft, Box::BankLeft, at, -1);
        const auto br = number(e.bankRight, Box::BankRight, at, -1);
        if (bl || br) s["banks"] = {bl.value_or(NAN), br.value_or(NAN)};
        json points = json::array();
        for (std::size_t p = 0; p < e.points.size(); ++p) {
            const int row = static_cast<int>(p);
            const auto st = number(e.points[p][0], Box::Point, at, row);
            const auto el = number(e.points[p][1], Box::Point, at, row);
            const auto n = number(e.points[p][2], Box::Point, at, row);
            if (!st && !el && !n) continue;  // an empty row is no point
            json pt = {st.value_or(NAN), el.value_or(NAN)};
            if (n) pt.push_back(*n);
            points.push_back(pt);
        }
        s["points"] = points;
        j["sections"].push_back(s);
    }
    j["profiles"] = json::array();
    constexpr std::array<const char*, 5> boundaryKeys{"", "known", "normal", "critical", "rating"};
    for (std::size_t k = 0; k < r.profiles.size(); ++k) {
        const auto& row = r.profiles[k];
        const int at = static_cast<int>(k);
        json p = json::object();
        p["name"] = std::string(trimmedText(row[0]));
        if (const auto Q = number(row[1], Box::ProfileQ, -1, at)) p["Q"] = *Q;
        else if (isBlankText(row[1]) && isBlankText(row[0])) continue;  // an empty row
        if (!isBlankText(row[6])) {
            const json c = json::parse(row[6], nullptr, false);
            if (c.is_array()) p["changes"] = c;
        }
        for (const auto& [kindColumn, valueColumn, key, box] :
             {std::tuple{2, 3, "downstream", Box::DownstreamValue}, std::tuple{4, 5, "upstream", Box::UpstreamValue}}) {
            const std::string kind(trimmedText(row[static_cast<std::size_t>(kindColumn)]));
            if (kind.empty()) continue;
            json b = {{"type", kind}};
            const std::string& value = row[static_cast<std::size_t>(valueColumn)];
            if (kind == boundaryKeys[1] || kind == boundaryKeys[2]) {
                b[kind == boundaryKeys[1] ? "level" : "slope"] = number(value, box, -1, at).value_or(NAN);
            } else if (kind == boundaryKeys[4]) {
                // "Q level; Q level; ..."
                json table = json::array();
                std::string_view rest = value;
                while (!rest.empty()) {
                    const std::size_t semi = rest.find(';');
                    const std::string_view entry = trimmedText(rest.substr(0, semi));
                    rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
                    if (entry.empty()) continue;
                    json pair = json::array();
                    std::string_view words = entry;
                    while (!words.empty()) {
                        const std::size_t cut = words.find_first_of(" \t,");
                        const std::string_view w = words.substr(0, cut);
                        words = cut == std::string_view::npos ? std::string_view() : words.substr(cut + 1);
                        if (w.empty()) continue;
                        pair.push_back(number(std::string(w), box, -1, at).value_or(NAN));
                    }
                    table.push_back(pair);
                }
                b["table"] = table;
            }
            p[key] = b;
        }
        j["profiles"].push_back(p);
    }
    out.file = std::move(j);
    return out;
}

// ---- 洪水演进

namespace {

constexpr const char* FLOOD_TEXT_KEYS[] = {"F", "m", "theta0", "n", "slope", "length", "dx", "cells", "duration",
                                           "outputTimes", "outputEvery", "stations", "g", "x0", "hUp", "hDown",
                                           "depth", "discharge", "steadyQ", "level", "breachWidth", "breachDepth"};
std::string FloodInputs::*const FLOOD_TEXT_FIELDS[] = {
    &FloodInputs::F,        &FloodInputs::m,           &FloodInputs::theta0,      &FloodInputs::n,
    &FloodInputs::slope,    &FloodInputs::length,      &FloodInputs::dx,          &FloodInputs::cells,
    &FloodInputs::duration, &FloodInputs::outputTimes, &FloodInputs::outputEvery, &FloodInputs::stations,
    &FloodInputs::g,        &FloodInputs::x0,          &FloodInputs::hUp,         &FloodInputs::hDown,
    &FloodInputs::depth,    &FloodInputs::discharge,   &FloodInputs::steadyQ,     &FloodInputs::level,
    &FloodInputs::breachWidth, &FloodInputs::breachDepth};

std::vector<std::array<std::string, 2>> pairRows(const json& in, std::string_view key)
{
    std::vector<std::array<std::string, 2>> out;
    if (const auto it = in.find(std::string(key)); it != in.end() && it->is_array())
        for (const json& row : *it) out.push_back({cell(row, 0), cell(row, 1)});
    return out;
}

json pairRowsJson(const std::vector<std::array<std::string, 2>>& rows)
{
    json out = json::array();
    for (const auto& r : rows) out.push_back({r[0], r[1]});
    return out;
}

StudyProblem checkFloodBoundary(const json& in, const std::string& path)
{
    if (!in.is_object()) return StudyProblem{ErrorKind::StudyNotObject, {path}};
    StudyReader r(in, path);
    r.choice("kind", {"wall", "free", "depth", "level", "discharge", "normal", "rating"});
    r.text("value");
    r.textTable("table");
    return r.problem();
}

FloodBoundaryInputs floodBoundaryFromJson(const json& in)
{
    FloodBoundaryInputs b;
    b.kind = textOf(in, "kind", b.kind);
    b.value = textOf(in, "value");
    b.table = pairRows(in, "table");
    return b;
}

json floodBoundaryToJson(const FloodBoundaryInputs& b)
{
    return json{{"kind", b.kind}, {"value", b.value}, {"table", pairRowsJson(b.table)}};
}

}  // namespace

StudyProblem checkFlood(const json& in)
{
    const std::string path = "pages.flood";
    StudyReader r(in, path);
    r.choice("source", {"channel", "channelPage", "reachPage"});
    r.choice("units", {"si", "us"});
    r.choice("shape", {"rect", "trapezoid", "triangle", "parabola", "u", "circle"});
    r.choice("grid", {"dx", "cells"});
    r.choice("initial", {"damBreak", "uniform", "steady", "level"});
    for (const char* key : FLOOD_TEXT_KEYS) r.text(key);
    if (r.problem()) return r.problem();
    for (const char* end : {"upstream", "downstream"})
        if (const auto it = in.find(end); it != in.end())
            if (StudyProblem p = checkFloodBoundary(*it, r.pathOf(end))) return p;
    if (const auto it = in.find("lateral"); it != in.end()) {
        if (!it->is_array()) return StudyProblem{ErrorKind::StudyNotList, {r.pathOf("lateral")}};
        for (std::size_t k = 0; k < it->size(); ++k) {
            const std::string at = r.pathOf("lateral") + "[" + std::to_string(k) + "]";
            if (!(*it)[k].is_object()) return StudyProblem{ErrorKind::StudyNotObject, {at}};
            StudyReader l((*it)[k], at);
            l.text("x");
            l.textTable("table");
            if (l.problem()) return l.problem();
        }
    }
    return {};
}

FloodInputs floodFromJson(const json& in)
{
    FloodInputs f;
    f.source = textOf(in, "source", f.source);
    f.units = textOf(in, "units", f.units);
    f.shape = textOf(in, "shape", f.shape);
    f.grid = textOf(in, "grid", f.grid);
    f.initial = textOf(in, "initial", f.initial);
    for (std::size_t k = 0; k < std::size(FLOOD_TEXT_KEYS); ++k)
        f.*FLOOD_TEXT_FIELDS[k] = textOf(in, FLOOD_TEXT_KEYS[k], f.*FLOOD_TEXT_FIELDS[k]);
    if (const auto it = in.find("upstream"); it != in.end()) f.upstream = floodBoundaryFromJson(*it);
    if (const auto it = in.find("downstream"); it != in.end()) f.downstream = floodBoundaryFromJson(*it);
    if (const auto it = in.find("lateral"); it != in.end() && it->is_array())
        for (const json& l : *it) f.lateral.push_back({textOf(l, "x"), pairRows(l, "table")});
    return f;
}

json floodToJson(const FloodInputs& f)
{
    json out = json::object();
    out["source"] = f.source;
    out["units"] = f.units;
    out["shape"] = f.shape;
    out["grid"] = f.grid;
    out["initial"] = f.initial;
    for (std::size_t k = 0; k < std::size(FLOOD_TEXT_KEYS); ++k) out[FLOOD_TEXT_KEYS[k]] = f.*FLOOD_TEXT_FIELDS[k];
    out["upstream"] = floodBoundaryToJson(f.upstream);
    out["downstream"] = floodBoundaryToJson(f.downstream);
    json lateral = json::array();
    for (const FloodLateralInputs& l : f.lateral) lateral.push_back(json{{"x", l.x}, {"table", pairRowsJson(l.table)}});
    out["lateral"] = lateral;
    return out;
}

std::string textOf(const json& object, std::string_view key, std::string_view fallback)
{
    if (!object.is_object()) return std::string(fallback);
    const auto it = object.find(std::string(key));
    if (it == object.end() || !it->is_string()) return std::string(fallback);
    return it->get<std::string>();
}

}  // namespace velmora::io
