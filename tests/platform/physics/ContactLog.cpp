#include "ContactLog.h"

namespace zk::test {

ZK_DEFINE_TYPE(ContactLog, "ContactLog")

} // namespace zk::test
