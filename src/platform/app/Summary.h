#pragma once
// The one-line JSON summary a headless run prints at its end. The engine fills the common part;
// the game adds its outcome and counters.
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace zk {

class Summary {
public:
    using Value = std::variant<bool, long long, unsigned long long, double, std::string, std::vector<std::string>>;
    void set(const std::string& key, Value v) { top_[key] = std::move(v); }
    void counter(const std::string& key, Value v) { counters_[key] = std::move(v); }
    void pref(const std::string& key, int v) { prefs_[key] = v; }
    // A part of its own, written as JSON text (an object or a list); text that is not JSON is
    // kept as a string.
    void setJson(const std::string& key, std::string json) { json_[key] = std::move(json); }
    std::string toJson() const;

private:
    std::map<std::string, Value> top_;
    std::map<std::string, Value> counters_;
    std::map<std::string, int> prefs_;
    std::map<std::string, std::string> json_;
};

} // namespace zk
