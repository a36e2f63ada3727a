/*
 * Registers FieldBag and ties each field name used in scene data to its member, which is how the
 * loader fills a component from JSON. targetSetAtAwake has no entry, so data cannot set it; awake
 * works it out from target.
 */
#include "platform/scene/FieldBag.h"

namespace zk::test {

ZK_DEFINE_TYPE(FieldBag, "FieldBag")

void FieldBag::describe(TypeBuilder<FieldBag>& t) {
    t.field("flag", &FieldBag::flag);
    t.field("count", &FieldBag::count);
    t.field("speed", &FieldBag::speed);
    t.field("text", &FieldBag::text);
    t.field("offset", &FieldBag::offset);
    t.field("direction", &FieldBag::direction);
    t.field("tint", &FieldBag::tint);
    t.field("icon", &FieldBag::icon);
    t.field("paint", &FieldBag::paint);
    t.field("clip", &FieldBag::clip);
    t.field("bullet", &FieldBag::bullet);
    t.field("target", &FieldBag::target);
    t.field("recorder", &FieldBag::recorder);
    t.field("anchor", &FieldBag::anchor);
    // LevelEntry's own describe lists the names allowed inside the record, so a misspelt one is
    // reported at its place within it.
    t.field("level", &FieldBag::level);
    t.field("levels", &FieldBag::levels);
    t.field("targets", &FieldBag::targets);
    t.field("recorders", &FieldBag::recorders);
    t.field("weights", &FieldBag::weights);
}

} // namespace zk::test
