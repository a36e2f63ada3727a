#pragma once
// What the renderer draws, kept up to date by the components themselves as they are enabled and
// disabled, so that drawing a frame never scans the scene.
//
// Items stay in the order they were added. Adding and removing cost O(1) whatever the size (a
// battle adds and removes projectiles by the hundred a second among tens of thousands of meshes):
// a removed item leaves a hole, and the holes are closed up once they are half the list, or when
// all() is asked for, so all() never shows one. all() is valid until the next add or remove.
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace zk {

template <class T> class RenderList {
public:
    static void add(T* item) {
        State& s = state();
        if (!s.index.emplace(item, s.items.size()).second) return;
        s.items.push_back(item);
    }
    static void remove(T* item) {
        State& s = state();
        auto it = s.index.find(item);
        if (it == s.index.end()) return;
        s.items[it->second] = nullptr;
        s.index.erase(it);
        if (++s.holes > kMinHoles && s.holes * 2 > s.items.size()) compact(s);
    }
    static const std::vector<T*>& all() {
        State& s = state();
        if (s.holes) compact(s);
        return s.items;
    }

private:
    static constexpr std::size_t kMinHoles = 64;

    struct State {
        std::vector<T*> items; // nullptr: a hole
        std::unordered_map<T*, std::size_t> index;
        std::size_t holes = 0;
    };
    static State& state() {
        static State s;
        return s;
    }
    static void compact(State& s) {
        std::size_t to = 0;
        for (T* item : s.items)
            if (item) {
                s.index[item] = to;
                s.items[to++] = item;
            }
        s.items.resize(to);
        s.holes = 0;
    }
};

} // namespace zk
