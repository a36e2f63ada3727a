// Fuzz target for the deployment settings (data/settings.json): one input is one settings file,
// read the way the app reads it at start (AppSettings: the font file looked over and the Android
// bridge; the house adverts with their promotions file from the shipped data; then the game's
// advert and store values). A DataError
// naming the file and saying what is wrong is the expected answer to bad input; anything else
// escaping, a crash, a hang or an error without a message is a finding.
#include "frontend/AdNetworkID_Android.h"
#include "platform/app/AppSettings.h"
#include "platform/core/Log.h"
#include "platform/kits/adverts/HouseAdProvider.h"
#include "platform/scene/DataError.h"
#include "platform/scene/Settings.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void finding(const char* what, const std::string& detail) {
    std::fprintf(stderr, "settings fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zk::LogCapture quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const zk::Settings s = zk::Settings::fromString(text, "settings.json");
        if (s.file() != "settings.json") finding("the settings forgot their file name", s.file());
        const zk::AppSettings app = zk::AppSettings::read(s);
        const std::string& font = app.fontPath;
        if (font.find_first_not_of(" \t\r\n") == std::string::npos) finding("a blank text was accepted", font);
        const zk::HouseAdProvider::Config ads = zk::HouseAdProvider::configFrom(s, ZK_DATA_DIR, 1);
        if (!std::isfinite(ads.loadDelay) || ads.loadDelay < 0 || ads.loadDelay > 600 || !(ads.failureRate >= 0) ||
            ads.failureRate > 1)
            finding("a number outside its range was accepted", std::to_string(ads.loadDelay));
        zk::AdNetworkID_Android::configure(s);
        if (std::getenv("ZK_FUZZ_VERBOSE")) std::fprintf(stderr, "accepted\n");
    } catch (const zk::DataError& e) {
        for (const auto& i : e.issues())
            if (i.message.empty() || i.file.empty()) finding("an issue without a message or file", e.what());
        if (std::getenv("ZK_FUZZ_VERBOSE")) std::fprintf(stderr, "%s\n", e.what());
    }
    return 0;
}
