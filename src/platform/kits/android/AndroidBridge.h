#pragma once
// What the game asks of the phone outside itself: the exit-confirmation dialog, the e-mail
// composer and the system's URL opener.
//
// Back ends. Opening: the desktop (and --platform android, which only pretends) turns the
// e-mail into a mailto: address and opens addresses with xdg-open, started directly with the
// address as its one argument, never through a shell, and not waited for. Recording (the
// default, for headless runs and tests): nothing leaves the process; every request is kept in
// requests(). Either way only http, https and mailto addresses are opened: anything else is
// refused with a warning, as is an e-mail whose recipient is not an address. Nothing reports
// back to the caller.
//
// The exit dialog is the game's own overlay (a top canvas with "yes" and "no"), built in the
// running World when shown; "yes" asks the Application to quit. It goes with its scene.
// Main thread only.
#include <string>
#include <string_view>
#include <vector>

namespace zk {

class AndroidBridge {
public:
    enum class RequestKind { CreateExitDialog, ShowExitDialog, Email, OpenUrl };
    struct Request {
        RequestKind kind = RequestKind::OpenUrl;
        // Email: the mailto: address built; OpenUrl: the address.
        std::string address;
        // Email: the composer's four texts as given.
        std::vector<std::string> texts;
        bool operator==(const Request&) const = default;
    };

    static void setRecording(bool on);
    static bool isRecording();
    static const std::vector<Request>& requests();
    static void clearRequests();

    static void createExitDialog();
    static void showExitDialog();
    static bool isExitDialogShowing();

    // The composer's texts in the game's order: the subject (the game's title), the package id,
    // the version text and the recipient. The first becomes the subject, the next two the body's
    // two lines.
    static void sendEmail(const std::string& subject, const std::string& packageName, const std::string& version,
                          const std::string& recipient);
    static void openUrl(const std::string& address);

    // An absolute http, https or mailto address made only of the characters an address may hold
    // (printable ASCII, no spaces, quotes, angle brackets, braces, backslashes, '|', '^' or '`');
    // http and https need a host.
    static bool isOpenable(std::string_view address);
    // local@domain, each part non-empty and printable ASCII without spaces, ',', ';' or a
    // second '@': one recipient, nothing that could smuggle in another header.
    static bool isEmailAddress(std::string_view address);
    // RFC 3986: everything but letters, digits and "-._~" as %XX.
    static std::string percentEncode(std::string_view text);
    // mailto:<recipient>?subject=<subject>&body=<package>%0D%0A<version>; empty when the
    // recipient is not an e-mail address.
    static std::string mailtoAddress(const std::string& subject, const std::string& packageName,
                                     const std::string& version, const std::string& recipient);
};

} // namespace zk
