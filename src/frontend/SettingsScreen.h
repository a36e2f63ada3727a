#pragma once
// The settings screen: the player's volumes, window, picture quality, vsync, frame-time read-out,
// stick inversion (the "GAME" page) and keyboard bindings (the "KEYS" page). It is built in code
// over whatever scene is up, on a canvas above the game's own and the adverts' (so over the main
// menu or a pause dialog alike, hiding and blocking what lies below), and each change is applied
// and saved at once (PlayerSettings); closing it (its back button, or Escape) leaves the screen
// below as it was. A settings button in a scene opens it (SettingsButton).
//
// A key's button waits for the next key pressed and binds it (a key another action has swaps
// with it); Escape gives up waiting. The layout follows the screen's shape: two columns on a
// wide screen, one on a tall one, the whole fitted inside the screen.
//
// Lifetime: its objects are scene objects; a scene load takes them away with the scene.
#include "platform/core/Behaviour.h"
#include "platform/prefs/PlayerSettings.h"

#include <string>
#include <vector>

namespace zk {

class GameObject;
class Slider;
class Text;
class World;
template <class T> class TypeBuilder;

class SettingsScreen final : public Behaviour {
    ZK_TYPE(SettingsScreen)
public:
    static constexpr const char* kName = "SettingsScreen";
    // Above the game's canvases and the adverts' banner and interstitial, below the exit dialog.
    static constexpr int kSortingOrder = 30150;
    enum class Page { Game, Keys };

    static void describe(TypeBuilder<SettingsScreen>& t);

    // Opens the screen over the world's scene, or returns the one open already.
    static SettingsScreen& open(World& world);
    static SettingsScreen* find(World& world);

    // The buttons' operations (bound, so that the autopilot and the way home can find them).
    void CloseSettings();
    void ShowGame() { show(Page::Game); }
    void ShowKeys() { show(Page::Keys); }
    void ResetKeys();

    void show(Page page);
    Page page() const { return page_; }
    // The action whose button waits for a key; empty when none does.
    const std::string& waitingFor() const { return waiting_; }
    void waitForKey(const std::string& action);

    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    void build();
    void buildGame(GameObject& body, bool tall);
    void buildKeys(GameObject& body, bool tall);
    void refresh();
    GameObject& row(GameObject& column, int index, const std::string& label);
    void choiceRow(GameObject& column, int index, const std::string& label, PlayerSettings::Id id);
    void volumeRow(GameObject& column, int index, const std::string& label, PlayerSettings::Id id);
    void keyRow(GameObject& column, int index, const std::string& action, const std::string& label);

    Page page_ = Page::Game;
    bool tall_ = false;
    bool stale_ = false;
    bool keptEscape_ = false; // Escape gave up a wait: its release does not close the screen
    int listener_ = 0;
    std::string waiting_;
    Ref<GameObject> body_;
    // What shows a value, to bring up to date after every change.
    struct Shown {
        Ref<Text> text;
        PlayerSettings::Id id = PlayerSettings::Id::Count;
        std::string action; // a key's row
        Ref<Slider> slider;
    };
    std::vector<Shown> shown_;
};

} // namespace zk
