#include "errors.h"

#include <array>
#include <cstdlib>

namespace velmora {
namespace {

struct Entry {
    ErrorKind kind;
    std::string_view key;
    std::string_view chinese;
    std::string_view english;
};

constexpr std::array catalogue{
    Entry{ErrorKind::None, "ok", "", ""},
    Entry{ErrorKind::NoSection, "no-section",
          "尚未选择断面形式：请先从菜单中选择一种断面。",
          "No section has been chosen yet: choose a section from the menu first."},
    Entry{ErrorKind::ZeroDischarge, "zero-discharge",
          "明渠流量Q为零或未输入：请输入大于零的流量。",
          "The discharge Q is zero or not given: enter a discharge greater than zero."},
    Entry{ErrorKind::NegativeDischarge, "negative-discharge",
          "明渠流量Q为负：流量须大于零。",
          "The discharge Q is negative: it must be greater than zero."},
    Entry{ErrorKind::ZeroRoughness, "zero-roughness",
          "明渠糙率n为零或未输入：请输入糙率（如混凝土衬砌约0.014）。",
          "The roughness n is zero or not given: enter a roughness coefficient (about 0.014 for concrete lining)."},
    Entry{ErrorKind::NegativeRoughness, "negative-roughness",
          "明渠糙率n为负：糙率须大于零。",
          "The roughness n is negative: it must be greater than zero."},
    Entry{ErrorKind::MissingSectionParameter, "missing-section-parameter",
          "缺少断面参数F：请输入底宽、抛物线系数或半径。",
          "The section parameter F is missing: enter the bottom width, parabola coefficient or radius."},
    Entry{ErrorKind::NegativeSectionParameter, "negative-section-parameter",
          "断面参数F为负：须大于零。",
          "The section parameter F is negative: it must be greater than zero."},
    Entry{ErrorKind::MissingSideSlope, "missing-side-slope",
          "缺少边坡系数m：三角形断面须输入大于零的边坡系数。",
          "The side-slope coefficient m is missing: a triangular section needs m greater than zero."},
    Entry{ErrorKind::NegativeSideSlope, "negative-side-slope",
          "边坡系数m为负：须为零或正数。",
          "The side-slope coefficient m is negative: it must be zero or positive."},
    Entry{ErrorKind::MissingArcAngle, "missing-arc-angle",
          "缺少U型底部园心角：请输入0到360度之间的角度。",
          "The arc angle theta0 of the U section is missing: enter an angle between 0 and 360 degrees."},
    Entry{ErrorKind::ArcAngleOutOfRange, "arc-angle-out-of-range",
          "U型底部园心角须大于0度且不大于360度。",
          "The arc angle theta0 of the U section must be greater than 0 and at most 360 degrees."},
    Entry{ErrorKind::InvalidAlpha, "invalid-alpha",
          "动能系数须为正数：{}",
          "The kinetic-energy coefficient must be a positive number: {}"},
    Entry{ErrorKind::InvalidGravity, "invalid-gravity",
          "重力加速度g须为正数：{}",
          "The gravitational acceleration g must be a positive number: {}"},
    Entry{ErrorKind::NumberTooLarge, "number-too-large",
          "输入的数值过大，超出计算范围。",
          "A number is too large to compute with."},
    Entry{ErrorKind::SeriesOutOfRange, "series-out-of-range",
          "抛物线断面的湿周级数在此水深已不能描述断面：F×h超过(1+√3)/2≈1.366，级数算出的湿周不再随水深增大，无物理解。",
          "The parabola's wetted-perimeter series no longer describes the section at this depth: F times h is above "
          "(1 + sqrt 3)/2 = 1.366, where the series perimeter stops growing with depth. No physical solution."},
    Entry{ErrorKind::PipeOverCapacity, "pipe-over-capacity",
          "流量超过圆管的最大过流能力，不存在正常水深。",
          "The discharge exceeds what the circular pipe can carry: there is no normal depth."},
    Entry{ErrorKind::NoPhysicalSolution, "no-physical-solution",
          "在此断面内找不到有物理意义的水深，请检查输入数据。",
          "No physically meaningful depth exists in this section: check the input."},
    Entry{ErrorKind::NoConvergence, "no-convergence",
          "迭代计算不收敛，请检查输入数据。",
          "The iteration did not converge: check the input."},
    Entry{ErrorKind::FlatOrAdverseSlope, "flat-or-adverse-slope",
          "底坡i为零或为负（平坡或逆坡）：不存在正常水深。",
          "The bed slope i is zero or negative (flat or adverse): there is no normal depth."},
    Entry{ErrorKind::DepthNotPositive, "depth-not-positive",
          "给定的正常水深须大于零。",
          "The given normal depth must be greater than zero."},
    Entry{ErrorKind::DepthAboveSection, "depth-above-section",
          "给定水深超出断面范围（圆管已满，或抛物线湿周级数在此水深已不能描述断面）。",
          "The given depth lies outside the section (a full pipe, or a parabola where its perimeter series no longer "
          "describes the section)."},
    Entry{ErrorKind::DepthAboveCapacity, "depth-above-capacity",
          "给定水深高于圆管最大流量对应的水深（约0.938倍管径），不可能是正常水深。",
          "The given depth is above the pipe's depth of greatest discharge (about 0.938 of the diameter): it cannot be a normal depth."},
    Entry{ErrorKind::WidthWouldBeNegative, "width-would-be-negative",
          "此水深下仅两侧边坡的过流量已超过Q：底宽须为负，无解。",
          "At this depth the side slopes alone carry more than Q: the bottom width would have to be negative."},
    Entry{ErrorKind::NoRadius, "no-radius",
          "没有管径能以此水深通过流量Q：能容纳此水深的最小圆管过流量已超过Q。",
          "No pipe radius gives this depth for Q: the smallest pipe that holds the depth already carries more."},
    Entry{ErrorKind::NoParabolaCoefficient, "no-parabola-coefficient",
          "没有抛物线系数能在此水深下通过如此小的流量Q。",
          "No parabola coefficient carries so small a discharge Q at this depth."},
    Entry{ErrorKind::TriangleHasNoParameter, "triangle-no-parameter",
          "三角形断面没有断面参数F，无法反算。",
          "A triangular section has no section parameter F to solve for."},
    Entry{ErrorKind::DepthNotReproduced, "depth-not-reproduced",
          "反算值代入后算得的正常水深与给定水深不符。",
          "With the value found, the computed normal depth is not the given depth."},
    Entry{ErrorKind::UnreadableDischarge, "unreadable-discharge",
          "明渠流量Q中读不出数值：请用半角数字输入，如10或2.5。",
          "No number can be read from the discharge Q: write it in digits, such as 10 or 2.5."},
    Entry{ErrorKind::UnreadableRoughness, "unreadable-roughness",
          "明渠糙率n中读不出数值：请用半角数字输入，如0.014。",
          "No number can be read from the roughness n: write it in digits, such as 0.014."},
    Entry{ErrorKind::UnreadableSectionParameter, "unreadable-section-parameter",
          "断面参数F中读不出数值：请用半角数字输入，如2或0.5。",
          "No number can be read from the section parameter F: write it in digits, such as 2 or 0.5."},
    Entry{ErrorKind::UnreadableSlope, "unreadable-slope",
          "明渠底坡i中读不出数值：请用半角数字输入，如0.001。",
          "No number can be read from the bed slope i: write it in digits, such as 0.001."},
    Entry{ErrorKind::UnreadableSideSlope, "unreadable-side-slope",
          "边坡系数m中读不出数值：请用半角数字输入，如1.5。",
          "No number can be read from the side-slope coefficient m: write it in digits, such as 1.5."},
    Entry{ErrorKind::UnreadableArcAngle, "unreadable-arc-angle",
          "U型底部园心角中读不出数值：请用半角数字输入度数，如180。",
          "No number can be read from the arc angle theta0 of the U section: write it in degrees, in digits, such as 180."},
    Entry{ErrorKind::PictureUnreadable, "picture-unreadable",
          "无法读取断面图片：{}",
          "Cannot read the section picture: {}"},
    Entry{ErrorKind::UnknownSection, "unknown-section",
          "未知的断面形式：{}（可用 rect、trapezoid、triangle、parabola、u、circle 或 1 到 6）",
          "Unknown section: {} (use rect, trapezoid, triangle, parabola, u, circle or 1 to 6)"},
    Entry{ErrorKind::UsageError, "usage",
          "命令行参数有误：{}",
          "Invalid command line: {}"},
    Entry{ErrorKind::InputUnreadable, "input-unreadable",
          "无法读取输入文件：{}",
          "Cannot read the input file: {}"},
    Entry{ErrorKind::MalformedInput, "malformed-input",
          "输入文件格式有误：{}",
          "Malformed input: {}"},
    Entry{ErrorKind::OutputUnwritable, "output-unwritable",
          "无法写出输出文件：{}",
          "Cannot write the output file: {}"},
    Entry{ErrorKind::CsvUnterminatedQuote, "csv-unterminated-quote",
          "输入第{}行：引号未闭合。",
          "Line {}: a quoted field is not closed."},
    Entry{ErrorKind::CsvTextAfterQuote, "csv-text-after-quote",
          "输入第{}行：右引号之后还有文字。",
          "Line {}: text follows a closing quote."},
    Entry{ErrorKind::CsvFieldCount, "csv-field-count",
          "输入第{}行：字段数与表头不符。",
          "Line {}: the number of fields differs from the header."},
    Entry{ErrorKind::CsvDuplicateColumn, "csv-duplicate-column",
          "表头中列名重复：{}",
          "A column is named twice in the header: {}"},
    Entry{ErrorKind::CsvNoHeader, "csv-no-header",
          "输入没有表头行。",
          "The input has no header row."},
    Entry{ErrorKind::MissingSection, "missing-section",
          "未给出断面形式：请给出 rect、trapezoid、triangle、parabola、u、circle 或 1 到 6。",
          "No section is given: name one (rect, trapezoid, triangle, parabola, u, circle) or give its code 1 to 6."},
    Entry{ErrorKind::UnknownGeometry, "unknown-geometry",
          "未知的几何模式：{}（可用 classic 或 exact）",
          "Unknown geometry: {} (use classic or exact)"},
    Entry{ErrorKind::CsvNoKnownColumn, "csv-no-known-column",
          "输入第{}行：表头中没有任何可读的列名（section、alpha、geometry、Q、n、F、i、m、theta0）。",
          "Line {}: the header names none of the columns section, alpha, geometry, Q, n, F, i, m, theta0."},
    Entry{ErrorKind::CsvTooManyFields, "csv-too-many-fields",
          "输入第{}行：一行的字段超过10000个。",
          "Line {}: a record has more than 10000 fields."},
    Entry{ErrorKind::CsvFieldTooLong, "csv-field-too-long",
          "输入第{}行：一个字段超过1 MiB（1048576字节）。",
          "Line {}: a field is longer than 1 MiB (1048576 bytes)."},
    Entry{ErrorKind::CsvRecordTooLong, "csv-record-too-long",
          "输入第{}行：一行超过16 MiB（16777216字节）。",
          "Line {}: a record is longer than 16 MiB (16777216 bytes)."},
    Entry{ErrorKind::EmptyFileName, "empty-file-name",
          "{}的文件名为空。",
          "The file name given to {} is empty."},
    Entry{ErrorKind::StandardOutputShared, "standard-output-shared",
          "{}要写到标准输出，但标准输出已有另一项输出：请给它一个文件名。",
          "{} writes to standard output, which another output already takes: give it a file name."},
    Entry{ErrorKind::DrawingNotFinite, "drawing-not-finite",
          "无法绘图：图中有坐标不是有限数值或大得无法绘出。",
          "The drawing cannot be made: a coordinate in it is not a finite number or too large to draw."},
    Entry{ErrorKind::ProfileLengthInvalid, "profile-length-invalid",
          "河段长度须为大于零的有限数：{}",
          "The reach length must be a finite number greater than zero: {}"},
    Entry{ErrorKind::ProfileStepInvalid, "profile-step-invalid",
          "断面间距须为大于零的有限数：{}",
          "The station step must be a finite number greater than zero: {}"},
    Entry{ErrorKind::ProfileTooManyStations, "profile-too-many-stations",
          "计算断面过多（{}个），最多1000000个：请加大断面间距。",
          "Too many stations ({}); at most 1,000,000 are allowed: choose a larger step."},
    Entry{ErrorKind::ProfileControlNotPositive, "profile-control-not-positive",
          "控制水深须为大于零的有限数：{}",
          "A control depth must be a finite number greater than zero: {}"},
    Entry{ErrorKind::ProfileControlAboveSection, "profile-control-above-section",
          "控制水深{}达到或超过封闭断面的顶部（{}）：管道将满管有压流动，这不是明渠水面线。",
          "The control depth {} reaches the top of the closed section ({}): the conduit would flow full "
          "under pressure, which is not a free-surface profile."},
    Entry{ErrorKind::ProfileNoControlLeft, "profile-no-control",
          "没有可用的控制水深：请给出高于临界水深{}的下游水深（缓流），或低于它的上游水深（急流）。",
          "No usable control remains: give a downstream depth above the critical depth {} (subcritical "
          "flow) or an upstream depth below it (supercritical flow)."},
    Entry{ErrorKind::ProfileDownstreamFreeOverfall, "profile-free-overfall",
          "下游水深{}低于临界水深{}，维持不住缓流：水流在下游端自由跌落，在该处通过临界水深，水面线从临界水深起算。",
          "The downstream depth {} is below the critical depth {} and cannot hold the subcritical flow: "
          "the water falls freely at the downstream end, passing through the critical depth there, and the "
          "profile starts from it."},
    Entry{ErrorKind::ProfileDownstreamIgnoredSteep, "profile-downstream-ignored",
          "陡坡上的下游水深{}不高于临界水深{}：急流不受下游控制，此水深对本河段没有影响。",
          "On this steep slope the downstream depth {} is not above the critical depth {}: supercritical "
          "flow is not controlled from downstream, so this depth has no effect on the reach."},
    Entry{ErrorKind::ProfileUpstreamCriticalSteep, "profile-upstream-critical",
          "陡坡上的上游水深{}高于临界水深{}，维持不住：水流在上游端通过临界水深，再向正常水深降落（S2）。",
          "On this steep slope the upstream depth {} is above the critical depth {} and cannot hold: the "
          "flow passes through the critical depth at the upstream end and draws down towards the normal "
          "depth (S2)."},
    Entry{ErrorKind::ProfileUpstreamIgnoredSubcritical, "profile-upstream-ignored",
          "上游水深{}不低于临界水深{}：缓流由下游控制，此上游水深不能作为控制条件，未予采用。",
          "The upstream depth {} is not below the critical depth {}: subcritical flow is controlled from "
          "downstream, so this depth cannot act as a control and is not used."},
    Entry{ErrorKind::ProfileCriticalGoingUpstream, "profile-critical-upstream",
          "由下游控制向上游推算的水面线在 x = {} 处达到临界水深：其上游必为急流，其间有水跃；请给出上游水深以确定水跃位置。",
          "The profile computed upstream from the downstream control reaches the critical depth at x = {}: "
          "upstream of it the flow must be supercritical, with a hydraulic jump between; give the upstream "
          "depth to place the jump."},
    Entry{ErrorKind::ProfileCriticalGoingDownstream, "profile-critical-downstream",
          "由上游控制向下游推算的急流水面线在 x = {} 处达到临界水深：水流须在此之前经水跃转为缓流；请给出下游水深以确定水跃位置。",
          "The supercritical profile computed downstream from the upstream control reaches the critical "
          "depth at x = {}: the flow must turn subcritical through a hydraulic jump before that point; "
          "give the downstream depth to place the jump."},
    Entry{ErrorKind::ProfileSectionFull, "profile-section-full",
          "水面线在 x = {} 处达到封闭断面的顶部：此后为满管有压流，未予计算。",
          "The profile reaches the top of the closed section at x = {}: beyond it the conduit flows full "
          "under pressure, which is not computed."},
    Entry{ErrorKind::ProfileJumpSweptOut, "profile-jump-swept-out",
          "水跃被冲出河段：下游端的急流水深{}的共轭水深为{}，高于该处水深{}；水流以急流离开河段。",
          "The hydraulic jump is swept out of the reach: at the downstream end the supercritical depth {} "
          "has a sequent depth of {}, above the depth {} there; the flow leaves the reach supercritical."},
    Entry{ErrorKind::ProfileJumpDrowned, "profile-jump-drowned",
          "水跃被淹没：上游水深{}的共轭水深为{}，低于下游控制在该处形成的水深{}；水跃被推至上游端（闸孔淹没出流）。",
          "The hydraulic jump is drowned: the sequent depth of the upstream depth {} is {}, below the "
          "depth {} that the downstream control sets there; the jump is pushed against the upstream end "
          "(a submerged gate outlet)."},
    Entry{ErrorKind::SurveyTooFewPoints, "survey-too-few-points",
          "实测断面至少需要3个测点，现只有{}个。",
          "A surveyed section needs at least 3 points; it has {}."},
    Entry{ErrorKind::SurveyTooManyPoints, "survey-too-many-points",
          "实测断面测点超过100000个（第{}行起）。",
          "A surveyed section has more than 100,000 points (from line {} on)."},
    Entry{ErrorKind::SurveyCoordinateMissing, "survey-coordinate-missing",
          "测点第{}行：缺少起点距或高程。",
          "Point on line {}: the station or the elevation is missing."},
    Entry{ErrorKind::SurveyCoordinateNotFinite, "survey-coordinate-not-finite",
          "测点第{}行：起点距或高程不是有限的数值。",
          "Point on line {}: the station or the elevation is not a finite number."},
    Entry{ErrorKind::SurveyOverhang, "survey-overhang",
          "测点第{}行：起点距比前一点小（倒悬岸坡），测点须自左向右排列。",
          "Point on line {}: the station is less than the one before (an overhang); points run from left to right."},
    Entry{ErrorKind::SurveyRoughnessMissing, "survey-roughness-missing",
          "测点第{}行：缺少糙率n（在文件中给出n列，或用--n给出全断面糙率）。",
          "Point on line {}: the roughness n is missing (give an n column in the file, or --n for the whole section)."},
    Entry{ErrorKind::SurveyRoughnessNotPositive, "survey-roughness-not-positive",
          "测点第{}行：糙率n须为大于零的有限数值。",
          "Point on line {}: the roughness n must be a finite number greater than zero."},
    Entry{ErrorKind::SurveyNoLowPoint, "survey-no-low-point",
          "实测断面所有测点高程相同，没有可以蓄水的低处。",
          "All points of the surveyed section lie at one elevation: there is no low point to hold water."},
    Entry{ErrorKind::SurveyPointsHeader, "survey-points-header",
          "测点文件的表头须为 station,elevation 及可选的 n：{}",
          "The points file's header must name the columns station, elevation and optionally n: {}"},
    Entry{ErrorKind::SurveyBanksOutside, "survey-banks-outside",
          "滩槽分界点 {} 须在测点起点距范围之内，且左岸小于右岸。",
          "The bank stations {} must lie within the surveyed stations, the left one less than the right one."},
    Entry{ErrorKind::SurveyOptionNotApplicable, "survey-option-not-applicable",
          "选项 {} 不适用于此断面。",
          "The option {} does not apply to this section."},
    Entry{ErrorKind::SurveyPointsNotGiven, "survey-points-not-given",
          "实测断面须用 --points 给出测点文件。",
          "A surveyed section needs its points file, given with --points."},
    Entry{ErrorKind::SurveyRoughnessTwice, "survey-roughness-twice",
          "测点文件已有n列，不能再用--n给出糙率。",
          "The points file has an n column: the roughness cannot also be given with --n."},
    Entry{ErrorKind::SurveyRoughnessNotUniform, "survey-roughness-not-uniform",
          "反算糙率要求全断面只有一个糙率（用--n给出，文件中不含n列）。",
          "Solving for n needs one roughness for the whole section (given with --n, no n column in the file)."},
    Entry{ErrorKind::SurveyWallLeft, "survey-wall-left",
          "水位高于断面左端点（高程 {} m），左端按竖直边墙延伸计算。",
          "The water level is above the left end point (elevation {} m): the section is extended there by a vertical wall."},
    Entry{ErrorKind::SurveyWallRight, "survey-wall-right",
          "水位高于断面右端点（高程 {} m），右端按竖直边墙延伸计算。",
          "The water level is above the right end point (elevation {} m): the section is extended there by a vertical wall."},
    Entry{ErrorKind::InvalidArgument, "invalid-argument",
          "参数有误：{}",
          "Invalid argument: {}"},
    Entry{ErrorKind::ProfileControlTooDeep, "profile-control-too-deep",
          "控制水深{}超过{}，比任何河流或水库都深：请检查输入的数值。",
          "The control depth {} is above {}, deeper than any river or reservoir: check the number."},
    Entry{ErrorKind::ProfileUpstreamBetweenCriticalDepths, "profile-upstream-between-critical",
          "上游水深{}位于此断面的两个临界水深{}与{}之间，该处水流为缓流：缓流由下游控制，此上游水深不能作为控制条件，未予采用。",
          "The upstream depth {} lies between the section's two critical depths {} and {}, where the flow is "
          "subcritical: subcritical flow is controlled from downstream, so this depth cannot act as a control "
          "and is not used."},
    Entry{ErrorKind::ProfileDownstreamBetweenCriticalDepths, "profile-downstream-between-critical",
          "下游水深{}位于此断面的两个临界水深{}与{}之间，该处水流为急流：急流不受下游控制，此下游水深不能作为控制条件，未予采用。",
          "The downstream depth {} lies between the section's two critical depths {} and {}, where the flow is "
          "supercritical: supercritical flow is not controlled from downstream, so this depth cannot act as a "
          "control and is not used."},
    Entry{ErrorKind::ProfileDownstreamIgnoredCritical, "profile-downstream-ignored-critical",
          "临界坡上的下游水深{}不高于临界水深{}（临界坡上它也是正常水深）：水流以临界水深到达下游端，不受下游控制，此水深对本河段没有影响。",
          "On this critical slope the downstream depth {} is not above the critical depth {}, which is here also "
          "the normal depth: the flow arrives at the critical depth and is not controlled from downstream, so "
          "this depth has no effect on the reach."},
    Entry{ErrorKind::ProfileUpstreamCriticalOnCriticalSlope, "profile-upstream-critical-slope",
          "临界坡上的上游水深{}高于临界水深{}，维持不住：水流在上游端通过临界水深，此后以该水深（临界坡上它也是正常水深）均匀流动（N）。",
          "On this critical slope the upstream depth {} is above the critical depth {} and cannot hold: the flow "
          "passes through the critical depth at the upstream end and goes on at it as uniform flow (N), the "
          "critical depth being here also the normal depth."},
    Entry{ErrorKind::ProfileJumpSweptOutAboveTop, "profile-jump-swept-out-above-top",
          "水跃被冲出河段：下游端的急流水深{}的共轭水深将高于断面顶部（{}），该处水深{}不能形成水跃；水流以急流离开河段。",
          "The hydraulic jump is swept out of the reach: at the downstream end the supercritical depth {} would "
          "have a sequent depth above the top of the section ({}), which the depth {} there cannot give; "
          "the flow leaves the reach supercritical."},
    Entry{ErrorKind::ProfileControlTooShallow, "profile-control-too-shallow",
          "控制水深{}不到临界水深{}的百万分之一：没有这样薄的水流，请检查输入的数值。",
          "The control depth {} is less than a millionth of the critical depth {}: no water flows that thin; "
          "check the number."},
    Entry{ErrorKind::ProfileNormalDepthTooShallow, "profile-normal-depth-too-shallow",
          "正常水深{}不到临界水深{}的百万分之一：没有这样薄的水流，请检查底坡和糙率。",
          "The normal depth {} is less than a millionth of the critical depth {}: no water flows that thin; "
          "check the slope and the roughness."},
    Entry{ErrorKind::ProfileReachTooLong, "profile-reach-too-long",
          "河段长度{}超过{}，比任何河流都长：请检查输入的数值。",
          "The reach length {} is above {}, longer than any river: check the number."},
};

const Entry& entryFor(ErrorKind kind)
{
    for (const Entry& e : catalogue)
        if (e.kind == kind) return e;
    return catalogue[0];
}

}  // namespace

std::string errorText(ErrorKind kind, Language lang, std::string_view detail)
{
    const Entry& e = entryFor(kind);
    std::string text(lang == Language::Chinese ? e.chinese : e.english);
    if (const auto at = text.find("{}"); at != std::string::npos) text.replace(at, 2, detail);
    return text;
}

std::string errorText(ErrorKind kind, Language lang, const std::vector<std::string>& details)
{
    const Entry& e = entryFor(kind);
    std::string text(lang == Language::Chinese ? e.chinese : e.english);
    std::size_t from = 0;
    for (const std::string& d : details) {
        const auto at = text.find("{}", from);
        if (at == std::string::npos) break;
        text.replace(at, 2, d);
        from = at + d.size();
    }
    return text;
}

std::string_view errorKey(ErrorKind kind)
{
    return entryFor(kind).key;
}

std::size_t errorKindCount()
{
    return catalogue.size();
}

Language languageFromEnvironment()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return std::string_view(value).substr(0, 2) == "zh" ? Language::Chinese : Language::English;
    }
    return Language::English;
}

}  // namespace velmora
