// Device services: only web addresses reach the system browser, tests decide
// reachability, and focus listeners hear each change once.
#include "engine/core/device.h"

#include <gtest/gtest.h>

#include "engine/core/context.h"
#include "platform/log.h"

namespace {

TEST(DeviceTest, OnlyPlainWebAddressesAreOpened) {
  const struct {
    const char* url;
    bool accepted;
  } cases[] = {
      {"https://drawfight.example/privacy", true},
      {"http://drawfight.example/?a=1&b=2", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://drawfight.example/ --new-window", false},  // a space would make a second argument
      {"https://drawfight.example/\n-rf", false},
      {"-https://drawfight.example", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(host::IsWebAddress(c.url), c.accepted) << c.url;
  EXPECT_FALSE(host::IsWebAddress("https://" + std::string(3000, 'a'))) << "absurdly long";

  host::ScopedExpectErrors expect;
  EXPECT_FALSE(host::OpenWebPage("file:///etc/passwd"));
  EXPECT_EQ(expect.Count(), 1);
}

TEST(DeviceTest, TheOverrideDecidesReachability) {
  host::ScopedHostContext context;
  host::Device& device = host::Device::Of(context.Get());
  device.networkOverride = false;
  EXPECT_FALSE(host::NetworkReachable(context.Get()));
  device.networkOverride = true;
  EXPECT_TRUE(host::NetworkReachable(context.Get()));
}

TEST(DeviceTest, FocusListenersHearEachChangeOnce) {
  host::ScopedHostContext context;
  host::Device& device = host::Device::Of(context.Get());
  std::vector<bool> heard;
  device.focusListeners.push_back([&](bool focused) {
    heard.push_back(focused);
    // A listener that adds another while being told: the new one hears the next change.
    if (device.focusListeners.size() == 1) device.focusListeners.push_back([&](bool f) { heard.push_back(f); });
  });
  host::NotifyFocus(context.Get(), false);
  host::NotifyFocus(context.Get(), false);  // no change, no news
  host::NotifyFocus(context.Get(), true);
  EXPECT_EQ(heard, (std::vector<bool>{false, true, true}));
  EXPECT_TRUE(device.focused);
}

}  // namespace
