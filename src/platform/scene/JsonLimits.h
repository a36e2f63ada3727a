#pragma once
// The files read with nlohmann's parser (animators, materials) keep to the limits of our own
// reader (JsonReader): as deep and as many values as a scene may have, no more. Without them a
// file within its byte cap could still make gigabytes of values.
#include "platform/scene/JsonReader.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

namespace zk {

class JsonLimitError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws nlohmann::json::exception on malformed text, JsonLimitError past a limit.
inline nlohmann::json parseWithinLimits(std::string_view text) {
    std::size_t values = 0;
    const nlohmann::json::parser_callback_t limits = [&values](int depth, nlohmann::json::parse_event_t event,
                                                               nlohmann::json&) {
        using E = nlohmann::json::parse_event_t;
        const bool opens = event == E::object_start || event == E::array_start;
        // An object or array opens at its parent's depth: the top one at 0.
        if (opens && depth + 1 > JsonReader::kMaxDepth)
            throw JsonLimitError(fmt::format("nesting deeper than {} levels", JsonReader::kMaxDepth));
        if ((opens || event == E::value) && ++values > JsonReader::kMaxValues)
            throw JsonLimitError(fmt::format("more than {} values in one document", JsonReader::kMaxValues));
        return true;
    };
    return nlohmann::json::parse(text.begin(), text.end(), limits);
}

} // namespace zk
