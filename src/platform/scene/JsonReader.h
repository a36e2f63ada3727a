#pragma once
// Reads JSON text into positioned values (JsonValue). Strict RFC 8259: no comments, no trailing
// commas, strings must be valid UTF-8, duplicate keys are refused (a silent "last one wins" hides
// designer mistakes). Nesting is limited so hostile input cannot exhaust the stack.
#include "platform/scene/JsonValue.h"

#include <string>
#include <string_view>

namespace zk {

class JsonReader {
public:
    static constexpr int kMaxDepth = 128;

    // Throws DataError naming `file`, the line and column on malformed input.
    static JsonValue parse(std::string_view text, const std::string& file);
};

} // namespace zk
