/*
 * Turns the deployment settings into calls on the Android bridge: one mail and two web pages. The
 * texts and addresses are read at the moment of each call, so AdNetworkID_Android::configure must
 * have run before.
 */
#include "frontend/AdNetwork.h"

#include "frontend/AdNetworkID_Android.h"
#include "platform/core/TypeBuilder.h"
#include "platform/kits/android/AndroidBridge.h"

namespace zk {

ZK_DEFINE_TYPE(AdNetwork, "AdNetwork")

void AdNetwork::describe(TypeBuilder<AdNetwork>& t) {
    // The first three operations go through member wrappers because their targets are static;
    // rateUsLink is a member already and is bound directly.
    t.op("loadAdNetwork", &AdNetwork::bindLoadAdNetwork);
    t.op("SendFeedbackMail", &AdNetwork::bindSendFeedbackMail);
    t.op("moreAppsLink", &AdNetwork::bindMoreAppsLink);
    t.op("rateUsLink", &AdNetwork::rateUsLink);
}

void AdNetwork::loadAdNetwork() { AdNetworkID_Android::LoadAdNetworks(); }

void AdNetwork::SendFeedbackMail() {
    AndroidBridge::sendEmail(EMAIL_SUBJECT, AdNetworkID_Android::PACKAGE_NAME, AdNetworkID_Android::EMAIL_VERSION,
                             EMAIL_ID);
}

void AdNetwork::moreAppsLink() { AndroidBridge::openUrl(AdNetworkID_Android::MORE_APPS_URL); }

void AdNetwork::rateUsLink() { AndroidBridge::openUrl(rateUsAddress()); }

std::string AdNetwork::rateUsAddress() {
    const std::string& base = AdNetworkID_Android::STORE_DETAILS_URL;
    // A base with no query gets "?id=...", while one that already ends in something like "?a=1"
    // gets "&id=...", so the result has a single '?'.
    const char joint = base.find('?') == std::string::npos ? '?' : '&';
    return base + joint + "id=" + AndroidBridge::percentEncode(AdNetworkID_Android::PACKAGE_NAME) + "&hl=en";
}

} // namespace zk
