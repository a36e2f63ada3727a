/*
 * Assembles the summary as one JSON object: top-level values, then raw JSON parts, then the
 * counters and prefs objects. The order matters, since a later write to the same key replaces the
 * earlier value.
 */
#include "platform/app/Summary.h"

#include <nlohmann/json.hpp>

namespace zk {
namespace {
nlohmann::json toJsonValue(const Summary::Value& v) {
    return std::visit([](const auto& x) { return nlohmann::json(x); }, v);
}
} // namespace

std::string Summary::toJson() const {
    nlohmann::ordered_json j;
    for (const auto& [k, v] : top_) j[k] = toJsonValue(v);
    for (const auto& [k, v] : json_) {
        // With exceptions off, bad text comes back as a discarded value, which the next line turns
        // into a plain string.
        nlohmann::ordered_json part = nlohmann::ordered_json::parse(v, nullptr, false);
        j[k] = part.is_discarded() ? nlohmann::ordered_json(v) : std::move(part);
    }
    nlohmann::ordered_json c = nlohmann::ordered_json::object();
    for (const auto& [k, v] : counters_) c[k] = toJsonValue(v);
    j["counters"] = c;
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    for (const auto& [k, v] : prefs_) p[k] = v;
    j["prefs"] = p;
    // Keys or names from data may hold any bytes; never let one abort the summary.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace zk
