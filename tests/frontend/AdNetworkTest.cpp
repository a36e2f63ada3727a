/*
 * Follows the deployment values from the settings file to the places that use them: the ad unit
 * ids, the feedback mail, the store links and the ad network start. Each test begins with the
 * shipped file loaded into static fields. The failure cases then feed in copies with one value
 * altered, while the others trigger an operation and read the request recorded by the Android
 * bridge or the captured log.
 */
#include "frontend/AdFacade.h"
#include "frontend/AdNetwork.h"
#include "frontend/AdNetworkID_Android.h"
#include "frontend/FrontEndFixture.h"
#include "platform/input/Input.h"
#include "platform/kits/android/AndroidBridge.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/DataError.h"
#include "platform/scene/Settings.h"

#include <fstream>
#include <sstream>

namespace zk::test {
namespace {

std::string shippedSettings() {
    std::ifstream in(std::string(ZK_DATA_DIR) + "/settings.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The shipped file with one value replaced (or removed, when `value` is empty).
Settings edited(const std::string& key, const std::string& value) {
    // Works on the text, not on parsed data, so the key must be present and written as "key":
    // value on a single line. The new value is raw JSON: strings bring their own quotes, and a
    // bare 1.0 arrives as a number.
    std::string text = shippedSettings();
    const std::string quoted = "\"" + key + "\": ";
    const std::size_t at = text.find(quoted);
    const std::size_t end = text.find('\n', at);
    // The old line's trailing comma is carried over, so the entries that follow still parse.
    std::string line = value.empty() ? "" : quoted + value + (text[end - 1] == ',' ? "," : "");
    // Removing the last entry would leave the comma of the line before it dangling, which is
    // invalid JSON; a filler entry takes its place.
    if (value.empty() && text[end - 1] != ',') line = "\"unused\": 0";
    text.replace(at, end - at, line);
    return Settings::fromString(text, "data/settings.json");
}

class AdNetworkTest : public FrontEndFixture {
protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        // The base fixture's session is created with settings off, so the shipped values are
        // loaded here, after the base set-up. This also undoes whatever an earlier test left in
        // the static fields.
        AdNetworkID_Android::configure(Settings::read(ZK_DATA_DIR));
    }
};

TEST_F(AdNetworkTest, ShippedSettingsFillTheDeploymentValues) {
    EXPECT_EQ(AdNetworkID_Android::EMAIL_VERSION, "1 , 1.0");
    EXPECT_EQ(AdNetwork::EMAIL_SUBJECT, "Zarnovik");
    EXPECT_FALSE(AdNetworkID_Android::appId.empty());
    // Configuring must also hand both unit ids on to the facade, which requests adverts with its
    // own copies.
    EXPECT_EQ(AdFacade::bannerAdUnitId, AdNetworkID_Android::bannerAdUnitId);
    EXPECT_EQ(AdFacade::interstitialAdUnitId, AdNetworkID_Android::interstitialAdUnitId);
}

TEST_F(AdNetworkTest, BadDeploymentValuesStopTheStartNamingTheKey) {
    struct Case {
        const char* key;
        const char* value; // "" removes the key
        const char* error;
    };
    const Case cases[] = {
        {"appId", "", "data/settings.json: appId: missing"},
        {"title", "\"\"", "title: must not be empty"},
        {"PACKAGE_NAME", "\"com..zarnovik\"", "PACKAGE_NAME: expected a package id"},
        {"PACKAGE_NAME", "\"zarnovik\"", "PACKAGE_NAME: expected a package id"},
        {"MORE_APPS_URL", "\"javascript:alert(1)\"", "MORE_APPS_URL: expected an http or https address"},
        {"STORE_DETAILS_URL", "\"mailto:a@b.example\"", "STORE_DETAILS_URL: expected an http or https address"},
        {"EMAIL_ID", "\"a@b.example, c@d.example\"", "EMAIL_ID: expected one e-mail address"},
        {"EMAIL_VERSION", "1.0", "EMAIL_VERSION: expected a string, got float"},
        {"bannerAdUnitId", "", "bannerAdUnitId: missing"},
    };
    // The values are checked before they are stored: after the rejected "zarnovik", for instance,
    // the package id must still be the shipped one.
    const std::string before = AdNetworkID_Android::PACKAGE_NAME;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        try {
            AdNetworkID_Android::configure(edited(c.key, c.value));
            // Reached only when configure accepts the bad value; without it such a case would pass
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("data/settings.json"), std::string::npos);
        }
        EXPECT_EQ(AdNetworkID_Android::PACKAGE_NAME, before); // a bad file changes nothing
    }
}

TEST_F(AdNetworkTest, FeedbackMailCarriesTitlePackageVersionAndAddressInOrder) {
    AdNetwork::SendFeedbackMail();
    ASSERT_EQ(AndroidBridge::requests().size(), 1u);
    // The texts are told apart by position alone, so the whole list is compared, order included.
    EXPECT_EQ(AndroidBridge::requests()[0].texts,
              (std::vector<std::string>{"Zarnovik", AdNetworkID_Android::PACKAGE_NAME, "1 , 1.0", AdNetwork::EMAIL_ID}));
}

TEST_F(AdNetworkTest, StoreLinksOpenTheStorePages) {
    open("Menu", [](World& w) { w.createObject("Links").addComponent<AdNetwork>(); });
    AdNetwork* links = object("Links").getComponent<AdNetwork>();
    // The operations are called by name, and the test stops if either call reports failure, before
    // the requests are read by index.
    ASSERT_TRUE(links->invoke("rateUsLink"));
    ASSERT_TRUE(links->invoke("moreAppsLink"));
    ASSERT_EQ(AndroidBridge::requests().size(), 2u);
    EXPECT_EQ(AndroidBridge::requests()[0].address,
              AdNetworkID_Android::STORE_DETAILS_URL + "?id=" + AdNetworkID_Android::PACKAGE_NAME + "&hl=en");
    EXPECT_EQ(AndroidBridge::requests()[1].address, AdNetworkID_Android::MORE_APPS_URL);
}

TEST_F(AdNetworkTest, AdNetworksLogOnAndroidUnlessTheFlagIsTwo) {
    struct Case {
        Platform platform;
        int adFlag;
        bool logs;
    };
    for (const Case c : {Case{Platform::Android, 0, true}, Case{Platform::Android, 1, true},
                         Case{Platform::Android, 2, false}, Case{Platform::Desktop, 0, false}}) {
        Input::setPlatform(c.platform);
        Prefs::setInt("ad_flag", c.adFlag);
        // Android with flag 1 logs the line and flag 2 must not, so a line left from the case
        // before would fail the next one.
        log->clear();
        AdNetwork::loadAdNetwork();
        EXPECT_EQ(log->contains("Adnetworks Initialized "), c.logs) << "ad_flag " << c.adFlag;
    }
}

} // namespace
} // namespace zk::test
