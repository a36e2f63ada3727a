/*
 * Lists the binding's fields for the record builder and picks the argument its operation gets: one
 * stored in the binding, or the value the event carries.
 */
#include "platform/ui/ButtonBinding.h"

#include "platform/core/TypeBuilder.h"

namespace zk {

void ButtonBinding::describe(RecordBuilder<ButtonBinding>& b) {
    b.field("target", &ButtonBinding::target, Required);
    b.field("component", &ButtonBinding::component);
    b.field("op", &ButtonBinding::op, Required);
    b.field("argType", &ButtonBinding::argType);
    b.field("intArg", &ButtonBinding::intArg);
    b.field("floatArg", &ButtonBinding::floatArg);
    b.field("stringArg", &ButtonBinding::stringArg);
    b.field("boolArg", &ButtonBinding::boolArg);
    b.field("objectArg", &ButtonBinding::objectArg);
}

// Only the field named by argType is read, whatever the others hold. False means the type is
// unknown, or is "value" while the event carries none; out then keeps its old content.
bool ButtonBinding::argument(const Arg& eventValue, Arg& out) const {
    if (argType.empty() || argType == "none") out = std::monostate{};
    else if (argType == "int") out = intArg;
    else if (argType == "float") out = floatArg;
    else if (argType == "string") out = stringArg;
    else if (argType == "bool") out = boolArg;
    else if (argType == "object") out = objectArg;
    else if (argType == "value" && !std::holds_alternative<std::monostate>(eventValue)) out = eventValue;
    else return false;
    return true;
}

} // namespace zk
