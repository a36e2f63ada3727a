/*
 * Lifecycle callbacks from all recorders land in one list, in the order they were called. Nothing
 * here empties it, so a test clears journal() before relying on its contents.
 */
#pragma once
// A behaviour that writes each callback it receives into a shared journal, for order tests.
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

#include <string>
#include <vector>

namespace zk::test {

inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

class Recorder : public Behaviour {
    ZK_TYPE(Recorder)
    std::string label = "r";
    Ref<GameObject> target;
    Ref<Recorder> peer;
    // Changed by hit() and hitBy(), which leave the journal alone.
    int hits = 0;

    static void describe(TypeBuilder<Recorder>& t);
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    void hit() { ++hits; }
    void hitBy(int n) { hits += n; }
    void touchTarget() { target->setName("touched"); }

private:
    // A recorder labelled "a" adds "a.awake"; distinct labels tell recorders apart.
    void note(const char* what) { journal().push_back(label + "." + what); }
};

} // namespace zk::test
