// A study: every page's inputs in one JSON file (UTF-8),
//
//   {"format": "velmora-study", "version": 1, "title": "...",
//    "project": {...}, "pages": {"channel": {...}, "surveyed": {...}, ...}}
//
// (docs/study-format.md lists every key.)
// Reading checks the frame here and each page's own keys through
// StudyReader, so that a damaged or foreign file is refused as a whole,
// naming what is wrong, before any page is changed. Keys this version does
// not know are passed over: a later release may add them. A version
// other than STUDY_VERSION is refused: a whole number only, since a file
// that says 1.5 promises something this reader cannot know. No Qt here: the
// command line or a test can read a study too.

// Each page's inputs are a plain type below (the boxes' texts as typed, the
// menus' keys), read from and written to the page's object by the functions
// beside it; the pages fill their widgets from these and collect them back.
#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/errors.h"

namespace velmora::io {

inline constexpr std::string_view STUDY_FORMAT = "velmora-study";
inline constexpr int STUDY_VERSION = 1;
// Larger files are not studies anyone typed or saved.
inline constexpr std::size_t MAX_STUDY_BYTES = 64 * 1024 * 1024;

// The report's cover and front matter, and the criteria its conclusions are
// checked against. Every value is a text as typed; a criterion left blank is
// not checked.
struct SignOff {
    std::string name, date;
};
struct ProjectInfo {
    std::string name;    // 工程名称; blank: the study's title stands
    std::string number;  // 工程编号
    std::string stage;   // 设计阶段
    SignOff calculated, checked, approved;  // 计算 / 校核 / 审核
    std::string purpose;     // 计算目的
    std::string overview;    // 工程概况
    std::string dataSource;  // the source of the base data (survey, drawings)
    // criteria
    std::string freeboard;    // least freeboard above the water, m (ft)
    std::string bankDepth;    // depth of the channel from bed to bank top (断面计算, 水面曲线), m (ft)
    std::string maxVelocity;  // permissible velocity against scour, m/s (ft/s)
    std::string minVelocity;  // least velocity against silting, m/s (ft/s)
    bool empty() const;
};

struct Study {
    std::string title;
    ProjectInfo project;
    nlohmann::json pages = nlohmann::json::object();  // page key -> that page's inputs
};

// What is wrong with a file, as the catalogue says it.
struct StudyProblem {
    ErrorKind kind = ErrorKind::None;
    std::vector<std::string> details;
    explicit operator bool() const { return kind != ErrorKind::None; }
    std::string message(Language lang) const { return errorText(kind, lang, details); }
};

// Checks a page's inputs key by key; the first fault found is kept and the
// later checks do nothing. Paths are written "pages.channel.Q".
class StudyReader {
public:
    StudyReader(const nlohmann::json& object, std::string path) : object_(object), path_(std::move(path)) {}

    // Each: fine when the key is absent (a page's default stands), a fault
    // when it is there with the wrong type.
    void text(std::string_view key);
    void number(std::string_view key);
    void boolean(std::string_view key);
    // A text that must be one of `values`.
    void choice(std::string_view key, std::initializer_list<std::string_view> values);
    // A list of rows, each a list of texts (a table's cells).
    void textTable(std::string_view key);
    // A key that must be present.
    void required(std::string_view key);

    const StudyProblem& problem() const { return problem_; }
    std::string pathOf(std::string_view key) const { return path_ + "." + std::string(key); }

private:
    const nlohmann::json* find(std::string_view key) const;
    void fail(ErrorKind kind, std::vector<std::string> details);

    const nlohmann::json& object_;
    std::string path_;
    StudyProblem problem_;
};

// The frame of a study from the file's text: format, version, title and
// pages (an object of objects). Each page's own keys are the page's to check.
struct StudyRead {
    Study study;
    StudyProblem problem;
};
StudyRead readStudyText(std::string_view text);

// The file read and its frame checked; where it cannot be read, the reason
// (absent, a folder, no permission, too large to be a study, a read fault)
// with its path.
StudyRead readStudyFile(const std::string& path);

// The text of a study: format and version first, pretty-printed, ending
// with a line end.
std::string studyText(const Study& study);

// The project block checked (texts only) and read; written back with only
// the keys that hold something.
StudyProblem checkProject(const nlohmann::json& in);
ProjectInfo projectFromJson(const nlohmann::json& in);
nlohmann::json projectToJson(const ProjectInfo& p);

// ---- the pages' inputs

// 断面计算: the six boxes by io::INPUT_NAMES, the menus by their keys.
struct ChannelInputs {
    std::string section = "trapezoid";
    std::array<std::string, 6> values;  // Q, n, F, i, m, theta0 as typed
    std::string alpha = "1.05";
    std::string geometry = "classic";
    std::string units = "si";
    std::string method = "classic";
    std::string solveFor = "Q";
    std::string depth;  // a normal depth to solve the unknown from
};
StudyProblem checkChannel(const nlohmann::json& in, const std::string& path = "pages.channel");
ChannelInputs channelFromJson(const nlohmann::json& in);
void channelToJson(const ChannelInputs& c, nlohmann::json& out);
// The channel alone (shape, boxes, alpha, geometry, units, method), as
// 水面曲线 keeps its own: solveFor and depth are 断面计算's.
void checkChannelShape(StudyReader& reader);
void channelShapeToJson(const ChannelInputs& c, nlohmann::json& out);

// 天然断面: the points table and the boxes as typed.
struct SurveyedInputs {
    std::vector<std::array<std::string, 3>> points;  // station, elevation, n
    std::string Q, i, n, bankLeft, bankRight, g, alpha;
    bool alphaFromParts = true;
    std::string units = "si";
};
StudyProblem checkSurveyed(const nlohmann::json& in);
SurveyedInputs surveyedFromJson(const nlohmann::json& in);
nlohmann::json surveyedToJson(const SurveyedInputs& s);

// 流量曲线: the section's page, the table's kind and range, the curve drawn.
struct RatingInputs {
    std::string source = "channel";
    std::string by = "discharge";
    std::string from, to;
    std::string steps = "10";
    std::string curve = "depth";
};
StudyProblem checkRating(const nlohmann::json& in);
RatingInputs ratingFromJson(const nlohmann::json& in);
nlohmann::json ratingToJson(const RatingInputs& r);

// A weir, gate, orifice or culvert as typed (建筑物, and a structure at an
// end of 水面曲线): its menus by their keys and every box by
// STRUCTURE_BOX_KEYS. A blank kind is the first the page offers.
inline constexpr std::array<std::string_view, 28> STRUCTURE_BOX_KEYS{
    "width",   "bays",        "height", "downstreamHeight", "approachWidth", "designHead", "notchAngle",
    "opening", "lipAngle",    "radius", "pivotHeight",      "area",          "diameter",   "span",
    "rise",    "barrels",     "length", "slope",            "n",             "ke",         "downstreamVelocity",
    "m",       "epsilon",     "sigma",  "mu",               "cc",            "alpha",      "g"};
struct StructureValues {
    std::string kind;
    std::string crest = "broad";
    std::string entrance = "square";
    std::string gateKind = "sluice";
    std::string pier, abutment;
    std::string barrel = "circular";
    std::string material = "concrete";
    std::string inlet;
    std::array<std::string, STRUCTURE_BOX_KEYS.size()> boxes;
    std::string& box(std::string_view key);
    const std::string& box(std::string_view key) const;
};
void checkStructure(StudyReader& reader);
// The culvert's inlet must be one of its barrel's, or it would be read as another silently.
StudyProblem checkStructureInlet(const nlohmann::json& in, const std::string& path);
StructureValues structureFromJson(const nlohmann::json& in);
void structureToJson(const StructureValues& s, nlohmann::json& out);

// 建筑物: the structure, what is solved for and the page's own boxes by
// STRUCTURES_PAGE_KEYS (the head, Q and tailwater; the table's range).
inline constexpr std::array<std::string_view, 6> STRUCTURES_PAGE_KEYS{"head", "Q", "tailwater", "from", "to", "steps"};
struct StructuresInputs {
    StructureValues structure;
    std::string solve = "discharge";
    std::string units = "si";
    bool allowExtrapolation = false;
    std::array<std::string, STRUCTURES_PAGE_KEYS.size()> boxes;
};
StudyProblem checkStructures(const nlohmann::json& in);
StructuresInputs structuresFromJson(const nlohmann::json& in);
nlohmann::json structuresToJson(const StructuresInputs& s);

// 水面曲线: its own channel (or the 断面计算 page's), the reach and its
// ends. An end given by a structure keeps it; an end held by a depth has
// none, and the file then says nothing of that end.
inline constexpr std::array<std::string_view, 4> PROFILE_REACH_KEYS{"length", "step", "downstreamDepth", "upstreamDepth"};
struct ProfileEnd {
    std::string kind = "depth";  // downstream: depth, weir, gate; upstream: depth, gate
    std::string value;           // downstream: the tailwater; upstream: the gate's head
    std::optional<StructureValues> structure;
};
struct ProfileInputs {
    bool useChannel = false;
    ChannelInputs channel;  // its solveFor and depth unused
    std::array<std::string, PROFILE_REACH_KEYS.size()> reach;
    std::array<ProfileEnd, 2> ends;  // downstream, upstream
};
StudyProblem checkProfile(const nlohmann::json& in);
ProfileInputs profileFromJson(const nlohmann::json& in);
nlohmann::json profileToJson(const ProfileInputs& p);

// 河道: sections with their survey points, and the profiles' rows.
struct ReachSectionInputs {
    std::string name, x, lengthLeft, lengthChannel, lengthRight, n, bankLeft, bankRight, extra;
    std::vector<std::array<std::string, 3>> points;  // station, elevation, n
};
struct ReachInputs {
    std::string units = "si";
    std::string regime = "subcritical";
    std::string g;
    std::string extra = "{}";
    std::vector<ReachSectionInputs> sections;
    // name, Q, downstream kind and value, upstream kind and value, changes
    std::vector<std::array<std::string, 7>> profiles;
};
StudyProblem checkReach(const nlohmann::json& in);
ReachInputs reachFromJson(const nlohmann::json& in);
nlohmann::json reachToJson(const ReachInputs& r);

// The box of the 河道 page that holds something but no finite number:
// section -1 for the page's own boxes and the profiles' rows; row the row of
// the points or profiles table, -1 for a box.
struct ReachBoxFault {
    enum class Box { G, X, LengthLeft, LengthChannel, LengthRight, N, BankLeft, BankRight, Point, ProfileQ,
                     DownstreamValue, UpstreamValue };
    Box box = Box::G;
    int section = -1;
    int row = -1;
    std::string text;
};

// The reach file (io/reach_file.h) the typed inputs describe, the reader the
// command line uses then making the reach of it; or the first box that holds
// no number. A blank box is left out, for the reader to name if it needs it.
struct ReachFileOf {
    nlohmann::json file;
    std::optional<ReachBoxFault> fault;
};
ReachFileOf reachFileOf(const ReachInputs& r);

// 洪水演进: an unsteady run along a channel or the 河道 page's river, and
// the dam-break calculator beside it. Lists of numbers (output times,
// stations) are texts as typed, "60, 120 180"; tables are rows of texts.
struct FloodBoundaryInputs {
    std::string kind = "wall";  // wall, free, depth, level, discharge, normal, rating
    std::string value;          // depth: a fixed depth (blank: the table's series); normal: the slope
    std::vector<std::array<std::string, 2>> table;  // (t, h | level | Q), or (Q, level) of a rating
};
struct FloodLateralInputs {
    std::string x;
    std::vector<std::array<std::string, 2>> table;  // (t, Q)
};
struct FloodInputs {
    // channel: the page's own; channelPage: the 断面计算 page's; reachPage: the 河道 page's river
    std::string source = "channel";
    std::string units = "si";
    std::string shape = "rect";  // io::SECTION_NAMES
    std::string F = "1", m, theta0, n = "0.013", slope = "0";
    std::string length = "10";
    std::string grid = "dx";  // dx or cells: which of the two boxes sets the cells
    std::string dx = "0.05", cells = "200";
    std::string duration = "2", outputTimes = "0.5, 1, 2", outputEvery, stations = "5, 8";
    std::string g;
    std::string initial = "damBreak";  // damBreak, uniform, steady, level
    std::string x0 = "5", hUp = "1", hDown = "0", depth, discharge, steadyQ, level;
    FloodBoundaryInputs upstream, downstream;
    std::vector<FloodLateralInputs> lateral;
    // the dam-break calculator
    std::string breachWidth = "1", breachDepth = "1";
};
inline constexpr std::array<std::string_view, 7> FLOOD_BOUNDARY_KINDS{"wall", "free", "depth", "level",
                                                                       "discharge", "normal", "rating"};
inline constexpr std::array<std::string_view, 4> FLOOD_INITIAL_KINDS{"damBreak", "uniform", "steady", "level"};
inline constexpr std::array<std::string_view, 3> FLOOD_SOURCES{"channel", "channelPage", "reachPage"};
StudyProblem checkFlood(const nlohmann::json& in);
FloodInputs floodFromJson(const nlohmann::json& in);
nlohmann::json floodToJson(const FloodInputs& f);

// A text from a page's inputs, "" where the key is absent or not a text.
std::string textOf(const nlohmann::json& object, std::string_view key, std::string_view fallback = {});

}  // namespace velmora::io
