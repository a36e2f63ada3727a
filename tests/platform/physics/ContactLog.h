#pragma once
// A behaviour that writes down the physics callbacks it receives, with the other object's name,
// and keeps the collisions; optionally throws from them to show the guard holds.
#include "platform/core/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace zk::test {

class ContactLog : public Behaviour {
    ZK_TYPE(ContactLog)
    std::vector<std::string> events;
    std::vector<Collision> collisions;
    bool throws = false;

    void onTriggerEnter(Collider& other) override { note("enter " + other.gameObject().name()); }
    void onTriggerExit(Collider& other) override { note("exit " + other.gameObject().name()); }
    void onCollisionEnter(const Collision& c) override {
        collisions.push_back(c);
        note("hit " + c.gameObject->name());
    }

private:
    void note(std::string e) {
        events.push_back(std::move(e));
        if (throws) throw std::runtime_error("callback failed");
    }
};

} // namespace zk::test
