#pragma once
// An ordered list of paired steps: each sets something up for the run and says how to undo it.
// run() sets the steps up in order; undo() undoes those set up, last first, so whatever a step
// leans on is still there when it is undone. A step that throws is not undone itself, but every
// step set up before it is, in reverse, before the exception goes on: a start-up that fails
// half-way leaves the process as it found it.
//
//   StartUp steps;
//   steps.add({"saved progress", [] { Prefs::open(dir); }, [] { Prefs::close(); }});
//   steps.add({"engine", [&] { engine = std::make_unique<Engine>(o); }, [&] { engine.reset(); }});
//   steps.insertAfter("saved progress", {"recording", openRecording, {}});
//   steps.run(); ... // the destructor undoes what is still set up
//
// Undo functions must not throw (they run in destructors and while an exception is on its way).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

class StartUp {
public:
    struct Step {
        std::string name;
        std::function<void()> setUp; // may be empty
        std::function<void()> undo;  // may be empty
    };

    StartUp() = default;
    ~StartUp();
    StartUp(const StartUp&) = delete;
    StartUp& operator=(const StartUp&) = delete;

    void add(Step step);
    // Places `step` right after the step named `name`. Throws std::logic_error when there is no
    // such step, or when the step after it has been set up already.
    void insertAfter(std::string_view name, Step step);

    // Sets up the steps not set up yet, in order. When one throws, the steps set up are undone
    // last first and the exception goes on; failed() then names the step.
    void run();
    // Undoes the steps set up, last first; again, it does nothing.
    void undo();

    // The steps' names, in their order.
    std::vector<std::string> names() const;
    // The step whose set-up threw in the last run(), or empty.
    const std::string& failed() const { return failed_; }

private:
    std::vector<Step> steps_;
    std::size_t up_ = 0; // steps_[0, up_) are set up
    std::string failed_;
};

} // namespace zk
