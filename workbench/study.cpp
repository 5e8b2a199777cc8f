#include "workbench/study.h"

#include <fstream>
#include <sstream>

namespace velmora::workbench {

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
    // a minor release writes 1.1, 1.2...: what it adds is passed over here
    const double v = version->get<double>();
    if (!(v >= 1)) {
        out.problem = {ErrorKind::StudyUnknownValue, {"version", version->dump(), std::to_string(STUDY_VERSION)}};
        return out;
    }
    if (!(v < STUDY_VERSION + 1)) {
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
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out.problem = {ErrorKind::StudyUnreadable, {path}};
        return out;
    }
    std::string text;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > MAX_STUDY_BYTES) {
            out.problem = {ErrorKind::StudyUnreadable, {path}};
            return out;
        }
    }
    if (in.bad()) {
        out.problem = {ErrorKind::StudyUnreadable, {path}};
        return out;
    }
    return readStudyText(text);
}

std::string studyText(const Study& study)
{
    // nlohmann keeps keys sorted; the frame is written in reading order by hand
    json pages = study.pages.is_object() ? study.pages : json::object();
    std::string out = "{\n  \"format\": " + json(STUDY_FORMAT).dump() + ",\n  \"version\": " +
                      std::to_string(STUDY_VERSION) + ",\n  \"title\": " +
                      json(study.title).dump(-1, ' ', false, json::error_handler_t::replace) + ",\n  \"pages\": ";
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

std::string textOf(const json& object, std::string_view key, std::string_view fallback)
{
    if (!object.is_object()) return std::string(fallback);
    const auto it = object.find(std::string(key));
    if (it == object.end() || !it->is_string()) return std::string(fallback);
    return it->get<std::string>();
}

}  // namespace velmora::workbench
