/*
 * Describes component types at run time and turns loosely typed operation arguments into the C++
 * type a caller needs. The registry is one list of pointers, filled through TypeRegistry::add and
 * searched by name; fields and operations are then looked up on the TypeInfo found. Lookups scan
 * in order and give null when nothing matches, while the argTo functions throw instead.
 */
#include "platform/core/TypeInfo.h"

#include <stdexcept>

namespace zk {

const char* fieldKindName(FieldKind k) {
    switch (k) {
    case FieldKind::Bool: return "bool";
    case FieldKind::Int: return "int";
    case FieldKind::Float: return "float";
    case FieldKind::String: return "string";
    case FieldKind::Vector2: return "vector2";
    case FieldKind::Vector3: return "vector";
    case FieldKind::Color: return "colour";
    case FieldKind::ObjectRef: return "object reference";
    case FieldKind::ComponentRef: return "component reference";
    case FieldKind::Template: return "template";
    case FieldKind::Sprite: return "sprite";
    case FieldKind::Material: return "material";
    case FieldKind::Sound: return "sound clip";
    case FieldKind::Record: return "record";
    case FieldKind::Array: return "array";
    }
    // There is no default label: a kind added to the enum needs its own case above or it reads as
    // "?".
    return "?";
}

const char* argKindName(ArgKind k) {
    switch (k) {
    case ArgKind::None: return "nothing";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::Bool: return "bool";
    case ArgKind::String: return "string";
    case ArgKind::Object: return "object";
    }
    return "?";
}

const FieldInfo* RecordInfo::field(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

// The first match wins and base fields come first, so a name repeated in a derived type gives the
// base's field.
const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view n) const {
    for (const auto& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

// Compares addresses up the base chain, so a type counts as its own kind but a copy of a TypeInfo
// would not match.
bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

namespace {
std::vector<const TypeInfo*>& types() {
    // Built on first use, so types can register from static initialisers whatever order those run
    // in.
    static std::vector<const TypeInfo*> v;
    return v;
}
} // namespace

void TypeRegistry::add(const TypeInfo& t) {
    // The list keeps the pointer, so t must outlive it. Only the same address is skipped, not an
    // equal name.
    for (const TypeInfo* e : types())
        if (e == &t) return;
    types().push_back(&t);
}

const TypeInfo* TypeRegistry::find(std::string_view name) {
    for (const TypeInfo* t : types())
        if (t->name == name) return t;
    return nullptr;
}

const std::vector<const TypeInfo*>& TypeRegistry::all() { return types(); }

namespace {
[[noreturn]] void mismatch(const char* want, const Arg& a) {
    throw std::invalid_argument(std::string("expected ") + want + ", got " + argKindName(argKindOf(a)));
}
} // namespace

int argToInt(const Arg& a) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    // The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
    if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
    if (auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
    mismatch("int", a);
}

float argToFloat(const Arg& a) {
    if (auto* f = std::get_if<float>(&a)) return *f;
    // A bool is refused here, though argToInt takes one as 1 or 0.
    if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
    mismatch("float", a);
}

bool argToBool(const Arg& a) {
    if (auto* b = std::get_if<bool>(&a)) return *b;
    if (auto* i = std::get_if<int>(&a)) return *i != 0;
    mismatch("bool", a);
}

std::string argToString(const Arg& a) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    mismatch("string", a);
}

} // namespace zk
