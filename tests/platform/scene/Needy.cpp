/*
 * Ties Needy's fields to their names in scene data and marks Player as required, so a scene that
 * leaves it unset is refused.
 */
#include "platform/scene/Needy.h"

namespace zk::test {

ZK_DEFINE_TYPE(Needy, "Needy")

void Needy::describe(TypeBuilder<Needy>& t) {
    t.field("Player", &Needy::Player, Required);
    t.field("levels", &Needy::levels);
}

} // namespace zk::test
