#include "batch.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "calc_case.h"
#include "failure.h"
#include "flow_report.h"

namespace velmora::cli {
namespace {

constexpr std::size_t NONE = static_cast<std::size_t>(-1);

// Where each input the computation reads sits in a row.
struct Layout {
    std::size_t section = NONE;
    std::size_t alpha = NONE;
    std::size_t geometry = NONE;
    std::array<std::size_t, INPUT_COUNT> values;
    Layout() { values.fill(NONE); }
};

std::string_view trimmed(std::string_view t)
{
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    return t;
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (lower(a[k]) != lower(b[k])) return false;
    return true;
}

// Throws Failure(CsvDuplicateColumn) for the leftmost column whose name an
// earlier column already has; a column without a name names nothing.
void checkNamesOnce(const Record& header)
{
    std::vector<std::pair<std::string, std::size_t>> names;  // lower case, column
    for (std::size_t k = 0; k < header.size(); ++k) {
        const std::string_view name = trimmed(header[k]);
        if (name.empty()) continue;
        std::string key(name);
        for (char& c : key) c = lower(c);
        names.emplace_back(std::move(key), k);
    }
    std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::size_t again = NONE;
    for (std::size_t k = 1; k < names.size(); ++k)
        if (names[k].first == names[k - 1].first) again = std::min(again, names[k].second);
    if (again != NONE) throw Failure(ErrorKind::CsvDuplicateColumn, std::string(trimmed(header[again])));
}

Layout readHeader(const Record& header, std::size_t line)
{
    Layout layout;
    bool known = false;
    const auto claim = [&](std::size_t& slot, std::size_t column) {
        slot = column;
        known = true;
    };
    for (std::size_t k = 0; k < header.size(); ++k) {
        const std::string_view name = trimmed(header[k]);
        if (sameName(name, "section")) claim(layout.section, k);
        else if (sameName(name, "alpha")) claim(layout.alpha, k);
        else if (sameName(name, "geometry")) claim(layout.geometry, k);
        else
            for (std::size_t v = 0; v < INPUT_COUNT; ++v)
                if (sameName(name, INPUT_NAMES[v])) claim(layout.values[v], k);
    }
    // most likely a table without its header, whose first row would be lost
    if (!known) throw Failure(ErrorKind::CsvNoKnownColumn, std::to_string(line));
    checkNamesOnce(header);
    return layout;
}

std::string_view column(const Record& row, std::size_t k)
{
    return k == NONE ? std::string_view() : row[k];
}

// A result column's name; outside SI with its unit, as hk_ft.
void resultColumn(CsvWriter& out, std::string_view name, std::string_view unit, const Units& units)
{
    if (units.system == UnitSystem::SI || unit.empty()) {
        out.field(name);
        return;
    }
    std::string named(name);
    named += '_';
    named += unit;
    out.field(named);
}

// The units of the columns hk, ik, h0 and FLOW_COLUMNS, in that order.
std::array<std::string_view, 3 + FLOW_COLUMNS.size()> resultUnits(const Units& u)
{
    return {u.length, "", u.length, u.velocity, "", u.length, u.velocity, u.length, "", ""};
}

}  // namespace

BatchSummary runBatch(CsvReader& in, CsvWriter& out, Language lang, const Model& model)
{
    Record header;
    if (!in.next(header)) throw Failure(ErrorKind::CsvNoHeader, {});
    const Layout layout = readHeader(header, in.line());
    const std::size_t width = header.size();

    for (std::size_t k = 0; k < width; ++k) out.field(header[k]);
    const auto units = resultUnits(*model.units);
    std::size_t next = 0;
    for (std::string_view name : {"hk", "ik", "h0"}) resultColumn(out, name, units[next++], *model.units);
    for (std::string_view name : FLOW_COLUMNS) resultColumn(out, name, units[next++], *model.units);
    for (std::string_view name : {"status", "message"}) out.field(name);
    out.endRecord();

    BatchSummary summary;
    Record row;
    CaseResult result;
    CaseInput input;
    std::string message;
    std::array<std::string, FLOW_COLUMNS.size()> flow;
    while (in.next(row)) {
        if (row.size() != width) throw Failure(ErrorKind::CsvFieldCount, std::to_string(in.line()));
        input.section = column(row, layout.section);
        input.alpha = column(row, layout.alpha);
        for (std::size_t v = 0; v < INPUT_COUNT; ++v) input.values[v] = column(row, layout.values[v]);
        Model rowModel = model;
        const std::string_view geometry = column(row, layout.geometry);
        const std::optional<Geometry> named = geometryNamed(geometry);
        if (named) rowModel.geometry = *named;
        if (named || geometry.find_first_not_of(" \t") == std::string_view::npos) {
            solveCase(input, rowModel, result);
        } else {
            result.error = ErrorKind::UnknownGeometry;
            result.detail.assign(geometry);
            result.texts = {};
            result.geometry.reset();
        }

        for (std::size_t k = 0; k < width; ++k) out.field(row[k]);
        out.field(result.texts.hk);
        out.field(result.texts.ik);
        out.field(result.texts.h0);
        if (result.ok()) {
            flowFields(caseFlow(result.state, result.geometry.get()), flow);
            for (const std::string& f : flow) out.field(f);
            out.field("ok");
            out.field({});
        } else {
            ++summary.failed;
            for (std::size_t k = 0; k < FLOW_COLUMNS.size(); ++k) out.field({});
            out.field("error");
            message = result.message(lang);
            out.field(message);
        }
        out.endRecord();
        ++summary.rows;
    }
    out.flush();
    return summary;
}

BatchSummary runBatch(std::istream& in, const std::string& inName, std::ostream& out, const std::string& outName,
                      Language lang, const Model& model)
{
    CsvReader reader(in, inName);
    CsvWriter writer(out, outName);
    return runBatch(reader, writer, lang, model);
}

}  // namespace velmora::cli
