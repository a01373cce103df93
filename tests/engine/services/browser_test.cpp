/*
 * Checks which addresses the browser service agrees to open and when it passes them on. The
 * fixture swaps the platform opener for one that records the address and reports success, so no
 * real browser starts. The call list keeps two separate marks: accepted for passing the check, and
 * opened for reaching the opener.
 */
#include "engine/services/browser.h"

#include <gtest/gtest.h>

#include "engine/services/application.h"
#include "tests/support/world_fixture.h"

namespace {

class Browser : public eng::test::World {
 protected:
  Browser() {
    eng::Browser::setOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  // The opener captures this fixture, so it must not stay installed once the fixture is gone.
  ~Browser() override { eng::Browser::setOpener({}); }
  std::vector<std::string> opened;
};

TEST_F(Browser, RefusesEverythingButPlainWebAddresses) {
  // With headless off, an empty opened list shows that the check stopped the address, not the
  // headless mode.
  eng::Application::setHeadless(false);
  // The cases cover the scheme, the host, a user part, the port, forbidden characters and the
  // length. The long address has 20 characters before its kMaxLength letters, so it is 20 over the
  // limit.
  const std::string refused[] = {
      "",
      "javascript:alert(1)",
      "file:///etc/passwd",
      "ftp://example.com/file",
      "market://details?id=com.example",
      "https://",
      "https://exa mple.com/",
      "https://example.com/\"; rm -rf ~",
      "https://example.com/'x'",
      "https://example.com/`reboot`",
      "https://user@example.com/",
      "https://-example.com/",
      "https://exa..mple.com/",
      "https://example.com:80a/",
      "https://example_com/",
      std::string("https://example.com/\n"),
      "https://example.com/\xc3\xa9",
      "https://example.com/" + std::string(eng::Browser::kMaxLength, 'a'),
      "--help",
  };
  for (const auto& url : refused) {
    eng::Log::clear();
    EXPECT_FALSE(eng::Browser::openURL(url)) << url;
    ASSERT_EQ(eng::Log::lines().size(), 1u) << url;
    EXPECT_TRUE(eng::Log::lines()[0].error);
    EXPECT_EQ(eng::Log::lines()[0].text.rfind("Browser: refused to open", 0), 0u);
    EXPECT_EQ(eng::Log::lines()[0].text.find('\n'), std::string::npos) << "the address is printed escaped";
  }
  EXPECT_TRUE(opened.empty());
  // The log is cleared on each pass but the call list is not, so it holds every refused request.
  ASSERT_EQ(eng::Browser::calls().size(), std::size(refused));
  EXPECT_FALSE(eng::Browser::calls()[1].accepted);
}

TEST_F(Browser, OpensCheckedAddressesThroughThePlatformOpener) {
  eng::Application::setHeadless(false);
  EXPECT_TRUE(eng::Browser::openURL("https://play.example.com/store/apps/details?id=com.robodig&hl=en#top"));
  // Scheme and host may be in capitals, and the opener gets the text as given, not lower-cased.
  EXPECT_TRUE(eng::Browser::openURL("HTTP://Example.COM:8080/privacy"));
  EXPECT_EQ(opened, (std::vector<std::string>{"https://play.example.com/store/apps/details?id=com.robodig&hl=en#top",
                                              "HTTP://Example.COM:8080/privacy"}));
  EXPECT_TRUE(eng::Browser::calls()[0].opened);
}

TEST_F(Browser, HeadlessRunsNeverStartAnything) {
  // Relies on headless being the default. The result is true because the address passed the check,
  // though nothing was opened.
  EXPECT_TRUE(eng::Browser::openURL("https://example.com/privacy"));
  EXPECT_TRUE(opened.empty());
  ASSERT_EQ(eng::Browser::calls().size(), 1u);
  EXPECT_TRUE(eng::Browser::calls()[0].accepted);
  EXPECT_FALSE(eng::Browser::calls()[0].opened);
}

}  // namespace
