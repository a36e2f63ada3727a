/*
 * Checks what AndroidBridge lets out of the program: which addresses may be opened, how a feedback
 * mail becomes a mailto address, and how the exit dialog behaves. Most tests leave recording on
 * and read the list of requests; one turns it off to follow an address into a real child process.
 * Recording, requests and the quit flag are static, so the fixture resets them around each test.
 */
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/kits/android/AndroidBridge.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace zk {
namespace {

namespace fs = std::filesystem;
using Kind = AndroidBridge::RequestKind;

class AndroidBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        AndroidBridge::setRecording(true);
        AndroidBridge::clearRequests();
        Application::reset();
    }
    void TearDown() override {
        // Recording is switched back on here because the desktop test turns it off, and a later
        // test must not open anything for real.
        AndroidBridge::setRecording(true);
        AndroidBridge::clearRequests();
        Application::reset();
    }
};

TEST_F(AndroidBridgeTest, OnlyWebAndMailAddressesAreOpenable) {
    struct Case {
        const char* address;
        bool openable;
    };
    const Case cases[] = {
        {"https://play.example/store/apps/details?id=com.zarnovik.game&hl=en", true},
        {"http://zarnovik.example", true},
        {"HTTPS://ZARNOVIK.EXAMPLE/a%20b", true},
        {"mailto:support@zarnovik.example?subject=Hi", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"ftp://zarnovik.example/", false},
        {"--help", false},
        {"-https://zarnovik.example", false},
        {"/usr/bin/xterm", false},
        {"https://", false},
        {"https:zarnovik.example", false},
        {"https://:443/", false},
        {"https://zarnovik.example/a b", false},
        {"https://zarnovik.example/\n--flag", false},
        {"https://zarnovik.example/\"quoted\"", false},
        {"https://zarnovik.example/caf\xc3\xa9", false},
        {"mailto:", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(AndroidBridge::isOpenable(c.address), c.openable) << c.address;
}

TEST_F(AndroidBridgeTest, FeedbackMailCarriesTheFourTextsInOrderPercentEncoded) {
    AndroidBridge::sendEmail("Zarnovik & Co?", "com.zarnovik.game", "1 , 1.0", "support@zarnovik.example");
    ASSERT_EQ(AndroidBridge::requests().size(), 1u);
    const AndroidBridge::Request& r = AndroidBridge::requests()[0];
    EXPECT_EQ(r.kind, Kind::Email);
    // The request keeps the four texts as given; only the address is encoded. The first text
    // becomes the subject, where "&" turns into %26 and "?" into %3F, so neither can end the field
    // early. The second and third become the body, joined by an encoded line break, %0D%0A.
    EXPECT_EQ(r.texts, (std::vector<std::string>{"Zarnovik & Co?", "com.zarnovik.game", "1 , 1.0", "support@zarnovik.example"}));
    EXPECT_EQ(r.address, "mailto:support@zarnovik.example?subject=Zarnovik%20%26%20Co%3F"
                         "&body=com.zarnovik.game%0D%0A1%20%2C%201.0");
    EXPECT_TRUE(AndroidBridge::isOpenable(r.address));
}

// One recipient only: anything that could add another, or a header, is refused or escaped.
TEST_F(AndroidBridgeTest, RecipientCannotSmuggleInOtherAddresses) {
    LogCapture log;
    // Two recipients, a missing part around the "@", a second "@", a space and a line break are
    // each refused. Every address goes through both calls, yet the eight of them make 8 warnings,
    // one apiece.
    for (const char* bad : {"a@b.example,c@d.example", "a@b.example;c@d.example", "nobody", "@b.example", "a@",
                            "a@b@c.example", "a b@c.example", "a@b.example\r\nBcc: c@d.example"}) {
        EXPECT_EQ(AndroidBridge::mailtoAddress("t", "p", "v", bad), "") << bad;
        AndroidBridge::sendEmail("t", "p", "v", bad);
    }
    EXPECT_TRUE(AndroidBridge::requests().empty());
    EXPECT_EQ(log.count(LogLevel::Warning), 8);
    // Refused for its second "@". The next address has only one, so it is accepted, but its "?"
    // and "=" are escaped and stay part of the recipient instead of starting a cc field.
    EXPECT_EQ(AndroidBridge::mailtoAddress("t", "p", "v", "a@b.example?cc=c@d.example"), "");
    EXPECT_EQ(AndroidBridge::mailtoAddress("t", "p", "v", "a+x@b.example?cc=c"),
              "mailto:a%2Bx@b.example%3Fcc%3Dc?subject=t&body=p%0D%0Av");
}

TEST_F(AndroidBridgeTest, RefusedAddressesAreLoggedAndNotOpened) {
    LogCapture log;
    AndroidBridge::openUrl("javascript:alert(1)");
    AndroidBridge::openUrl("https://zarnovik.example/ok");
    ASSERT_EQ(AndroidBridge::requests().size(), 1u);
    EXPECT_EQ(AndroidBridge::requests()[0], (AndroidBridge::Request{Kind::OpenUrl, "https://zarnovik.example/ok", {}}));
    EXPECT_TRUE(log.contains("refused to open 'javascript:alert(1)': only http, https and mailto addresses are opened"));
}

// The desktop back end hands the address to xdg-open as its only argument, with no shell in
// between: a stand-in xdg-open on the PATH writes down what it was given.
TEST_F(AndroidBridgeTest, DesktopOpensWithXdgOpenAsOneArgument) {
    const fs::path dir = fs::temp_directory_path() / ("zk-xdg-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path out = dir / "args";
    {
        std::ofstream script(dir / "xdg-open");
        // The script writes the number of arguments and then each one on its own line. It writes
        // to a .tmp file and renames that when done, so the loop below cannot read a half-written
        // result.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << out.string() << ".tmp'\nmv '" << out.string()
               << ".tmp' '" << out.string() << "'\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

    AndroidBridge::setRecording(false);
    // A shell would split this at ";" and "&" and expand "$IFS", "$(id)" and "*". It has to arrive
    // unchanged.
    const std::string address = "https://zarnovik.example/a;touch$IFS'x'&b=$(id)*";
    AndroidBridge::openUrl(address);
    std::string got;
    // The script runs as another process, so the test polls for its file, for up to 500 waits of
    // 10 ms, about 5 seconds.
    for (int i = 0; i < 500 && got.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(out);
        std::stringstream ss;
        ss << in.rdbuf();
        got = ss.str();
    }
    setenv("PATH", oldPath.c_str(), 1);
    std::error_code ec;
    fs::remove_all(dir, ec);
    // The 1 is the argument count: the address came through whole, with no option beside it.
    EXPECT_EQ(got, "1\n" + address + "\n");
}

TEST_F(AndroidBridgeTest, ExitDialogAsksAndYesQuits) {
    LogCapture log;
    World world;
    UiSystem ui(world);
    Time::reset();
    Input::reset();
    AndroidBridge::createExitDialog();
    AndroidBridge::showExitDialog();
    AndroidBridge::showExitDialog(); // one dialog, however often the back key is pressed
    EXPECT_TRUE(AndroidBridge::isExitDialogShowing());
    EXPECT_EQ(world.roots().size(), 1u);
    EXPECT_TRUE(ui.click("ExitDialog/Shade/Box/No"));
    // The dialog is checked after a step, once the click on No has been followed by a frame.
    world.step(1.0 / 60);
    EXPECT_FALSE(AndroidBridge::isExitDialogShowing());
    EXPECT_FALSE(Application::isQuitRequested());

    AndroidBridge::showExitDialog();
    EXPECT_TRUE(ui.click("ExitDialog/Shade/Box/Yes"));
    EXPECT_TRUE(Application::isQuitRequested());
    // One create and three shows: the repeated show is recorded although it put up no second
    // dialog.
    EXPECT_EQ(AndroidBridge::requests().size(), 4u);
    EXPECT_EQ(AndroidBridge::requests()[0].kind, Kind::CreateExitDialog);
    EXPECT_EQ(AndroidBridge::requests()[3].kind, Kind::ShowExitDialog);
}

} // namespace
} // namespace zk
