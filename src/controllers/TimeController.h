#pragma once
// The timed-mission controller. Its counters are kept by the gunners and animals of its scenes.
namespace zk {

class TimeController {
public:
    // Police officers and animals killed in the scene; reset when a timed-mission controller
    // starts.
    static inline int policeCounter = 0;
    static inline int animalCounter = 0;
};

} // namespace zk
