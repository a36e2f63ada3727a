/*
 * Turns requests for the exit dialog, an e-mail or a web address into entries in one shared log,
 * and then acts on them. An address is checked first, then logged, then handed to open(), which
 * stops there while recording is on and otherwise starts a child process. A refused address leaves
 * a warning but no log entry. The log, the recording flag and the dialog reference live in one
 * static object without a lock, so callers must stay on one thread; the reaper threads touch
 * nothing but their child's process id.
 */
#include "platform/kits/android/AndroidBridge.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/OverlayUi.h"
#include "platform/ui/Text.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace zk {
namespace {

struct BridgeState {
    // Until the windowed player says otherwise, so no test or tool ever opens a browser.
    bool recording = true;
    std::vector<AndroidBridge::Request> requests;
    Ref<GameObject> exitDialog;
};

// Built on the first call, so it does not depend on the order in which static objects of other
// source files are initialised.
BridgeState& state() {
    static BridgeState s;
    return s;
}

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Folds plain ASCII letters without asking the locale, so scheme matching gives the same result
// whatever locale is set.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// The characters RFC 3986 allows in an address, percent signs included (for escapes).
bool isAddressChar(char c) {
    // Where char is signed, bytes from 0x80 up are negative; the cast lets the range test below
    // reject them as 0x7f or above. It also keeps '\0' away from strchr, which would match it
    // against the terminator.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f) return false;
    return std::strchr("\"<>\\^`{|}", c) == nullptr;
}

// Starts xdg-open with the address as its one argument. No shell is involved, so nothing in the
// address is ever interpreted; a reaper thread collects the child so no zombie is left.
void launch(const std::string& address) {
    const char* program = "xdg-open";
    // argv needs writable char pointers, hence a local copy. It may die when this function
    // returns, because the child has its own memory by then.
    std::string arg = address;
    char* argv[] = {const_cast<char*>(program), arg.data(), nullptr};
    pid_t pid = 0;
    // The p variant searches PATH for the program, and environ passes this process's environment
    // on to the child. The error comes back as the return value, not through errno, so rc is what
    // strerror gets.
    const int rc = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::warn("cannot open '{}': {} could not be started ({})", address, program, std::strerror(rc));
        return;
    }
    // The thread captures pid by value because it outlives this call. A wait interrupted by a
    // signal is retried; any other error ends the loop.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

void open(const std::string& address) {
    if (state().recording) return;
    launch(address);
}

} // namespace

void AndroidBridge::setRecording(bool on) { state().recording = on; }
bool AndroidBridge::isRecording() { return state().recording; }
// Refers to the live log, so a later request or clearRequests() can invalidate references to its
// elements; copy what must last.
const std::vector<AndroidBridge::Request>& AndroidBridge::requests() { return state().requests; }
void AndroidBridge::clearRequests() { state().requests.clear(); }

// Leaves a log entry and builds nothing; the overlay is made in showExitDialog().
void AndroidBridge::createExitDialog() { state().requests.push_back({RequestKind::CreateExitDialog, {}, {}}); }

void AndroidBridge::showExitDialog() {
    state().requests.push_back({RequestKind::ShowExitDialog, {}, {}});
    World* world = World::current();
    // The request is already logged here, so it counts even with no world running or with a dialog
    // already up. The second test keeps repeated calls from stacking canvases.
    if (!world || state().exitDialog) return;

    GameObject& root = OverlayUi::canvas(*world, "ExitDialog", OverlayUi::kDialogOrder);
    state().exitDialog = root;
    GameObject& shade = OverlayUi::panel(root, "Shade", OverlayUi::fill(), {0, 0, 0, 0.6f});
    GameObject& box = OverlayUi::panel(shade, "Box", {.size = {560, 260}}, {0.13f, 0.15f, 0.19f, 1}, 16);
    GameObject& question = OverlayUi::panel(box, "Question", {.position = {0, 50}, .size = {520, 100}}, {0, 0, 0, 0});
    OverlayUi::label(question, "Text", "Do you want to quit the game?", 32, {1, 1, 1, 1});
    // The button captures a Ref instead of a plain reference, so a click handler that runs after
    // the dialog has gone finds null and does nothing.
    const Ref<GameObject> dialog = root;
    OverlayUi::button(box, "Yes", {.position = {-120, -60}, .size = {200, 72}}, {0.75f, 0.2f, 0.18f, 1}, "Yes",
                      [] { Application::quit(); });
    OverlayUi::button(box, "No", {.position = {120, -60}, .size = {200, 72}}, {0.2f, 0.5f, 0.3f, 1}, "No",
                      [dialog] {
                          if (GameObject* o = dialog.get()) o->world().destroy(*o);
                      });
}

// A destroyed object can still be reachable while its destruction is queued; the second test makes
// the dialog count as closed as soon as "No" is pressed.
bool AndroidBridge::isExitDialogShowing() {
    GameObject* o = state().exitDialog.get();
    return o && !o->isDestroyQueued();
}

void AndroidBridge::sendEmail(const std::string& subject, const std::string& packageName, const std::string& version,
                              const std::string& recipient) {
    const std::string address = mailtoAddress(subject, packageName, version, recipient);
    if (address.empty()) {
        Log::warn("feedback e-mail not sent: '{}' is not an e-mail address", recipient);
        return;
    }
    // Logged before opening and in both modes, so an entry means the request was accepted, not
    // that a composer appeared.
    state().requests.push_back({RequestKind::Email, address, {subject, packageName, version, recipient}});
    open(address);
}

void AndroidBridge::openUrl(const std::string& address) {
    if (!isOpenable(address)) {
        Log::warn("refused to open '{}': only http, https and mailto addresses are opened", address);
        return;
    }
    state().requests.push_back({RequestKind::OpenUrl, address, {}});
    open(address);
}

bool AndroidBridge::isOpenable(std::string_view address) {
    const std::size_t colon = address.find(':');
    // The order matters: an empty address has no colon and returns before address[0] is read.
    if (colon == std::string_view::npos || colon == 0 || !isAsciiLetter(address[0])) return false;
    const std::string_view scheme = address.substr(0, colon);
    for (char c : scheme)
        if (!isAsciiLetter(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') return false;
    for (char c : address)
        if (!isAddressChar(c)) return false;
    const std::string_view rest = address.substr(colon + 1);
    if (equalsIgnoringCase(scheme, "mailto")) return !rest.empty();
    if (!equalsIgnoringCase(scheme, "http") && !equalsIgnoringCase(scheme, "https")) return false;
    if (rest.substr(0, 2) != "//") return false;
    // With no '/', '?' or '#' after the slashes, find_first_of gives npos; npos - 2 is still huge,
    // and substr cuts it to the end of the text.
    const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    const std::string_view host = authority.substr(authority.rfind('@') == std::string_view::npos ? 0 : authority.rfind('@') + 1);
    return !host.empty() && host[0] != ':';
}

bool AndroidBridge::isEmailAddress(std::string_view address) {
    const std::size_t at = address.find('@');
    if (at == std::string_view::npos || at == 0 || at + 1 >= address.size()) return false;
    if (address.find('@', at + 1) != std::string_view::npos) return false;
    for (char c : address) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f || c == ',' || c == ';') return false;
    }
    return true;
}

// Works byte by byte, so a UTF-8 character becomes several escapes: the two bytes C3 A9 give
// "%C3%A9". Three output characters per byte is the worst case, which the reserve covers.
std::string AndroidBridge::percentEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char c : text) {
        if (isAsciiLetter(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            const auto u = static_cast<unsigned char>(c);
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 15];
        }
    }
    return out;
}

std::string AndroidBridge::mailtoAddress(const std::string& subject, const std::string& packageName,
                                         const std::string& version, const std::string& recipient) {
    if (!isEmailAddress(recipient)) return {};
    // Safe to use without an npos test, since isEmailAddress() has just established exactly one
    // '@' with text on both sides. Encoding each half keeps a '?' or '&' in the recipient from
    // starting a new mailto field.
    const std::size_t at = recipient.find('@');
    // The '@' stays literal: it is what makes the path an address.
    return "mailto:" + percentEncode(recipient.substr(0, at)) + "@" + percentEncode(recipient.substr(at + 1)) +
           "?subject=" + percentEncode(subject) + "&body=" + percentEncode(packageName) + "%0D%0A" +
           percentEncode(version);
}

} // namespace zk
