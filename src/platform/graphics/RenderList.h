#pragma once
// What the renderer draws, kept up to date by the components themselves as they are enabled and
// disabled, so that drawing a frame never scans the scene.
#include <algorithm>
#include <vector>

namespace zk {

template <class T> class RenderList {
public:
    static void add(T* item) {
        auto& v = items();
        if (std::find(v.begin(), v.end(), item) == v.end()) v.push_back(item);
    }
    static void remove(T* item) {
        auto& v = items();
        v.erase(std::remove(v.begin(), v.end(), item), v.end());
    }
    static const std::vector<T*>& all() { return items(); }

private:
    static std::vector<T*>& items() {
        static std::vector<T*> v;
        return v;
    }
};

} // namespace zk
