#pragma once
// The briefing panel's typewriter: types a text into its label one character per tick, with a
// click each tick. When first enabled it types the current level's mission text, or the scene's
// own `sceneStatement` where it has one (the timed missions, which have no level record).
//
// `l`, the index of the next character, starts at 0 when the behaviour is created and is never
// reset: a second text goes on from where the first one stopped. Characters are appended to
// whatever the label holds. Characters are counted in code points, so a letter of several bytes
// shows whole.
//
// A tap on the briefing (Tap) types the rest of the text at once; once it is all there, a tap
// presses `next`, the briefing's play button, as the player would.
#include "platform/core/Assets.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

#include <string>

namespace zk {

template <class T> class TypeBuilder;
class AudioSource;
class Text;
class Button;

class Missions : public Behaviour {
    ZK_TYPE(Missions)

    SoundClip clip;
    std::string mission1;
    std::string mission2 = "Criminal is Breaking Out his Gang Members";
    std::string sceneStatement;
    int l = 0;
    // The label; its Text receives the characters.
    Ref<GameObject> missionText;
    Ref<AudioSource> audioSource;
    // Set once the text has been typed out (the name is the game's).
    bool isMissionTyping = false;
    // Pressed by a tap once the text is complete; none: such a tap does nothing.
    Ref<Button> next;

    static void describe(TypeBuilder<Missions>& t);

    void start() override;

    // Stops the text being typed and starts typing `str`, `showtime` seconds a character.
    void StartMissionMessage(float showtime, std::string str);
    // Types mission2 at 0.1 s a character, alongside whatever is being typed.
    void StartMissionMessage();
    void Tap();

private:
    Sequence typing(float t, std::string text);
    Text& label() const;
    // The text last started; empty until the first.
    std::string typing_;
};

} // namespace zk
