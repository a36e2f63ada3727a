#pragma once
// A JSON value that remembers where it was written (line and column), so data errors can point
// at it. Produced by JsonReader; objects keep their members in file order with unique keys.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

struct JsonPos {
    int line = 0;   // 1-based
    int column = 0; // 1-based, in characters (UTF-8 sequences count once)
};

struct JsonMember;

class JsonValue {
public:
    enum class Kind : std::uint8_t { Null, Bool, Number, String, Array, Object };

    Kind kind = Kind::Null;
    JsonPos pos;
    bool boolean = false;
    bool integral = false; // a number written without fraction or exponent
    double number = 0;
    std::string string;
    std::vector<JsonValue> items;    // Array
    std::vector<JsonMember> members; // Object

    bool isNull() const { return kind == Kind::Null; }
    bool isObject() const { return kind == Kind::Object; }
    bool isArray() const { return kind == Kind::Array; }
    bool isString() const { return kind == Kind::String; }
    bool isNumber() const { return kind == Kind::Number; }
    bool isBool() const { return kind == Kind::Bool; }

    // The member's value, or nullptr (also when this is not an object).
    const JsonValue* get(std::string_view key) const;
    const JsonMember* member(std::string_view key) const;
    // "null", "bool", "int", "float", "string", "array" or "object", for messages.
    const char* typeName() const;
};

struct JsonMember {
    std::string key;
    JsonPos keyPos;
    JsonValue value;
};

} // namespace zk
