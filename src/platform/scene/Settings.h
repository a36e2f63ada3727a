#pragma once
// The deployment settings of a build, data/settings.json: one JSON object holding what is chosen
// at release (advert identifiers, store and support addresses, the UI font, how the house
// adverts behave). Code never carries these values; it asks for them by key.
//
// Reading is strict, because a wrong release value would otherwise surface as a quiet
// misbehaviour far from its cause: a missing or malformed file, a missing key or a value of the
// wrong kind throws DataError naming the file, the line and column, and the key. Dotted keys
// ("houseAds.loadDelaySeconds") reach into nested objects.
//
// Lifetime: a cheap value (it shares the parsed document). The app reads the shipped file at
// start and keeps it as current() for the rest of the process.
#include <memory>
#include <string>
#include <string_view>

namespace zk {

class JsonValue;
struct SceneFile;

class Settings {
public:
    static constexpr const char* kFileName = "settings.json";

    // No file: every key is missing.
    Settings();

    // <dataDir>/settings.json. Throws DataError.
    static Settings read(const std::string& dataDir);
    // `file` names the text in messages. Throws DataError.
    static Settings fromString(std::string_view text, const std::string& file);

    const std::string& file() const;
    bool has(std::string_view key) const;
    // A string with at least one character that is not white space.
    std::string text(std::string_view key) const;
    // A finite number in [min, max].
    double number(std::string_view key, double min, double max) const;
    bool flag(std::string_view key) const;
    // For checks the getters cannot make: throws DataError pointing at the key's value.
    [[noreturn]] void reject(std::string_view key, const std::string& message) const;

    // The settings the app read at start; empty until then.
    static const Settings& current();
    static void setCurrent(Settings settings);

private:
    const JsonValue& require(std::string_view key) const;
    [[noreturn]] void fail(std::string_view key, const JsonValue* at, const std::string& message) const;

    std::shared_ptr<const SceneFile> doc_;
};

} // namespace zk
