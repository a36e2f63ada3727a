#pragma once
// Reads JSON text into positioned values (JsonValue). Strict RFC 8259: no comments, no trailing
// commas, strings must be valid UTF-8, duplicate keys are refused (a silent "last one wins" hides
// designer mistakes). Nesting is limited so hostile input cannot exhaust the stack, and so is the
// count of values one document may make, so it cannot exhaust memory either (the largest scene
// has some 15,000).
#include "platform/scene/JsonValue.h"

#include <string>
#include <string_view>

namespace zk {

class JsonReader {
public:
    static constexpr int kMaxDepth = 128;
    static constexpr std::size_t kMaxValues = std::size_t{1} << 19;

    // Throws DataError naming `file`, the line and column on malformed input.
    static JsonValue parse(std::string_view text, const std::string& file);
};

} // namespace zk
