#include "platform/app/Summary.h"

#include <nlohmann/json.hpp>

namespace zk {
namespace {
using Json = nlohmann::ordered_json;

Json toJsonValue(const Summary::Value& v) {
    return std::visit([](const auto& x) { return Json(x); }, v);
}

// An ordered_json object finds a key by walking its members, so setting n keys one by one takes
// n² steps: a recording's 200,000 saved keys took 50 s. Our maps hold each key once, in order,
// so the members are appended as they come.
template <class Map, class F> Json objectOf(const Map& m, F&& value) {
    Json j = Json::object();
    auto& members = j.get_ref<Json::object_t&>();
    members.reserve(m.size());
    for (const auto& [k, v] : m) members.Json::object_t::Container::emplace_back(k, value(v));
    return j;
}
} // namespace

std::string Summary::toJson() const {
    Json j = objectOf(top_, toJsonValue);
    for (const auto& [k, v] : json_) {
        Json part = Json::parse(v, nullptr, false);
        j[k] = part.is_discarded() ? Json(v) : std::move(part);
    }
    j["counters"] = objectOf(counters_, toJsonValue);
    j["prefs"] = objectOf(prefs_, [](int v) { return Json(v); });
    // Keys or names from data may hold any bytes; never let one abort the summary.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace zk
