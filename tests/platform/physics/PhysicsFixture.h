/*
 * Gives each physics test an empty scene and a known clock. A test makes a game object, hangs a
 * collider, a body or a contact log on it through helpers that return references for further
 * changes, and then steps the world by hand, so results depend on the number of steps and not on
 * real time.
 */
#pragma once
// A world with physics and helpers to put shapes and bodies into it.
#include "ContactLog.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace zk::test {

using Strings = std::vector<std::string>;

class PhysicsFixture : public ::testing::Test {
protected:
    // Time is shared by all tests in the process, so a scale left behind by an earlier test is put
    // back to 1 here.
    void SetUp() override {
        Time::reset();
        Time::setTimeScale(1);
    }

    GameObject& object(const char* name, const Vec3& at, Transform* parent = nullptr) {
        GameObject& o = world.createObject(name, parent);
        o.transform().setPosition(at);
        return o;
    }
    BoxCollider& box(GameObject& o, const Vec3& size = Vec3(1), bool trigger = false) {
        auto* c = o.addComponent<BoxCollider>();
        c->setSize(size);
        c->setTrigger(trigger);
        return *c;
    }
    SphereCollider& sphere(GameObject& o, float radius = 0.5f, bool trigger = false) {
        auto* c = o.addComponent<SphereCollider>();
        c->setRadius(radius);
        c->setTrigger(trigger);
        return *c;
    }
    Rigidbody& body(GameObject& o, float mass = 1, bool gravity = true) {
        auto* rb = o.addComponent<Rigidbody>();
        rb->mass = mass;
        rb->useGravity = gravity;
        return *rb;
    }
    ContactLog& log(GameObject& o) { return *o.addComponent<ContactLog>(); }
    // A floor whose top face is y = 0.
    GameObject& floor(float half = 50) {
        GameObject& f = object("floor", Vec3(0, -0.5f, 0));
        box(f, Vec3(2 * half, 1, 2 * half));
        return f;
    }
    // Frames of one fixed step each.
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.step(0.02);
    }

    // Declared before physics, which is built on it. Members are destroyed in reverse order, so
    // the physics world goes first.
    World world;
    PhysicsWorld physics{world};
};

} // namespace zk::test
