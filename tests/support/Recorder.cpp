/*
 * Registers the recorder's fields and operations by name, so scene data and events can refer to
 * them as strings.
 */
#include "support/Recorder.h"

namespace zk::test {

ZK_DEFINE_TYPE(Recorder, "Recorder")

void Recorder::describe(TypeBuilder<Recorder>& t) {
    t.field("label", &Recorder::label);
    t.field("target", &Recorder::target);
    t.field("peer", &Recorder::peer);
    t.op("hit", &Recorder::hit);
    t.op("hitBy", &Recorder::hitBy);
    t.op("touchTarget", &Recorder::touchTarget);
}

} // namespace zk::test
