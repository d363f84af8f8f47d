// The puppets in motion (RagdollMotion.h): a prepared puppet follows a
// scripted pose change of its virtual body, and two puppets sparring for ten
// seconds stay whole, at the normal step (0.02 s) and the slow-motion step
// (0.001 s). The figures are printed by bench/ragdoll/ragdoll_motion_figures.
#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

#include "tests/ragdoll/RagdollMotion.h"

namespace drawfight {
namespace {

using testing::kFeedForwardProfiles;
using testing::kProfiles;
using testing::Profile;

TEST(RagdollMotionTest, PuppetTracksAScriptedPoseChange) {
  std::vector<Profile> profiles(std::begin(kProfiles), std::end(kProfiles));
  profiles.insert(profiles.end(), std::begin(kFeedForwardProfiles), std::end(kFeedForwardProfiles));
  for (const Profile& p : profiles) {
    if (p.force < FLT_MAX) continue;  // the capped drive is soft on purpose: figures only
    SCOPED_TRACE(::testing::Message() << p.name << " h " << p.h);
    const testing::TrackingFigures r = testing::Track(p);
    EXPECT_LT(r.armSettled.mean, 10.f);
    EXPECT_LT(r.kickSettled.mean, 10.f);
    EXPECT_LT(r.worstMoving.mean, 20.f);
  }
}

TEST(RagdollMotionTest, TwoSparringPuppetsStayWholeForTenSeconds) {
  for (const Profile& p : kProfiles) {
    SCOPED_TRACE(::testing::Message() << p.name << " h " << p.h);
    const testing::SparringFigures r = testing::Spar(p);
    ASSERT_TRUE(r.finite);
    EXPECT_LT(r.maxDistance, 5.f) << "every bone stays inside a 10 m box round the fighters";
    // The animated bodies start 5 cm in the ground (their capsules reach
    // below the soles) and must be pushed out, not thrown up.
    EXPECT_LT(r.highestBody, 0.2f);
    EXPECT_LT(r.maxGap, 0.05f);
    EXPECT_GT(r.contacts, 0) << "the puppets really meet";
  }
}

}  // namespace
}  // namespace drawfight
