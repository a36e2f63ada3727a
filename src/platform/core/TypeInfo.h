#pragma once
// What the engine knows of a component type: its name in scene files, how to create one, its
// designer-set fields and its operations callable by name. Built once per type by TypeBuilder
// (TypeBuilder.h) and listed in the TypeRegistry, which the scene loader, the validator, button
// bindings, messages and tween completions all go through.
#include "platform/core/Arg.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

class Component;
struct TypeInfo;
struct RecordInfo;

enum class FieldKind {
    Bool, Int, Float, String, Vector2, Vector3, Color,
    ObjectRef, ComponentRef, Template, Sprite, Material, Sound,
    Record, Array
};
const char* fieldKindName(FieldKind k);

// The type of a field's value. Arrays name their element type; records their field list.
struct FieldType {
    FieldKind kind;
    // Looked up lazily, so a type may hold references to its own kind.
    const TypeInfo& (*componentType)() = nullptr; // ComponentRef: the type it must point at
    const RecordInfo& (*record)() = nullptr;      // Record
    const FieldType* element = nullptr;      // Array
    void (*copy)(void* dst, const void* src) = nullptr;
    std::size_t (*size)(const void* array) = nullptr;
    void (*resize)(void* array, std::size_t n) = nullptr;
    void* (*at)(void* array, std::size_t i) = nullptr;
};

struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    std::function<void*(void*)> access; // owner (component or record) -> the member
    bool required = false;              // the validator reports it when unset

    void* in(void* owner) const { return access(owner); }
};

// A plain struct of designer fields held inline by its owner (a level record).
struct RecordInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    const FieldInfo* field(std::string_view n) const;
};

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    bool startsSequence = false;
    std::function<void(Component&, const Arg&)> call;
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create; // empty for abstract types
    std::function<bool(const Component&)> isInstance;
    std::vector<FieldInfo> fields; // the base's first
    std::vector<OpInfo> ops;
    int executionOrder = 0;        // lower updates first; equal orders go in scene order

    const FieldInfo* field(std::string_view n) const;
    const OpInfo* op(std::string_view n) const;
    bool isA(const TypeInfo& other) const;
};

class TypeRegistry {
public:
    static void add(const TypeInfo& t);
    static const TypeInfo* find(std::string_view name);
    static const std::vector<const TypeInfo*>& all();
};

// Converts an operation's argument, accepting ints for floats and the reverse. Throws
// std::invalid_argument naming the expected kind on a mismatch.
int argToInt(const Arg& a);
float argToFloat(const Arg& a);
bool argToBool(const Arg& a);
std::string argToString(const Arg& a);

} // namespace zk
