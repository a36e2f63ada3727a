/*
 * Finds object members by a linear scan in file order and names a value's type for error messages.
 */
#include "platform/scene/JsonValue.h"

namespace zk {

const JsonMember* JsonValue::member(std::string_view key) const {
    for (const auto& m : members)
        if (m.key == key) return &m;
    return nullptr;
}

const JsonValue* JsonValue::get(std::string_view key) const {
    const JsonMember* m = member(key);
    return m ? &m->value : nullptr;
}

const char* JsonValue::typeName() const {
    switch (kind) {
    case Kind::Null: return "null";
    case Kind::Bool: return "bool";
    // 2 gives "int", while 2.0 and 2e0 give "float", because integral records how the number was
    // written.
    case Kind::Number: return integral ? "int" : "float";
    case Kind::String: return "string";
    case Kind::Array: return "array";
    case Kind::Object: return "object";
    }
    return "?";
}

} // namespace zk
