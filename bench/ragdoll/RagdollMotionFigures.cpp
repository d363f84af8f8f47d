// Figures of the puppets in motion (tests/ragdoll/RagdollMotion.h), for
// every drive profile: how closely a puppet tracks a scripted arm swing and
// kick, and how two puppets sparring for 10 s hold together.
//
//   ragdoll_motion_figures
#include <cstdio>
#include <vector>

#include "tests/ragdoll/RagdollMotion.h"

int main() {
  using namespace drawfight::testing;
  std::vector<Profile> profiles(std::begin(kProfiles), std::end(kProfiles));
  profiles.insert(profiles.end(), std::begin(kFeedForwardProfiles), std::end(kFeedForwardProfiles));
  for (const Profile& p : profiles) {
    const TrackingFigures r = Track(p);
    std::printf("tracking %s h=%g: moving worst mean %.2f deg; 0.1 s after the swing mean %.2f max %.2f; "
                "0.1 s after the kick mean %.2f max %.2f\n",
                p.name, p.h, r.worstMoving.mean, r.armSettled.mean, r.armSettled.max, r.kickSettled.mean,
                r.kickSettled.max);
  }
  for (const Profile& p : kProfiles) {
    const SparringFigures r = Spar(p);
    std::printf("sparring %s h=%g: %d contacts between the puppets, largest joint gap %.4f (%s at %.2f s), "
                "furthest bone %.2f (%s)%s\n",
                p.name, p.h, r.contacts, r.maxGap, r.gapBone.c_str(), r.gapTime, r.maxDistance, r.farBone.c_str(),
                r.finite ? "" : ", NOT FINITE");
  }
  return 0;
}
