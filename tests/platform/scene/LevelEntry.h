#pragma once
// An inline record for the loader tests: the shape of a level select's level records.
#include "platform/core/TypeBuilder.h"

#include <string>
#include <vector>

namespace zk::test {

struct LevelEntry {
    int number = 0;
    std::string title;
    float par = 0;
    Ref<GameObject> marker;
    std::vector<int> stars;

    static void describe(RecordBuilder<LevelEntry>& b) {
        b.field("number", &LevelEntry::number);
        b.field("title", &LevelEntry::title);
        b.field("par", &LevelEntry::par);
        b.field("marker", &LevelEntry::marker);
        b.field("stars", &LevelEntry::stars);
    }
};

} // namespace zk::test
