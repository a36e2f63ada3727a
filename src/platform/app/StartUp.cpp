/*
 * Runs set-up functions in list order and unwinds them in reverse, with up_ as the boundary that
 * run() moves forward and undo() moves back.
 */
#include "platform/app/StartUp.h"

#include <algorithm>
#include <stdexcept>

namespace zk {

StartUp::~StartUp() { undo(); }

void StartUp::add(Step step) { steps_.push_back(std::move(step)); }

void StartUp::insertAfter(std::string_view name, Step step) {
    const auto at = std::find_if(steps_.begin(), steps_.end(), [&](const Step& s) { return s.name == name; });
    if (at == steps_.end()) throw std::logic_error("start-up: no step named '" + std::string(name) + "'");
    const auto position = static_cast<std::size_t>(at - steps_.begin()) + 1;
    // With two steps up, inserting after the first gives position 1 and throws, since it would
    // shift a finished step; position 2 is allowed and runs next.
    if (position < up_) throw std::logic_error("start-up: the steps after '" + std::string(name) + "' are set up");
    steps_.insert(steps_.begin() + static_cast<std::ptrdiff_t>(position), std::move(step));
}

void StartUp::run() {
    failed_.clear();
    for (; up_ < steps_.size(); ++up_) {
        const Step& step = steps_[up_];
        try {
            if (step.setUp) step.setUp();
        } catch (...) {
            failed_ = step.name;
            undo();
            throw;
        }
    }
}

void StartUp::undo() {
    while (up_ > 0) {
        // Lowered before the call, so a nested undo() cannot run the same step twice.
        --up_;
        if (const auto& undoIt = steps_[up_].undo) undoIt();
    }
}

std::vector<std::string> StartUp::names() const {
    std::vector<std::string> names;
    for (const Step& s : steps_) names.push_back(s.name);
    return names;
}

} // namespace zk
