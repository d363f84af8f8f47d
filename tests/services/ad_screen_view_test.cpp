// The local network's advertisements as a person meets them: drawn over the
// game, closed by a tap on their close button through the interface.
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "platform/log.h"
#include "records/Data.h"
#include "services/AdKeysDrawfight.h"
#include "services/LocalAdScreenView.h"
#include "services/LocalServices.h"
#include "tests/support/DataFolderScope.h"
#include "tests/support/SteppingFixture.h"
#include "util/ManualCoroutine.h"

namespace drawfight {
namespace {

class AdScreenViewTest : public testing_support::SteppingFixture {
 protected:
  void SetUp() override {
    host::Log::SetEnabled(false);
    host::RegisterUiComponents(Host().registry);
    host::InstallUiInput(Host());
    // Registered before the services are made and started, since without a key class every key
    // would be empty.
    corvel::AdKeys::Register([] { return std::make_unique<corvel::AdKeysDrawfight>(); });
    ads = std::make_shared<AdBootServices>(std::make_shared<LocalServices>(), host::LocalAdNetworkSettings{}, 1);
    view = &Scene().CreateObject("LocalAds").AddComponent<LocalAdScreenView>();
    view->Build(ads);
    data = std::make_unique<Data>();
    ads->ManualStart(*data, {});
  }
  // The registration is shared by the whole process, so it is taken back for the tests that
  // follow.
  void TearDown() override { corvel::AdKeys::Register({}); }

  // Press and release fall into separate frames, so the interface sees the button held down before
  // it is let go.
  void Tap(glm::vec2 at) {
    loop.QueuePointerEvent({host::PointerEvent::Kind::Down, at.x, at.y});
    StepFrames(1);
    loop.QueuePointerEvent({host::PointerEvent::Kind::Up, at.x, at.y});
    StepFrames(1);
  }
  // The rectangle holds the corner, then width and height: (100, 200, 40, 20) has its centre at
  // (120, 210).
  glm::vec2 Centre(const host::Ref<host::SceneObject>& object) {
    const glm::vec4 r = object->GetComponent<host::RectTransform>()->ScreenRect();
    return {r.x + r.z / 2, r.y + r.w / 2};
  }

  testing_support::DataFolderScope folder;
  std::shared_ptr<AdBootServices> ads;
  // The scene owns the component; this pointer is only borrowed.
  LocalAdScreenView* view = nullptr;
  std::unique_ptr<Data> data;
};

TEST_F(AdScreenViewTest, TheInterstitialCountsDownAndItsCloseButtonTakesTheTap) {
  StepFrames(60 * 3);  // the network starts, the interstitial loads, the poll sees it
  ASSERT_TRUE(ads->InterstitialReady());
  // The routine takes its first step here and after that only when MoveNext is called; the scene's
  // frames do not move it.
  util::ManualCoroutine show(ads->CoShowInterstitial(), true);
  StepFrames(2);
  ASSERT_TRUE(view->fullScreen->ActiveSelf());
  EXPECT_FALSE(view->closeButton->ActiveSelf());
  EXPECT_EQ(view->countdown->text, "Close in 5");
  // Five seconds of frames run the countdown out, and only then does the close button replace it.
  StepFrames(60 * 5);
  ASSERT_TRUE(view->closeButton->ActiveSelf());
  Tap(Centre(view->closeButton));
  // The tap closes the advertisement, but the routine notices only at its next step.
  show.MoveNext();
  EXPECT_TRUE(show.Finished());
  EXPECT_TRUE(ads->LastAdShown());
  EXPECT_FALSE(view->fullScreen->ActiveSelf());
}

}  // namespace
}  // namespace drawfight
