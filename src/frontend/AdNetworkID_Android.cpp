/*
 * Reads the release settings, checks those that have a fixed form, and hands them out to this
 * class, AdNetwork and AdFacade. configure works in two halves, first reading and checking into
 * locals, then assigning. The other front-end classes read the assigned statics, so it has to run
 * before they are used.
 */
#include "frontend/AdNetworkID_Android.h"

#include "frontend/AdFacade.h"
#include "frontend/AdNetwork.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/kits/android/AndroidBridge.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Settings.h"

namespace zk {
namespace {

bool isWebAddress(const std::string& s) {
    return AndroidBridge::isOpenable(s) && (s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0);
}

// Java package rules: dot-separated names of letters, digits and '_', none starting with a
// digit, at least two of them.
bool isPackageName(const std::string& s) {
    // Counts the names. "com.example.game" ends with 3 and passes, while "com" ends with 1 and is
    // refused.
    int parts = 0;
    bool atStart = true;
    for (char c : s) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (c == '.') {
            // A dot where a name should start means a leading dot or two in a row, as in "a..b".
            if (atStart) return false;
            atStart = true;
        } else if (letter || (digit && !atStart)) {
            // A name is counted at its first character, so its length does not matter.
            if (atStart) ++parts;
            atStart = false;
        } else {
            return false;
        }
    }
    // Still being at a start means the text was empty or ended in a dot, as "com.example." does.
    return !atStart && parts >= 2;
}

// Returns the value read under the key. The check relies on reject to stop a bad value, as nothing
// after it tests again.
std::string webAddress(const Settings& s, const char* key) {
    std::string v = s.text(key);
    if (!isWebAddress(v)) s.reject(key, "expected an http or https address");
    return v;
}

} // namespace

// Settings are read in the order written here, which decides the key reported when several are
// wrong.
void AdNetworkID_Android::configure(const Settings& s) {
    const std::string banner = s.text("bannerAdUnitId");
    const std::string interstitial = s.text("interstitialAdUnitId");
    const std::string app = s.text("appId");
    const std::string package = s.text("PACKAGE_NAME");
    if (!isPackageName(package)) s.reject("PACKAGE_NAME", "expected a package id such as com.example.game");
    const std::string moreApps = webAddress(s, "MORE_APPS_URL");
    const std::string details = webAddress(s, "STORE_DETAILS_URL");
    const std::string version = s.text("EMAIL_VERSION");
    const std::string title = s.text("title");
    const std::string email = s.text("EMAIL_ID");
    if (!AndroidBridge::isEmailAddress(email)) s.reject("EMAIL_ID", "expected one e-mail address");

    // Only once every value is good, so a bad file changes nothing.
    bannerAdUnitId = banner;
    interstitialAdUnitId = interstitial;
    appId = app;
    PACKAGE_NAME = package;
    MORE_APPS_URL = moreApps;
    STORE_DETAILS_URL = details;
    EMAIL_VERSION = version;
    AdNetwork::EMAIL_SUBJECT = title;
    AdNetwork::EMAIL_ID = email;
    // The facade holds its own copies of the two identifiers, so a later change to the ones above
    // would not reach it.
    AdFacade::bannerAdUnitId = banner;
    AdFacade::interstitialAdUnitId = interstitial;
}

// Logs one line on Android unless the saved "ad_flag" is 2, and does nothing else.
void AdNetworkID_Android::LoadAdNetworks() {
    if (Prefs::getInt("ad_flag") != 2 && Input::platform() == Platform::Android) Log::info("Adnetworks Initialized ");
}

} // namespace zk
