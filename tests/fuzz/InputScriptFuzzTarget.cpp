// Fuzz target for input scripts and recordings (docs/input-scripts.md): one input is one file.
// The parser must answer every input with a script or with messages that name the file, never
// throw; a script it accepts must write out with the recorder's own format functions and read
// back the same, which is what makes a recording replay as it was played.
#include "platform/app/InputScript.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void finding(const char* what, const std::string& detail) {
    std::fprintf(stderr, "input script fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

// Numbers are compared exactly, without a tolerance, so the format functions must write enough
// digits to restore each value. A field added to ScriptEvent has to be added here too, or its loss
// in writing goes unnoticed.
bool same(const zk::ScriptEvent& a, const zk::ScriptEvent& b) {
    return a.kind == b.kind && a.t == b.t && a.frame == b.frame && a.phase == b.phase && a.position == b.position &&
           a.button == b.button && a.finger == b.finger && a.target == b.target && a.key == b.key && a.pad == b.pad &&
           a.down == b.down && a.axes == b.axes && a.holdFor == b.holdFor && a.width == b.width && a.height == b.height;
}

} // namespace

// There is no try block on purpose of the rule above: an exception from the parser ends the
// process and so becomes a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const zk::InputScript::Result r = zk::parseInputScript(text, "fuzz.jsonl");
    if (!r.ok()) {
        if (r.error.empty()) finding("refused without a message", std::string(text));
        // Goes through the messages line by line, jumping to the character after each line break.
        // The 11 is the length of "fuzz.jsonl:". A final line break puts the position at the end
        // and stops the loop.
        for (std::size_t at = 0; at < r.error.size();) {
            if (r.error.compare(at, 11, "fuzz.jsonl:") != 0 && r.error.compare(at, 34, "(further problems are not listed)") != 0)
                finding("a message that does not name the file", r.error);
            const std::size_t nl = r.error.find('\n', at);
            at = nl == std::string::npos ? r.error.size() : nl + 1;
        }
        if (std::getenv("ZK_FUZZ_VERBOSE")) std::fprintf(stderr, "%s\n", r.error.c_str());
        return 0;
    }
    const zk::InputScript& s = *r.script;
    // Lines are grouped by kind, whatever their order in the input, so the check below compares
    // parsed scripts and not texts.
    std::string written;
    if (s.header) written += zk::formatScriptHeader(*s.header) + "\n";
    for (const zk::ScriptEvent& e : s.events) written += zk::formatScriptEvent(e) + "\n";
    for (const auto& [frame, t] : s.frameTimes) written += zk::formatFrameTime(frame, t) + "\n";
    for (const auto& [frame, hash] : s.checks) written += zk::formatCheck(frame, hash) + "\n";
    // Another file name, so that a message shows that it comes from the second reading.
    const zk::InputScript::Result back = zk::parseInputScript(written, "written.jsonl");
    if (!back.ok()) finding("a script does not read back as written", back.error + "\n" + written);
    const zk::InputScript& b = *back.script;
    // Sizes and the presence of a header come first, because the steps below index the second
    // script by the first one's size and read its header without asking.
    bool equal = b.events.size() == s.events.size() && b.frameTimes.size() == s.frameTimes.size() &&
                 b.checks == s.checks && b.header.has_value() == s.header.has_value();
    for (std::size_t i = 0; equal && i < s.events.size(); ++i) equal = same(s.events[i], b.events[i]);
    // Only the first iterator is tested for its end; the equal sizes keep the second one in range.
    for (auto i = s.frameTimes.begin(), j = b.frameTimes.begin(); equal && i != s.frameTimes.end(); ++i, ++j)
        equal = i->first == j->first && i->second.dt == j->second.dt && i->second.real == j->second.real;
    if (equal && s.header) {
        const auto &h = *s.header, &g = *b.header;
        equal = h.seed == g.seed && h.scene == g.scene && h.level == g.level && h.robot == g.robot &&
                h.platform == g.platform && h.prefs == g.prefs;
    }
    // Prints the input and the rewritten script together, so the line that changed can be found by
    // comparing them.
    if (!equal) finding("a script reads back different", std::string(text) + "\n----\n" + written);
    if (std::getenv("ZK_FUZZ_VERBOSE")) std::fprintf(stderr, "parsed %zu events\n", s.events.size());
    return 0;
}
