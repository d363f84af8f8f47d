// The city levels place their window panes as shared templates. Each case
// instantiates a level from its file and from the same tree with every pane
// written out in full (the form the level had before it shared its panes),
// and compares the two object trees: names, tags, layers, activity, exact
// local placements, component kinds in order and the fields the stage's
// pieces carry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/scene_render.h"
#include "fighters/FighterComponents.h"
#include "frame/Level.h"
#include "platform/log.h"
#include "stage/StageSetup.h"
#include "tests/support/SteppingFixture.h"
#include "ui/UiSetup.h"
#include "util/ResourcesUtil.h"

namespace {

using host::Json;

bool IsPane(const Json& node) {
  auto t = node.find("template");
  return t != node.end() && t->is_string() && (*t == "Props/Window" || *t == "Props/WindowLit");
}

// `node` with each window pane node replaced by the pane template's own tree
// and the node's fields laid over it, as instantiation does. (The props with
// references inside, like the car, are left as templates: their paths start
// at their own root.)
Json Inline(const Json& node, host::Resources& resources) {
  Json out = Json::object();
  const bool pane = IsPane(node);
  if (pane) {
    const Json* base = resources.LoadJson(node["template"].get<std::string>());
    if (base) out = Inline(*base, resources);
  }
  for (auto it = node.begin(); it != node.end(); ++it) {
    if (pane && it.key() == "template") continue;
    if (it.key() == "components") {
      for (const Json& c : *it) out["components"].push_back(c);
    } else if (it.key() == "children") {
      for (const Json& c : *it) out["children"].push_back(Inline(c, resources));
    } else {
      out[it.key()] = *it;
    }
  }
  return out;
}

std::string Bits(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%a", static_cast<double>(v));
  return text;
}
template <int N, typename T>
std::string Bits(const glm::vec<N, T>& v) {
  std::string s;
  for (int i = 0; i < N; ++i) s += Bits(v[i]) + " ";
  return s;
}

// One line per object, depth first, with everything the comparison checks.
void Describe(const host::SceneObject& o, const std::string& path, std::ostringstream& out) {
  const glm::quat& q = o.LocalRotation();
  out << path << " tag=" << o.Tag() << " layer=" << o.Layer() << " active=" << o.ActiveSelf()
      << " p=" << Bits(o.LocalPosition()) << " r=" << Bits(glm::vec4(q.x, q.y, q.z, q.w)) << " s=" << Bits(o.LocalScale());
  for (size_t i = 0; i < o.ComponentCount(); ++i) {
    const host::Component& c = o.ComponentAt(i);
    out << " [" << c.TypeName() << " enabled=" << c.Enabled();
    if (const auto* m = dynamic_cast<const host::MeshRenderer*>(&c)) {
      out << " mesh=" << m->mesh << " material=" << m->material << " shadows=" << m->castShadows;
      if (m->color) out << " color=" << Bits(*m->color);
      if (m->emission) out << " emission=" << Bits(*m->emission);
      if (m->lit) out << " lit=" << *m->lit;
      if (m->transparent) out << " transparent=" << *m->transparent;
    }
    if (const auto* b = dynamic_cast<const host::BoxCollider*>(&c))
      out << " center=" << Bits(b->center) << " size=" << Bits(b->size);
    out << "]";
  }
  out << "\n";
  for (size_t i = 0; i < o.ChildCount(); ++i) Describe(o.Child(i), path + "/" + o.Child(i).Name(), out);
}

std::string Describe(const host::SceneObject& root) {
  std::ostringstream out;
  Describe(root, root.Name(), out);
  return out.str();
}

class LevelTemplateForm : public testing_support::SteppingFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    host::RegisterRenderComponents(Host().registry);
    drawfight::RegisterFrameComponents(Host().registry);
    drawfight::RegisterFighterComponents(Host().registry);
    drawfight::RegisterStageComponents(Host().registry);
    drawfight::RegisterUiGameComponents(Host().registry);
  }
};

// Level_06: a city by day with a thousand panes; Level_30: a rooftop by
// night, lit and dark panes; Level_01: the street, a few houses and the car.
INSTANTIATE_TEST_SUITE_P(BigAndSmall, LevelTemplateForm, ::testing::Values("Level_06", "Level_30", "Level_01"));

TEST_P(LevelTemplateForm, InstantiatesLikeItsTemplatesWrittenOut) {
  const std::string path = std::string("Levels/") + GetParam();
  const Json* file = Host().resources.LoadJson(path);
  ASSERT_NE(file, nullptr);
  const Json written = Inline(*file, Host().resources);
  ASSERT_EQ(written.dump().find("\"Props/Window"), std::string::npos);
  ASSERT_NE(file->dump().find("\"Props/Window\""), std::string::npos);

  const std::int64_t errors = host::Log::ErrorCount();
  host::SceneObject* shared = util::ResourcesUtil::Instantiate(path, nullptr);
  host::SceneObject* full = host::InstantiateJson(Host().Templates(), written, path, nullptr);
  ASSERT_NE(shared, nullptr);
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(host::Log::ErrorCount(), errors);
  const std::string a = Describe(*shared), b = Describe(*full);
  EXPECT_GT(std::count(a.begin(), a.end(), '\n'), 100);
  if (a != b) {
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    const size_t line = a.rfind('\n', at) == std::string::npos ? 0 : a.rfind('\n', at) + 1;
    FAIL() << "first difference:\n  from the file:    " << a.substr(line, a.find('\n', at) - line)
           << "\n  written out:      " << b.substr(line, b.find('\n', at) - line);
  }
}

}  // namespace
