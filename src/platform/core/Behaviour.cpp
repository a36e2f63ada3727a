/*
 * Sequence calls pass straight to the World, while operations are looked up by name in the
 * behaviour's TypeInfo and end in invoke.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/World.h"

namespace zk {

SequenceId Behaviour::startSequence(Sequence s) { return world().startSequence(*this, std::move(s)); }

bool Behaviour::startSequence(std::string_view name) {
    const OpInfo* op = type().op(name);
    if (!op || !op->startsSequence) {
        Log::warn("{} has no sequence named '{}' (on '{}')", type().name, name, gameObject().path());
        return false;
    }
    return invoke(name);
}

void Behaviour::stopAllSequences() { world().stopSequences(*this); }

bool Behaviour::isRunning(SequenceId id) const { return world().isRunning(id); }

bool Behaviour::invoke(std::string_view name, const Arg& arg) {
    const OpInfo* op = type().op(name);
    if (!op) return false;
    // The call runs inside World::guarded under the operation's name; the true below means the
    // operation was found, not that it succeeded.
    world().guarded(*this, op->name.c_str(), [&] { op->call(*this, arg); });
    return true;
}

} // namespace zk
