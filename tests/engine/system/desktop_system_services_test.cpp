// The browser and the clipboard: only http: and https: addresses are opened; off the desktop nothing leaves
// the process.
#include <gmock/gmock.h>

#include "engine/system/desktop_system_services.h"
#include "engine/system/web_address.h"
#include "support/log_capture.h"

namespace airtime {
namespace {

TEST(WebAddress, OnlyWellFormedHttpAndHttpsAddressesWithAHostMayBeOpened) {
  struct Case {
    const char* text;
    // Empty when the address must be refused.
    std::optional<std::string> opened;
  };
  const Case cases[] = {
      {"https://example.org/privacy?lang=zh", "https://example.org/privacy?lang=zh"},
      {"http://127.0.0.1:8080/more", "http://127.0.0.1:8080/more"},
      {"HTTPS://Example.org", "https://Example.org/"},
      {"file:///etc/passwd", std::nullopt},
      {"javascript:alert(1)", std::nullopt},
      {"ftp://example.org/x", std::nullopt},
      {"example.org", std::nullopt},
      {"https://", std::nullopt},
      {"", std::nullopt},
      {"-https://example.org", std::nullopt},
      {"https://exa mple.org", std::nullopt},
      {"https://example.org/\n--new-window", std::nullopt},
      {"https://example.org/\x1b[31m", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(browserAddress(c.text), c.opened) << c.text;
}

TEST(DesktopSystemServices, OffTheDesktopAddressesAreOnlyLoggedAndKept) {
  LogCapture log;
  DesktopSystemServices system;
  EXPECT_TRUE(system.openUrl("https://example.org/a"));
  EXPECT_FALSE(system.openUrl("file:///etc/passwd"));
  // ElementsAre requires exactly this one entry, so the refused file: address must not be recorded
  // even though it was passed to the same object.
  EXPECT_THAT(system.openedUrls(), testing::ElementsAre("https://example.org/a"));
  EXPECT_THAT(log.messages(LogLevel::Info), testing::Contains(testing::HasSubstr("would open https://example.org/a")));
  // The refusal is reported with the address in it, as a warning rather than at the level used for
  // the accepted one.
  EXPECT_THAT(log.messages(LogLevel::Warning), testing::Contains(testing::HasSubstr("file:///etc/passwd")));
}

TEST(DesktopSystemServices, OffTheDesktopTheClipboardIsKeptInMemory) {
  DesktopSystemServices system;
  // Before anything is copied the clipboard reads as empty text.
  EXPECT_EQ(system.clipboardText(), "");
  system.setClipboardText("邀请码 42");
  EXPECT_EQ(system.clipboardText(), "邀请码 42");
}

}  // namespace
}  // namespace airtime
