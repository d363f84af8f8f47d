// The window's platform events as the game gets them: mouse and touch become
// one finger in drawable pixels with the origin at the bottom-left, the
// platform's imitations (a touch replayed as a mouse click, a click replayed
// as a touch) are dropped, and focus changes are reported. Events are pushed
// into the platform queue of an offscreen window.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/sdl/sdl_window.h"

namespace {

using Kind = host::PointerEvent::Kind;
constexpr glm::ivec2 kSize{180, 320};

class SdlWindowEventsTest : public testing::Test {
 protected:
  void SetUp() override {
    window_ = host::sdl::SdlWindow::Create({host::sdl::DisplayMode::Offscreen, "test", kSize, false});
    if (!window_ || !window_->HasGlContext()) GTEST_SKIP() << "no offscreen window on this machine";
    window_->PollEvents();  // whatever the platform queued on opening
  }

  static void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  }
  static void Finger(Uint32 type, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = 1;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
  static void Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
  }

  std::unique_ptr<host::sdl::SdlWindow> window_;
};

TEST_F(SdlWindowEventsTest, AClickAndATouchAreEachOneFingerAndTheirEchoesAreDropped) {
  const glm::vec2 scale = glm::vec2(window_->DrawableSize()) / glm::vec2(window_->LogicalSize());
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
  Finger(SDL_FINGERDOWN, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);  // the platform's touch copy of the click
  Mouse(SDL_MOUSEMOTION, 30, 40);
  Mouse(SDL_MOUSEBUTTONUP, 30, 40);
  host::PointerEvents got = window_->PollEvents().pointer;
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].kind, Kind::Down);
  EXPECT_FLOAT_EQ(got[0].x, 10 * scale.x);
  EXPECT_FLOAT_EQ(got[0].y, window_->DrawableSize().y - 20 * scale.y) << "y counts from the bottom";
  EXPECT_EQ(got[2].kind, Kind::Up);

  Finger(SDL_FINGERDOWN, 0.25f, 0.25f);
  Mouse(SDL_MOUSEBUTTONDOWN, 45, 80, SDL_TOUCH_MOUSEID);  // the platform's mouse copy of the touch
  Finger(SDL_FINGERUP, 0.25f, 0.25f);
  Mouse(SDL_MOUSEBUTTONUP, 45, 80, SDL_TOUCH_MOUSEID);
  got = window_->PollEvents().pointer;
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].kind, Kind::Down);
  EXPECT_FLOAT_EQ(got[0].x, 0.25f * window_->DrawableSize().x);
  EXPECT_FLOAT_EQ(got[0].y, 0.75f * window_->DrawableSize().y);
  EXPECT_EQ(got[1].kind, Kind::Up);
}

TEST_F(SdlWindowEventsTest, LosingFocusReleasesTheFingerAndIsReported) {
  Finger(SDL_FINGERDOWN, 0.5f, 0.5f);
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  host::sdl::WindowEvents lost = window_->PollEvents();
  EXPECT_TRUE(lost.focusLost);
  EXPECT_FALSE(window_->Focused());
  ASSERT_EQ(lost.pointer.size(), 2u);
  EXPECT_EQ(lost.pointer[1].kind, Kind::Up) << "no finger stays down while the game is away";
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_TRUE(window_->PollEvents().focusGained);
  EXPECT_TRUE(window_->Focused());
}

}  // namespace
