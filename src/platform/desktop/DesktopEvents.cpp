/*
 * Drains SDL's event queue once per frame and turns it into game input and window requests. Keys,
 * mouse, fingers and pad buttons are queued on Input in the order SDL delivers them, while quit,
 * focus, minimise and expose events are gathered into the returned Requests, which runDesktop acts
 * on before it runs the frame. The left stick is polled after the queue is empty instead of being
 * followed event by event. The open gamepad is the state kept from one pump to the next.
 */
#include "platform/desktop/DesktopEvents.h"

#include "platform/input/Input.h"
#include "platform/prefs/PlayerSettings.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>

namespace zk {
namespace {

// Maps by keycode, so a letter follows the keyboard layout and not the physical key position. Keys
// without a case become Key::Unknown, which pump still queues.
Key mapKey(SDL_Keycode k) {
    switch (k) {
    case SDLK_ESCAPE: case SDLK_AC_BACK: return Key::Escape;
    case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Return;
    case SDLK_SPACE: return Key::Space;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_w: return Key::W;
    case SDLK_a: return Key::A;
    case SDLK_s: return Key::S;
    case SDLK_d: return Key::D;
    case SDLK_q: return Key::Q;
    case SDLK_e: return Key::E;
    case SDLK_f: return Key::F;
    case SDLK_r: return Key::R;
    case SDLK_g: return Key::G;
    case SDLK_m: return Key::M;
    case SDLK_p: return Key::P;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_F1: return Key::F1;
    case SDLK_F2: return Key::F2;
    case SDLK_F3: return Key::F3;
    case SDLK_F11: return Key::F11;
    case SDLK_b: return Key::B;
    case SDLK_c: return Key::C;
    case SDLK_h: return Key::H;
    case SDLK_i: return Key::I;
    case SDLK_j: return Key::J;
    case SDLK_k: return Key::K;
    case SDLK_l: return Key::L;
    case SDLK_n: return Key::N;
    case SDLK_o: return Key::O;
    case SDLK_t: return Key::T;
    case SDLK_u: return Key::U;
    case SDLK_v: return Key::V;
    case SDLK_x: return Key::X;
    case SDLK_y: return Key::Y;
    case SDLK_z: return Key::Z;
    default: return Key::Unknown;
    }
}

// Count doubles as "no such button": pump drops it, so buttons without a case never reach Input.
GamepadButton mapButton(Uint8 b) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
    default: return GamepadButton::Count;
    }
}

// SDL axes run from -32768 to 32767, so full negative divides to just below -1 and the clamp trims
// it. The dead zone is cut without rescaling: raw 6553 gives 0, raw 6554 gives about 0.2.
float stickAxis(SDL_GameController* pad, SDL_GameControllerAxis axis) {
    const float v = static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f;
    return std::fabs(v) < 0.2f ? 0.0f : std::clamp(v, -1.0f, 1.0f);
}

} // namespace

DesktopEvents::~DesktopEvents() {
    // runDesktop declares its DesktopEvents after the window, so the pad is closed before the
    // window is destroyed.
    if (pad_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad_));
}

DesktopEvents::Requests DesktopEvents::pump(const GlWindow& win) {
    Requests req;
    int w = 0, h = 0, ww = 0, wh = 0;
    win.drawableSize(w, h);
    win.windowSize(ww, wh);
    // Mouse events come in window units but the game works in drawable pixels: a 1280-wide window
    // with a 2560-wide drawable gives 2. A zero-sized window falls back to 1 to avoid dividing by
    // zero.
    const float sx = ww > 0 ? static_cast<float>(w) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(h) / static_cast<float>(wh) : 1.0f;
    auto* pad = static_cast<SDL_GameController*>(pad_);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: req.quit = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST: req.focusLost = true; break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: req.focusGained = true; break;
            // Minimising counts as losing focus too, so the application is told even if no
            // separate focus event comes.
            case SDL_WINDOWEVENT_MINIMIZED: req.minimised = req.focusLost = true; break;
            // A restored window also needs its picture drawn again, hence exposed.
            case SDL_WINDOWEVENT_RESTORED: req.restored = req.exposed = true; break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED: req.exposed = true; break;
            default: break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped, so a held key queues one press and one release.
            if (e.key.repeat) break;
            const Key k = mapKey(e.key.keysym.sym);
            const bool down = e.type == SDL_KEYDOWN;
            Input::queueKey(k, down);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break; // touches come as touches
            const int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            // SDL's y grows downwards, the game's upwards: with h 1440 and sy 2, a click at y 100
            // lands at 1240.
            const Vec2 p(static_cast<float>(e.button.x) * sx, static_cast<float>(h) - static_cast<float>(e.button.y) * sy);
            Input::queuePointer(b, e.type == SDL_MOUSEBUTTONDOWN, p);
            if (b == 0)
                Input::queueTouch(0, e.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::Began : TouchPhase::Ended, p);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            const Vec2 p(static_cast<float>(e.motion.x) * sx, static_cast<float>(h) - static_cast<float>(e.motion.y) * sy);
            Input::queuePointerMove(p);
            // Hovering moves only the pointer; touch 0 moves just while the left button is held.
            if (e.motion.state & SDL_BUTTON_LMASK) Input::queueTouch(0, TouchPhase::Moved, p);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Finger positions are already fractions of the window, so they scale by the drawable
            // size without sx and sy.
            const Vec2 p(e.tfinger.x * static_cast<float>(w), (1 - e.tfinger.y) * static_cast<float>(h));
            const TouchPhase ph = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                  : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                           : TouchPhase::Moved;
            // Finger 0 is the mouse; real fingers follow it.
            Input::queueTouch(static_cast<int>(e.tfinger.fingerId % 1000) + 1, ph, p);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // The first pad opened is kept; later ones are ignored while it is open.
            if (!pad) pad = SDL_GameControllerOpen(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (pad) SDL_GameControllerClose(pad), pad = nullptr;
            // With no pad the poll below is skipped, so the last deflection has to be zeroed here.
            Input::setGamepadStick({0, 0});
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            if (const GamepadButton b = mapButton(e.cbutton.button); b != GamepadButton::Count)
                Input::queueGamepadButton(b, down);
            break;
        }
        default: break;
        }
    }
    if (pad) {
        // SDL reports stick down as positive; the negation makes up positive.
        const Vec2 axes(stickAxis(pad, SDL_CONTROLLER_AXIS_LEFTX), -stickAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
        Input::setGamepadStick(PlayerSettings::stickAsSet(axes));
    }
    pad_ = pad;
    return req;
}

} // namespace zk
