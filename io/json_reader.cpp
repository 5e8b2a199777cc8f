#include "io/json_reader.h"

#include <cmath>
#include <functional>
#include <set>
#include <utility>

namespace velmora::jsonfile {
namespace {

// Watches the parser for keys given twice and for nesting too deep.
class Watch {
public:
    Watch(ErrorKind tooDeep, int maxDepth) : tooDeep_(tooDeep), maxDepth_(maxDepth) {}

    bool operator()(int depth, Json::parse_event_t event, const Json& parsed)
    {
        using E = Json::parse_event_t;
        if (depth > maxDepth_) fault(tooDeep_, std::vector<std::string>{std::to_string(maxDepth_)});
        switch (event) {
        case E::object_start: frames_.emplace_back().list = false; break;
        case E::array_start: frames_.emplace_back().list = true; break;
        case E::key: {
            Frame& f = frames_.back();
            f.key = parsed.get<std::string>();
            if (!f.keys.insert(f.key).second && !duplicate_) duplicate_ = path();
            break;
        }
        case E::object_end:
        case E::array_end:
            frames_.pop_back();
            next();
            break;
        case E::value: next(); break;
        }
        return true;
    }
    const std::optional<std::string>& duplicate() const { return duplicate_; }

private:
    struct Frame {
        bool list = false;
        std::size_t index = 0;
        std::string key;
        std::set<std::string> keys;
    };
    void next()
    {
        if (!frames_.empty() && frames_.back().list) ++frames_.back().index;
    }
    std::string path() const
    {
        Place p;
        for (const Frame& f : frames_) p = f.list ? p.at(f.index) : p.key(f.key);
        return p.text();
    }

    ErrorKind tooDeep_;
    int maxDepth_;
    std::vector<Frame> frames_;
    std::optional<std::string> duplicate_;
};

}  // namespace

Place Place::key(std::string_view k) const
{
    Place p = *this;
    if (!p.text_.empty()) p.text_ += '.';
    p.text_ += k;
    return p;
}

Place Place::at(std::size_t index) const
{
    Place p = *this;
    p.text_ += '[';
    p.text_ += std::to_string(index);
    p.text_ += ']';
    return p;
}

Place Place::named(const std::string& name) const
{
    Place p = *this;
    p.text_ += " (";
    p.text_ += name;
    p.text_ += ')';
    return p;
}

void fault(ErrorKind kind, std::vector<std::string> details)
{
    throw Fault{kind, std::move(details)};
}

void fault(ErrorKind kind, const Place& place)
{
    fault(kind, std::vector<std::string>{place.text()});
}

const Json* find(const Json& object, std::string_view key)
{
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

Json Reader::parse(std::string_view text) const
{
    Watch watch(kinds_.tooDeep, kinds_.maxDepth);
    Json j;
    try {
        j = Json::parse(text.begin(), text.end(), std::ref(watch));
    } catch (const Json::parse_error& e) {
        fault(kinds_.notJson, std::vector<std::string>{std::to_string(e.byte)});
    } catch (const Json::out_of_range& e) {
        if (kinds_.numberTooLarge == ErrorKind::None) fault(kinds_.notJson, std::vector<std::string>{"0"});
        // the parser's message quotes the number
        const std::string_view what = e.what();
        const auto from = what.find('\''), to = what.rfind('\'');
        fault(kinds_.numberTooLarge,
              {std::string(from < to && to != std::string_view::npos ? what.substr(from + 1, to - from - 1) : "")});
    } catch (const Json::exception&) {
        fault(kinds_.notJson, std::vector<std::string>{"0"});
    }
    if (watch.duplicate()) fault(kinds_.duplicateKey, std::vector<std::string>{*watch.duplicate()});
    return j;
}

const Json& Reader::object(const Json& j, const Place& place, std::initializer_list<std::string_view> allowed) const
{
    if (!j.is_object()) fault(kinds_.notObject, place);
    for (const auto& item : j.items()) {
        const std::string& k = item.key();
        if (k == "comment") continue;
        bool known = false;
        for (std::string_view a : allowed) known = known || k == a;
        if (!known) fault(kinds_.unknownKey, place.key(k));
    }
    return j;
}

const Json& Reader::required(const Json& object, std::string_view key, const Place& place) const
{
    const Json* j = find(object, key);
    if (!j) fault(kinds_.missingKey, place.key(key));
    return *j;
}

double Reader::number(const Json& j, const Place& place) const
{
    if (!j.is_number() || !std::isfinite(j.get<double>())) fault(kinds_.notNumber, place);
    return j.get<double>();
}

std::optional<double> Reader::optionalNumber(const Json& object, std::string_view key, const Place& place) const
{
    const Json* j = find(object, key);
    if (!j) return std::nullopt;
    return number(*j, place.key(key));
}

}  // namespace velmora::jsonfile
