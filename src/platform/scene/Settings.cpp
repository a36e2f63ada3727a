/*
 * Parses a JSON document and answers typed lookups on it by dotted key. Both factories refuse a
 * root that is not an object, so lookups start from one. The typed getters go through require(),
 * which walks down the nested objects, and then check the value's kind themselves; has() walks the
 * same way but returns false instead of throwing. Failed lookups and checks end in fail(), which
 * adds file and position.
 */
#include "platform/scene/Settings.h"

#include "platform/scene/DataError.h"
#include "platform/scene/SceneFile.h"

#include <cmath>
#include <fmt/format.h>

namespace zk {
namespace {

Settings& currentSettings() {
    static Settings settings;
    return settings;
}

// file() returns a reference, so the fallback name needs a std::string that outlives the call.
const std::string& noFile() {
    static const std::string name = Settings::kFileName;
    return name;
}

} // namespace

Settings::Settings() = default;

Settings Settings::read(const std::string& dataDir) {
    Settings s;
    s.doc_ = SceneFile::read(dataDir, kFileName);
    if (!s.doc_->root.isObject())
        throw DataError(DataIssue{s.doc_->file, s.doc_->root.pos.line, s.doc_->root.pos.column, "",
                                  fmt::format("expected an object, got {}", s.doc_->root.typeName())});
    return s;
}

Settings Settings::fromString(std::string_view text, const std::string& file) {
    Settings s;
    s.doc_ = SceneFile::fromString(text, file);
    if (!s.doc_->root.isObject())
        throw DataError(DataIssue{file, s.doc_->root.pos.line, s.doc_->root.pos.column, "",
                                  fmt::format("expected an object, got {}", s.doc_->root.typeName())});
    return s;
}

const std::string& Settings::file() const { return doc_ ? doc_->file : noFile(); }

bool Settings::has(std::string_view key) const {
    if (!doc_) return false;
    const JsonValue* v = &doc_->root;
    for (std::size_t at = 0;;) {
        const std::size_t dot = key.find('.', at);
        v = v->get(key.substr(at, dot == std::string_view::npos ? std::string_view::npos : dot - at));
        if (!v) return false;
        if (dot == std::string_view::npos) return true;
        at = dot + 1;
    }
}

const JsonValue& Settings::require(std::string_view key) const {
    // fail() does not return, so doc_ is non-null from here on.
    if (!doc_) fail(key, nullptr, "missing (no settings were read)");
    const JsonValue* v = &doc_->root;
    for (std::size_t at = 0;;) {
        // For "houseAds.loadDelaySeconds" the dot is at 8: the first part is characters 0 to 7,
        // and the next search starts at 9.
        const std::size_t dot = key.find('.', at);
        const std::string_view part = key.substr(at, dot == std::string_view::npos ? std::string_view::npos : dot - at);
        // The message names the path walked so far without its trailing dot: with at = 9 that is
        // "houseAds".
        if (!v->isObject()) fail(key, v, fmt::format("expected an object at '{}', got {}", key.substr(0, at ? at - 1 : 0), v->typeName()));
        const JsonValue* next = v->get(part);
        // A missing key has no value to point at, so its line and column are reported as 0.
        if (!next) fail(key, nullptr, "missing");
        v = next;
        if (dot == std::string_view::npos) return *v;
        at = dot + 1;
    }
}

void Settings::fail(std::string_view key, const JsonValue* at, const std::string& message) const {
    throw DataError(DataIssue{file(), at ? at->pos.line : 0, at ? at->pos.column : 0, std::string(key), message});
}

std::string Settings::text(std::string_view key) const {
    const JsonValue& v = require(key);
    if (!v.isString()) fail(key, &v, fmt::format("expected a string, got {}", v.typeName()));
    // White space only counts as empty; other text is returned untrimmed.
    if (v.string.find_first_not_of(" \t\r\n") == std::string::npos) fail(key, &v, "must not be empty");
    return v.string;
}

double Settings::number(std::string_view key, double min, double max) const {
    const JsonValue& v = require(key);
    if (!v.isNumber()) fail(key, &v, fmt::format("expected a number, got {}", v.typeName()));
    // NaN compares false with both bounds, so only the isfinite test stops it.
    if (!std::isfinite(v.number) || v.number < min || v.number > max)
        fail(key, &v, fmt::format("{} is outside {} to {}", v.number, min, max));
    return v.number;
}

bool Settings::flag(std::string_view key) const {
    const JsonValue& v = require(key);
    if (!v.isBool()) fail(key, &v, fmt::format("expected true or false, got {}", v.typeName()));
    return v.boolean;
}

void Settings::reject(std::string_view key, const std::string& message) const {
    // Asking has() first keeps the caller's message for an absent key, where require() would throw
    // "missing" instead.
    const JsonValue* at = has(key) ? &require(key) : nullptr;
    fail(key, at, message);
}

const Settings& Settings::current() { return currentSettings(); }

// References from current() see the new values; one from its file() may dangle once the old
// document is released.
void Settings::setCurrent(Settings settings) { currentSettings() = std::move(settings); }

} // namespace zk
