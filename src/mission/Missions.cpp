/*
 * Types a text into a label one code point per tick and lets a tap finish it early. The typing
 * sequence and Tap work from the same index `l`, so the tap carries on exactly where the ticks had
 * got to. `isMissionTyping` ends the sequence and turns the next tap into a press of the button.
 */
#include "mission/Missions.h"

#include "mission/LevelManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace zk {
namespace {

// Seconds per character: a text of 40 characters is complete after about 4 s, and the flag follows
// one tick later.
constexpr float kTick = 0.1f;

// Byte length of the UTF-8 sequence that starts with `lead`; a stray byte counts as one.
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

// The bytes of code point `index` of `text`; empty past its end.
std::string_view codePoint(const std::string& text, int index) {
    std::size_t at = 0;
    for (int i = 0; at < text.size(); ++i) {
        // Cut to what is left, so a text that ends in the middle of a sequence is not read past
        // its end: 0xE2 as the last byte gives 1, not 3.
        const std::size_t n = std::min(sequenceLength(static_cast<unsigned char>(text[at])), text.size() - at);
        if (i == index) return std::string_view(text).substr(at, n);
        at += n;
    }
    return {};
}

} // namespace

ZK_DEFINE_TYPE(Missions, "Missions")

void Missions::describe(TypeBuilder<Missions>& t) {
    t.field("clip", &Missions::clip);
    t.field("mission2", &Missions::mission2);
    t.field("sceneStatement", &Missions::sceneStatement);
    t.field("missionText", &Missions::missionText, Required);
    t.field("audioSource", &Missions::audioSource, Required);
    t.field("next", &Missions::next);
    t.op("Tap", &Missions::Tap);
    t.op("StartMissionMessage", static_cast<void (Missions::*)()>(&Missions::StartMissionMessage));
}

void Missions::start() {
    mission1 = sceneStatement.empty() ? LevelManager::current().MissionStatement : sceneStatement;
    StartMissionMessage(kTick, mission1);
}

void Missions::StartMissionMessage(float showtime, std::string str) {
    stopAllSequences();
    missionText->setActive(true);
    isMissionTyping = false;
    // Tap finishes the text from this copy, so it is taken before `str` is moved into the
    // sequence.
    typing_ = str;
    startSequence(typing(showtime, std::move(str)));
}

void Missions::StartMissionMessage() {
    missionText->setActive(true);
    isMissionTyping = false;
    typing_ = mission2;
    startSequence(typing(kTick, mission2));
}

Text& Missions::label() const {
    Text* label = missionText->getComponent<Text>();
    if (!label) throw MissingReference(fmt::format("'{}' has no Text", missionText->name()).c_str());
    return *label;
}

void Missions::Tap() {
    // Before the typing has begun there is nothing to hurry.
    if (typing_.empty()) return;
    if (isMissionTyping) {
        if (next) next->onClick.invoke(*next, "onClick");
        return;
    }
    // Stopped first, so no later tick adds to the label once the loop below has written the rest.
    stopAllSequences();
    Text& text = label();
    for (std::string_view c = codePoint(typing_, l); !c.empty(); c = codePoint(typing_, l)) {
        text.text += c;
        ++l;
    }
    isMissionTyping = true;
}

// `text` is taken by value so that the sequence owns it across its waits; `ch` points into it.
Sequence Missions::typing(float t, std::string text) {
    while (!isMissionTyping) {
        co_await wait(t);
        audioSource->playOneShot(clip);
        const std::string_view ch = codePoint(text, l);
        if (!ch.empty()) {
            label().text += ch;
            ++l;
        } else {
            // One more click on the tick that finds the text complete.
            isMissionTyping = true;
        }
    }
}

} // namespace zk
