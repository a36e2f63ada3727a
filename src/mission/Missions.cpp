/*
 * Types text through the typing() sequence, which start() launches with the level's statement by
 * way of the two-argument StartMissionMessage(). Each tick asks codePoint() for character `l` and
 * appends it to the label; an empty answer means the text is done and ends the loop.
 */
#include "mission/Missions.h"

#include "mission/LevelManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace zk {
namespace {

constexpr float kTick = 0.1f;

// Byte length of the UTF-8 sequence that starts with `lead`; a stray byte counts as one.
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    // Bytes from 0xF8 up fall through to here and count as one, while 0xE2, for example, gives 3.
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

// The bytes of code point `index` of `text`; empty past its end.
std::string_view codePoint(const std::string& text, int index) {
    std::size_t at = 0;
    for (int i = 0; at < text.size(); ++i) {
        // Cut to the bytes left, so a sequence broken off at the end of the text gives a shorter
        // view; `n` is at least 1, so the walk ends.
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
    t.field("missionText", &Missions::missionText, Required);
    t.field("audioSource", &Missions::audioSource, Required);
    // The cast picks the overload without arguments, as the name alone would be ambiguous.
    t.op("StartMissionMessage", static_cast<void (Missions::*)()>(&Missions::StartMissionMessage));
}

void Missions::start() {
    mission1 = LevelManager::current().MissionStatement;
    StartMissionMessage(kTick, mission1);
}

void Missions::StartMissionMessage(float showtime, std::string str) {
    stopAllSequences();
    missionText->setActive(true);
    // typing() loops while this is false; left true by a finished text, it would end the new one
    // at once.
    isMissionTyping = false;
    startSequence(typing(showtime, std::move(str)));
}

void Missions::StartMissionMessage() {
    missionText->setActive(true);
    isMissionTyping = false;
    // A sequence still running shares `l` with this one, so a character typed by either moves both
    // on.
    startSequence(typing(kTick, mission2));
}

// `text` is taken by value so that the sequence owns it across its waits; `next` points into it.
Sequence Missions::typing(float t, std::string text) {
    while (!isMissionTyping) {
        co_await wait(t);
        // The click comes before the lookup: 3 characters typed from l = 0 make 4 clicks.
        audioSource->playOneShot(clip);
        const std::string_view next = codePoint(text, l);
        if (!next.empty()) {
            Text* label = missionText->getComponent<Text>();
            if (!label) throw MissingReference(fmt::format("'{}' has no Text", missionText->name()).c_str());
            label->text += next;
            ++l;
        } else {
            // One more click on the tick that finds the text complete.
            isMissionTyping = true;
        }
    }
}

} // namespace zk
