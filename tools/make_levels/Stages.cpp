#include "Stages.h"

#include <cmath>

#include "Props.h"

namespace levels {
namespace {

// ------------------------------------------------------------ shared pieces

// Soft, light colours for scenery so the fighters stay the strongest shapes.
const glm::vec4 kPastels[] = {Hex("#f4a6a0"), Hex("#a8dcc6"), Hex("#f6dc8f"), Hex("#a9c8f0"),
                              Hex("#d4b8ea"), Hex("#f7c59f"), Hex("#b8e0a0"), Hex("#e8e2d6")};
constexpr int kPastelCount = 8;

// A cheap repeatable scatter: the same numbers every build.
float Hash(int a, int b = 0) {
  const float x = std::sin(static_cast<float>(a) * 12.9898f + static_cast<float>(b) * 78.233f) * 43758.5453f;
  return x - std::floor(x);
}

// The rotation that turns +z onto `direction` (a unit vector not equal to -z).
glm::quat TurnFromForward(glm::vec3 direction) {
  const glm::vec3 forward(0, 0, 1);
  return glm::normalize(glm::quat(1 + glm::dot(forward, direction), glm::cross(forward, direction)));
}

void Add(StageBuild& s, Json child) { AddChild(s.node, std::move(child)); }

void AddGround(StageBuild& s, const std::string& name, glm::vec3 center, glm::vec3 size, const Look& look) {
  Add(s, Ground(name, center, size, look));
  s.grounds.push_back(name);
}

// A ground piece whose look is given as children (planks, tiles).
void AddGroundWith(StageBuild& s, const std::string& name, glm::vec3 center, glm::vec3 size, std::vector<Json> look) {
  Json g = Ground(name, center, size, Flat(glm::vec4(1)));
  g["children"] = Json::array();
  for (Json& part : look) {
    part["layer"] = kGroundLayer;
    AddChild(g, std::move(part));
  }
  Add(s, std::move(g));
  s.grounds.push_back(name);
}

void AddProp(StageBuild& s, const std::string& name, const std::string& templatePath, glm::vec3 position,
             bool startsWithLevel) {
  Json prop = {{"template", templatePath}, {"name", name}, {"position", Vec(position)}};
  Add(s, std::move(prop));
  if (startsWithLevel) s.items.push_back(name);
}

// At night about two windows in three are lit.
bool WindowLit(const Palette& p, int i) { return p.night && Hash(i, 7) > 0.35f; }

// A block of flats: a body with rows of windows on its front face.
Json Building(const std::string& name, glm::vec3 base, glm::vec3 size, glm::vec4 color, const Palette& p, int seed) {
  Json b = Node(name, base);
  AddChild(b, Block("Body", {0, size.y / 2, 0}, size, Flat(color)));
  AddChild(b, Block("Roof", {0, size.y + 0.15f, 0}, {size.x + 0.3f, 0.3f, size.z + 0.3f}, Flat(Mix(color, Hex("#5a5560"), 0.45f))));
  const int columns = std::max(1, static_cast<int>(size.x / 1.6f));
  const int rows = std::max(1, static_cast<int>((size.y - 1.5f) / 2.2f));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const float x = -size.x / 2 + (c + 0.5f) * size.x / columns;
      const float y = 1.6f + r * 2.2f;
      const bool lit = WindowLit(p, seed * 97 + r * 13 + c);
      AddChild(b, {{"template", WindowPanePath(lit)}, {"position", Vec(glm::vec3(x, y, size.z / 2 + 0.03f))}});
    }
  }
  return b;
}

Json Lamp(const std::string& name, glm::vec3 base, const Palette& p) {
  Json l = Node(name, base);
  AddChild(l, Post("Pole", {0, 0, 0}, 0.07f, 3.6f, Flat(Hex("#4b5563"))));
  AddChild(l, Block("Arm", {0.35f, 3.55f, 0}, {0.8f, 0.08f, 0.08f}, Flat(Hex("#4b5563"))));
  const Look light = p.night ? Glow(Hex("#fff1b8"), 1.2f) : Flat(Hex("#fff7d6"));
  AddChild(l, Shape("Light", "Sphere", {0.7f, 3.4f, 0}, glm::vec3(0.35f), light));
  return l;
}

Json Tree(const std::string& name, glm::vec3 base, float size, glm::vec4 leaves) {
  Json t = Node(name, base);
  AddChild(t, Post("Trunk", {0, 0, 0}, 0.12f * size, 1.4f * size, Flat(Hex("#8a5a3b"))));
  AddChild(t, Shape("Crown", "Sphere", {0, 2.0f * size, 0}, glm::vec3(1.6f * size, 1.4f * size, 1.6f * size), Flat(leaves)));
  AddChild(t, Shape("Top", "Sphere", {0.2f * size, 2.7f * size, 0.1f * size}, glm::vec3(1.0f * size), Flat(Mix(leaves, Hex("#ffffff"), 0.12f))));
  return t;
}

// The sky far behind everything, with the sun or the moon on it.
void AddSky(StageBuild& s, const Palette& p) {
  Add(s, Shape("Sky", "Quad", {0, 30, -150}, {700, 260, 1}, Unlit(p.sky)));
  const glm::vec4 disc = p.night ? Hex("#eef2ff") : Mix(p.sky, Hex("#fff6d8"), 0.75f);
  Add(s, Shape("SunDisc", "Sphere", {-45, 38, -145}, glm::vec3(14), Unlit(disc)));
}

// Light and air: the stage's fog and tint, the render settings and the sun.
void Finish(StageBuild& s, const Palette& p) {
  Json stage = {{"type", "LevelStage"},
                {"overrideFogSettings", true},
                {"fogEnabled", true},
                {"fogColor", Vec(p.fog)},
                {"fogDensity", p.fogDensity},
                {"overrideStageMaterial", p.tint},
                {"addColor", Vec(p.addColor)},
                {"emissionColor", Vec(p.emissionColor)}};
  Json items = Json::array(), grounds = Json::array();
  for (const std::string& i : s.items) items.push_back("Stage/" + i);
  for (const std::string& g : s.grounds) grounds.push_back("Stage/" + g);
  stage["items"] = items;
  stage["grounds"] = grounds;
  Json settings = {{"type", "RenderSettings"}, {"ambient", Vec(p.ambient)}, {"fog", true},
                   {"fogMode", 2},            {"fogColor", Vec(p.fog)},     {"fogDensity", p.fogDensity}};
  Json components = Json::array({stage, settings});
  s.node["components"] = components;

  Json sun = Node("Sun", {0, 12, 0});
  sun["rotation"] = Quat(TurnFromForward(glm::normalize(p.sunDirection)));
  AddComponent(sun, {{"type", "Light"},
                     {"color", Vec(p.sunColor)},
                     {"intensity", p.sunIntensity},
                     {"shadows", true},
                     {"shadowStrength", 0.7},
                     {"shadowCenter", Vec(glm::vec3(0.5f, 0, 0))},
                     {"shadowRadius", 14}});
  Add(s, std::move(sun));
}

// ------------------------------------------------------------------- street

void BuildStreet(StageBuild& s, const Palette& p, int layout) {
  AddGround(s, "Road", {0, -0.5f, 0}, {52, 1, 8}, Flat(Hex("#5d6472")));
  Add(s, Block("SidewalkBack", {0, 0.0f, -5.6f}, {52, 0.3f, 3.2f}, Flat(Hex("#cfc9bf"))));
  Add(s, Block("SidewalkFront", {0, 0.0f, 5.6f}, {52, 0.3f, 3.2f}, Flat(Hex("#d8d2c8"))));
  // The near side of the street fills the bottom of a tall phone screen.
  Add(s, Block("CurbFront", {0, 0.08f, 4.05f}, {52, 0.16f, 0.15f}, Flat(Hex("#eeeae2"))));
  Add(s, Block("Verge", {0, -0.05f, 12.2f}, {60, 0.3f, 10}, Flat(Hex("#8fcf7e"))));
  // Low flower beds on the verge: nothing in front of the fight may stand
  // tall enough to cover the fighters' feet or fill the bottom of the view.
  const glm::vec4 flowers[] = {Hex("#ff8fa3"), Hex("#ffd166"), Hex("#ffffff")};
  for (int i = 0; i < 7; ++i) {
    const float bx = -15.0f + i * 5.0f + 1.5f * Hash(i, 21);
    Add(s, Block("FlowerBed", {bx, 0.12f, 9.5f}, {2.4f, 0.12f, 0.9f}, Flat(Hex("#9a7452"))));
    for (int f = 0; f < 4; ++f) {
      const glm::vec3 at{bx - 0.9f + 0.6f * f, 0.2f, 9.5f + 0.2f * (f % 2 ? 1 : -1)};
      Add(s, Shape("Leaves", "Sphere", at - glm::vec3(0, 0.03f, 0), {0.55f, 0.2f, 0.45f}, Flat(Hex("#5da85b"))));
      Add(s, Shape("Flower", "Sphere", at + glm::vec3(0, 0.04f, 0), glm::vec3(0.2f), Flat(flowers[(i + f) % 3])));
    }
  }
  Add(s, Block("Curb", {0, 0.08f, -4.05f}, {52, 0.16f, 0.15f}, Flat(Hex("#eeeae2"))));
  for (int i = 0; i < 13; ++i)
    Add(s, Block("Dash", {-24.0f + i * 4.0f, 0.01f, -1.9f}, {1.6f, 0.02f, 0.14f}, Flat(Hex("#f7f3e3")), {0, 0, 0}));
  for (int i = 0; i < 6; ++i)
    Add(s, Block("Zebra", {-12.0f, 0.01f, -3.4f + i * 1.3f}, {2.6f, 0.02f, 0.6f}, Flat(Hex("#f2efe6"))));
  // Houses along the back, each a pastel.
  float x = -30;
  for (int i = 0; x < 30; ++i) {
    const float w = 5.0f + 3.0f * Hash(i, layout);
    const float h = 5.5f + 8.0f * Hash(i + 11, layout);
    Add(s, Building("House", {x + w / 2, 0.15f, -10.5f - 1.5f * Hash(i, 3)}, {w - 0.4f, h, 5}, kPastels[(i + layout) % kPastelCount], p, i));
    x += w;
  }
  for (int i = 0; i < 4; ++i) Add(s, Lamp("Lamp", {-12.0f + i * 8.0f, 0.15f, -4.6f}, p));
  for (int i = 0; i < 4; ++i) Add(s, Tree("Tree", {-8.0f + i * 8.0f, 0.15f, -6.2f}, 0.9f + 0.2f * Hash(i, 5), Hex("#7cc47a")));
  // The car drives along the far side of the far lane, right to left: its
  // near wheels pass well behind the fighters (who stand at z = 0).
  AddProp(s, "Car", "Props/Car", {17, 0, -3.4f}, true);
  s.enemyXs = layout < 2 ? std::vector<float>{3.0f, 3.5f, 4.0f, 3.0f} : std::vector<float>{3.0f, -6.5f, 4.0f, -6.0f};
  AddSky(s, p);
}

// --------------------------------------------------------------------- dojo

void BuildDojo(StageBuild& s, const Palette& p, int layout) {
  const glm::vec4 wood = Hex("#dcae74"), dark = Hex("#6b4430"), paper = Hex("#f6efdf"), lacquer = Hex("#c0463a");
  std::vector<Json> floor;
  for (int i = 0; i < 10; ++i) {
    const glm::vec4 board = (i % 2) ? wood : Mix(wood, Hex("#ffffff"), 0.08f);
    floor.push_back(Block("Board", {0, 0, -4.5f + i + 0.5f}, {26, 1, 0.98f}, Flat(board)));
  }
  AddGroundWith(s, "Floor", {0, -0.5f, 0}, {26, 1, 10}, std::move(floor));
  // The veranda in front: darker boards down to the bottom of the screen.
  for (int i = 0; i < 6; ++i)
    Add(s, Block("Veranda", {0, -0.56f, 5.5f + i * 1.6f}, {26, 1, 1.56f}, Flat((i % 2) ? Mix(wood, dark, 0.35f) : Mix(wood, dark, 0.28f))));
  for (int i = 0; i < 6; ++i)
    Add(s, Block("Tatami", {-7.5f + i * 3.0f, 0.02f, -3.6f}, {2.9f, 0.04f, 1.4f}, Flat((i % 2) ? Hex("#d5dca6") : Hex("#c6d295"))));
  // Back wall: paper panels in dark frames, a darker upper wall.
  Add(s, Block("Wall", {0, 4.0f, -5.2f}, {26, 8, 0.3f}, Flat(paper)));
  Add(s, Block("UpperWall", {0, 12.0f, -5.3f}, {26, 8, 0.3f}, Flat(Mix(dark, wood, 0.35f))));
  for (int i = 0; i <= 12; ++i) Add(s, Block("Frame", {-12.0f + i * 2.0f, 4.0f, -5.0f}, {0.16f, 8, 0.12f}, Flat(dark)));
  for (float y : {0.4f, 2.6f, 5.2f, 7.9f}) Add(s, Block("Rail", {0, y, -5.0f}, {26, 0.16f, 0.12f}, Flat(dark)));
  Add(s, Block("Beam", {0, 8.3f, -4.6f}, {26, 0.6f, 0.6f}, Flat(dark)));
  for (float px : {-12.0f, -6.0f, 6.0f, 12.0f}) Add(s, Post("Pillar", {px, 0, -4.5f}, 0.32f, 8.3f, Flat(lacquer)));
  // A hanging scroll with a red sun, lanterns along the beam.
  // In front of the frames and rails, which would otherwise cross it.
  Add(s, Block("Scroll", {0, 4.6f, -4.9f}, {2.0f, 3.4f, 0.04f}, Flat(Hex("#fbf8f0"))));
  Add(s, Shape("ScrollSun", "Sphere", {0, 5.0f, -4.86f}, {1.1f, 1.1f, 0.05f}, Flat(lacquer)));
  for (int i = 0; i < 4; ++i) {
    const float lx = -9.0f + i * 6.0f;
    Add(s, Post("Cord", {lx, 6.6f, -4.0f}, 0.02f, 1.7f, Flat(dark)));
    Add(s, Shape("Lantern", "Sphere", {lx, 6.3f, -4.0f}, {0.7f, 0.9f, 0.7f}, Glow(Hex("#ffb36b"), p.night ? 1.0f : 0.6f)));
  }
  // A practice post and a weapon rack for the later visits.
  if (layout >= 1) Add(s, Post("PracticePost", {-9.5f, 0, -3.0f}, 0.25f, 1.9f, Flat(Hex("#a77b52"))));
  if (layout >= 2) {
    Add(s, Block("Rack", {9.0f, 1.0f, -4.6f}, {2.6f, 0.12f, 0.3f}, Flat(dark)));
    for (int i = 0; i < 4; ++i) Add(s, Block("Staff", {8.0f + i * 0.6f, 1.2f, -4.5f}, {0.06f, 2.2f, 0.06f}, Flat(Hex("#c49a6c")), {0, 0, 8}));
  }
  // The hall stands on a stone footing, its ends open onto the garden below:
  // a fighter thrown off the floor drops into the garden and lies on it in
  // view. The garden is solid but no ground to fight on (a fall still ends
  // the fight: it lies below the fall height).
  Add(s, Block("Footing", {0, -2.8f, 0.5f}, {26.2f, 3.6f, 11}, Flat(Hex("#9c978e"))));
  for (float side : {-1.0f, 1.0f}) {
    const float sx = 13.1f * side;
    for (float z : {-4.7f, 4.7f}) Add(s, Post("DoorPost", {sx, 0, z}, 0.18f, 8.3f, Flat(dark)));
    Add(s, Block("Lintel", {sx, 8.1f, 0}, {0.36f, 0.5f, 9.8f}, Flat(dark)));
    Add(s, Block("Garden", {side * 45.0f, -4.6f, -8.0f}, {64, 0.2f, 70}, Flat(Hex("#8cc56f"))));
    Json lawn = Node("GardenSolid", {side * 45.0f, -4.6f, -8.0f});
    AddComponent(lawn, {{"type", "BoxCollider"}, {"center", Vec(glm::vec3(0))}, {"size", Vec(glm::vec3(64, 0.2f, 70))}});
    Add(s, std::move(lawn));
    Add(s, Block("Path", {side * 17.5f, -4.48f, 0}, {5, 0.05f, 2.2f}, Flat(Hex("#d8cfbd"))));
    for (int i = 0; i < 4; ++i) {
      const glm::vec3 base(side * (17.0f + 6.5f * i), -4.5f, -6.0f - 5.0f * Hash(i, side > 0 ? 11 : 12));
      Add(s, Tree("GardenTree", base, 1.3f + 0.4f * Hash(i, 13), i % 2 ? Hex("#6dbb6a") : Hex("#e7a6b9")));
    }
    Add(s, Block("GardenWall", {side * 40.0f, -3.6f, -30.0f}, {54, 2.0f, 0.6f}, Flat(Hex("#efe6d4"))));
  }
  AddSky(s, p);
  s.enemyXs = layout < 2 ? std::vector<float>{3.0f, 3.5f, 3.0f, 4.0f} : std::vector<float>{3.0f, -6.0f, 3.5f, -6.5f};
}

// --------------------------------------------------------------------- pier

void BuildPier(StageBuild& s, const Palette& p, int layout) {
  // Each visit a little narrower, never so narrow that an opponent starting
  // at its place stands within two knock-backs (about 2.3 units each) of
  // the water.
  const float width = 16.0f - 0.5f * layout;
  const float cx = 0.5f;
  std::vector<Json> planks;
  for (int i = 0; i < 7; ++i) {
    const glm::vec4 plank = (i % 2) ? Hex("#c8905a") : Hex("#b98350");
    planks.push_back(Block("Plank", {0, 0.0f, -2.5f + 0.36f + i * 0.71f}, {width, 0.5f, 0.66f}, Flat(plank)));
  }
  AddGroundWith(s, "Deck", {cx, -0.25f, 0}, {width, 0.5f, 5}, std::move(planks));
  for (int i = 0; i * 2.5f <= width; ++i) {
    const float x = cx - width / 2 + i * 2.5f;
    for (float z : {-2.35f, 2.35f}) Add(s, Post("Piling", {x, -3.5f, z}, 0.18f, 3.45f, Flat(Hex("#8a5f3c"))));
  }
  for (float end : {cx - width / 2, cx + width / 2})
    for (float z : {-2.35f, 2.35f}) Add(s, Post("Bollard", {end, 0, z}, 0.14f, 0.5f, Flat(Hex("#3f4754"))));
  AddProp(s, "Water", "Props/Water", {0, -1.4f, 0}, true);
  // The coast: a lighthouse, hills, boats and buoys.
  Json house = Node("Lighthouse", {-20, -1.4f, -38});
  for (int i = 0; i < 5; ++i)
    AddChild(house, Shape("Ring", "Cylinder", {0, 1.5f + i * 3.0f, 0}, {3.0f - i * 0.2f, 1.5f, 3.0f - i * 0.2f}, Flat((i % 2) ? Hex("#f4f1ea") : Hex("#e0574f"))));
  AddChild(house, Shape("Lamp", "Sphere", {0, 16.0f, 0}, glm::vec3(2.0f), p.night ? Glow(Hex("#fff2a8"), 1.5f) : Flat(Hex("#fff6c8"))));
  Add(s, std::move(house));
  for (int i = 0; i < 5; ++i)
    Add(s, Shape("Hill", "Sphere", {-60.0f + i * 30.0f, -4.0f, -80.0f - 10.0f * Hash(i, 2)}, {40, 14.0f + 8.0f * Hash(i, 9), 20}, Flat(Mix(Hex("#86c98a"), p.fog, 0.3f))));
  for (int i = 0; i < 3; ++i) {
    Json boat = Node("Boat", {-12.0f + i * 14.0f, -1.3f, -16.0f - 6.0f * i});
    AddChild(boat, Block("Hull", {0, 0, 0}, {3.2f, 0.7f, 1.2f}, Flat(kPastels[(i * 3 + 1) % kPastelCount])));
    AddChild(boat, Post("Mast", {0, 0.3f, 0}, 0.05f, 3.2f, Flat(Hex("#6b4a33"))));
    AddChild(boat, Shape("Sail", "Quad", {0.7f, 2.1f, 0}, {1.3f, 2.4f, 1}, Flat(Hex("#fbfaf5")), {0, 0, -8}));
    Add(s, std::move(boat));
  }
  for (int i = 0; i < 4; ++i) Add(s, Shape("Buoy", "Sphere", {-9.0f + i * 6.0f, -1.35f, -6.0f - 2.0f * (i % 2)}, glm::vec3(0.5f), Flat(Hex("#f0613d"))));
  s.enemyXs = {3.0f, 3.5f, 2.5f, 3.0f};
  AddSky(s, p);
}

// ------------------------------------------------------------------ station

void BuildStation(StageBuild& s, const Palette& p, int layout) {
  const float edge = 4.6f - 0.2f * layout;     // the platform ends here
  const float trainX = edge + 2.6f;
  const glm::vec4 concrete = Hex("#d9d4cc");
  AddGround(s, "Platform", {(edge - 14.0f) / 2, -0.6f, 0}, {edge + 14.0f, 1.2f, 7}, Flat(concrete));
  Add(s, Block("SafetyLine", {edge - 0.45f, 0.01f, 0}, {0.3f, 0.02f, 7}, Flat(Hex("#ffd23f"))));
  AddGround(s, "TrackBed", {edge + 3.5f, -1.6f, 0}, {7, 1, 12}, Flat(Hex("#8d8377")));
  AddGround(s, "FarPlatform", {edge + 11.0f, -0.6f, 0}, {8, 1.2f, 7}, Flat(concrete));
  for (float dx : {-0.75f, 0.75f}) Add(s, Block("Rail", {trainX + dx, -1.02f, -15}, {0.12f, 0.16f, 110}, Flat(Hex("#9aa3ad"))));
  for (int i = 0; i < 30; ++i) Add(s, Block("Sleeper", {trainX, -1.08f, -40.0f + i * 2.2f}, {2.4f, 0.08f, 0.35f}, Flat(Hex("#6f5a48"))));
  Add(s, Block("Underpass", {(edge - 14.0f) / 2, -1.2f, 0}, {edge + 14.2f, 0.02f, 7.2f}, Flat(Hex("#b9b3aa"))));
  // The platform and the track run on towards the camera.
  Add(s, Block("PlatformFront", {(edge - 14.0f) / 2, -0.62f, 10.5f}, {edge + 14.0f, 1.2f, 14}, Flat(Mix(concrete, Hex("#ffffff"), 0.12f))));
  Add(s, Block("SafetyLineFront", {edge - 0.45f, 0.0f, 10.5f}, {0.3f, 0.02f, 14}, Flat(Hex("#ffd23f"))));
  Add(s, Block("TrackBedFront", {edge + 3.5f, -1.62f, 13.0f}, {7, 1, 14}, Flat(Hex("#8d8377"))));
  Add(s, Block("FarPlatformFront", {edge + 11.0f, -0.62f, 10.5f}, {8, 1.2f, 14}, Flat(concrete)));
  // The canopy over the back of the platform.
  for (float cx : {-10.0f, -4.0f, 2.0f}) Add(s, Post("Column", {cx, 0, -2.9f}, 0.15f, 4.6f, Flat(Hex("#4d7bbf"))));
  Add(s, Block("Canopy", {(edge - 14.0f) / 2, 4.7f, -2.2f}, {edge + 14.0f, 0.25f, 3.2f}, Flat(Hex("#5b8fd6"))));
  Add(s, Block("Sign", {-4.0f, 3.7f, -2.85f}, {3.2f, 0.7f, 0.1f}, p.night ? Glow(Hex("#eaf2ff"), 0.6f) : Flat(Hex("#eaf2ff"))));
  Add(s, Block("SignStripe", {-4.0f, 3.7f, -2.79f}, {3.0f, 0.18f, 0.02f}, Flat(Hex("#2f6fd0"))));
  Add(s, Block("Bench", {-7.0f, 0.45f, -3.0f}, {2.2f, 0.12f, 0.5f}, Flat(Hex("#e58e4d"))));
  for (float bx : {-7.9f, -6.1f}) Add(s, Block("BenchLeg", {bx, 0.2f, -3.0f}, {0.1f, 0.4f, 0.4f}, Flat(Hex("#4b5563"))));
  Add(s, Block("BackWall", {(edge - 14.0f) / 2, 1.6f, -3.6f}, {edge + 14.0f, 3.2f, 0.2f}, Flat(Hex("#f1e3c6"))));
  for (int i = 0; i < 6; ++i) {
    const float h = 7.0f + 10.0f * Hash(i, 4);
    Add(s, Building("Tower", {-24.0f + i * 10.0f, -1.2f, -26.0f - 4.0f * Hash(i, 6)}, {7, h, 6}, kPastels[(i + 2) % kPastelCount], p, i + 40));
  }
  // The train comes from behind the camera and runs off into the distance.
  AddProp(s, "Train", "Props/Train", {trainX, -1.1f, 45}, true);
  s.enemyXs = {2.5f, 2.0f, -6.5f, 2.5f};
  AddSky(s, p);
}

// ----------------------------------------------------------------- airfield

void BuildAirfield(StageBuild& s, const Palette& p, int layout) {
  AddGround(s, "Apron", {0, -0.5f, 0}, {54, 1, 12}, Flat(Hex("#8a929e")));
  for (int i = 0; i < 12; ++i) Add(s, Block("Centerline", {-24.0f + i * 4.5f, 0.01f, -4.2f}, {2.2f, 0.02f, 0.25f}, Flat(Hex("#fbfbf7"))));
  for (int i = 0; i < 8; ++i) Add(s, Block("Threshold", {-20.0f, 0.01f, -5.4f + i * 0.6f}, {3.0f, 0.02f, 0.3f}, Flat(Hex("#fbfbf7"))));
  Add(s, Block("EdgeLine", {0, 0.01f, 2.2f}, {54, 0.02f, 0.12f}, Flat(Hex("#ffd23f"))));
  Add(s, Shape("Grass", "Plane", {0, -0.05f, -40}, {60, 1, 6.8f}, Flat(Hex("#9bd17a"))));
  Add(s, Shape("GrassFront", "Plane", {0, -0.05f, 16}, {60, 1, 2}, Flat(Hex("#a6d884"))));
  // Edge lights along the front of the apron: low enough never to cover a
  // fighter, they give the ground in front of the fight (the bottom of a
  // tall screen) something to look at.
  for (int i = 0; i < 14; ++i) {
    const float lx = -26.0f + i * 4.0f;
    Add(s, Post("EdgeLightPost", {lx, -0.05f, 6.6f}, 0.06f, 0.22f, Flat(Hex("#59657a"))));
    Add(s, Shape("EdgeLight", "Sphere", {lx, 0.21f, 6.6f}, glm::vec3(0.16f),
                 p.night ? Glow(Hex("#8fc4ff"), 1.0f) : Flat(Hex("#e8f1ff"))));
  }
  Add(s, Block("EdgeLineFront", {0, 0.01f, 5.4f}, {54, 0.02f, 0.12f}, Flat(Hex("#ffd23f"))));
  // Hangar with a round roof, a control tower, cones.
  Json hangar = Node("Hangar", {9, 0, -18});
  AddChild(hangar, Block("Walls", {0, 3, 0}, {16, 6, 10}, Flat(Hex("#e4e9f0"))));
  AddChild(hangar, Shape("Roof", "Cylinder", {0, 6, 0}, {10, 8, 10}, Flat(Hex("#7fa7d9")), {0, 0, 90}));
  AddChild(hangar, Block("Door", {0, 2.6f, 5.02f}, {10, 5.2f, 0.05f}, Flat(Hex("#59657a"))));
  Add(s, std::move(hangar));
  Json tower = Node("Tower", {-15, 0, -16});
  AddChild(tower, Post("Shaft", {0, 0, 0}, 1.2f, 9, Flat(Hex("#f2efe8"))));
  AddChild(tower, Block("Cab", {0, 10, 0}, {4.4f, 2.2f, 4.4f}, p.night ? Glow(Hex("#9fd6ff"), 0.8f) : Flat(Hex("#9fd6ff"))));
  AddChild(tower, Block("CabRoof", {0, 11.3f, 0}, {5.0f, 0.4f, 5.0f}, Flat(Hex("#e0574f"))));
  Add(s, std::move(tower));
  // Cones along the far edge of the apron: in front of the fight they would
  // loom over the bottom of a close view.
  for (int i = 0; i < 5; ++i) Add(s, Post("Cone", {-8.0f + i * 4.0f, 0, -5.5f}, 0.18f, 0.6f, Flat(Hex("#ff8a3d"))));
  if (layout >= 2)
    for (int i = 0; i < 3; ++i) Add(s, Block("Crate", {12.0f + i * 1.3f, 0.5f, -5.2f}, glm::vec3(1.1f), Flat(Hex("#c8a46e"))));
  for (int i = 0; i < 5; ++i) Add(s, Tree("Tree", {-30.0f + i * 14.0f, 0, -28.0f - 4.0f * Hash(i, 8)}, 1.6f, Hex("#6dbb6a")));
  // The plane, nose to +x, its propeller turning.
  // The plane on its stand behind the middle of the fight, above the fighters' heads.
  AddProp(s, "Plane", "Props/Plane", {0.0f, 0, -14.0f}, false);
  s.enemyXs = layout < 2 ? std::vector<float>{3.0f, 3.5f, 4.0f, 3.0f} : std::vector<float>{3.5f, -6.0f, 3.0f, -6.5f};
  AddSky(s, p);
}

// ------------------------------------------------------------------ rooftop

void BuildRooftop(StageBuild& s, const Palette& p, int layout) {
  // The roof's end comes a little nearer each visit, never within two
  // knock-backs (about 2.3 units each) of where the opponents start.
  const float roofEnd = 7.5f - 0.1f * layout;
  const glm::vec4 roof = Hex("#9aa5b1"), wall = Hex("#e6d7c3");
  AddGround(s, "Roof", {(roofEnd - 10.0f) / 2, -0.5f, 0}, {roofEnd + 10.0f, 1, 8}, Flat(roof));
  Add(s, Building("Block", {(roofEnd - 10.0f) / 2, -41.0f, 0}, {roofEnd + 10.0f, 40, 8}, wall, p, 77));
  // The roof goes on in front of the fight, with gravel and a skylight.
  Add(s, Block("RoofFront", {(roofEnd - 10.0f) / 2, -0.52f, 9.0f}, {roofEnd + 10.0f, 1, 10}, Flat(Mix(roof, Hex("#8d99a6"), 0.25f))));
  // Only flat things in front of the fight: a box there would fill the
  // bottom of a close view.
  Add(s, Block("Skylight", {-3.0f, -0.0f, 8.0f}, {3.0f, 0.08f, 2.0f}, Flat(Hex("#9fd0f0"))));
  Add(s, Block("SkylightFrame", {-3.0f, -0.01f, 8.0f}, {3.3f, 0.06f, 2.3f}, Flat(Hex("#7b8794"))));
  for (glm::vec2 at : {glm::vec2(-7.5f, 6.5f), glm::vec2(1.0f, 7.6f), glm::vec2(3.8f, 6.2f)})
    Add(s, Block("Gravel", {at.x, -0.01f, at.y}, {2.4f, 0.04f, 1.4f}, Flat(Hex("#b3aa9c"))));
  Add(s, Block("Vent", {0.5f, 0.35f, -3.0f}, {0.8f, 0.7f, 0.8f}, Flat(Hex("#eef1f4"))));
  if (layout >= 2) {
    // A second roof across a gap, a little lower.
    const float start = roofEnd + 1.6f;
    AddGround(s, "NextRoof", {start + 5.0f, -0.9f, 0}, {10, 1, 8}, Flat(Mix(roof, Hex("#ffffff"), 0.1f)));
    Add(s, Building("NextBlock", {start + 5.0f, -41.4f, 0}, {10, 40, 8}, kPastels[layout % kPastelCount], p, 78));
  }
  Add(s, Block("Parapet", {(roofEnd - 10.0f) / 2, 0.4f, -3.85f}, {roofEnd + 10.0f, 0.8f, 0.3f}, Flat(Hex("#d0c2ad"))));
  for (int i = 0; i < 2; ++i) {
    Json ac = Node("AirCon", {-7.5f + i * 2.2f, 0, -2.9f});
    AddChild(ac, Block("Box", {0, 0.55f, 0}, {1.6f, 1.1f, 1.0f}, Flat(Hex("#eef1f4"))));
    AddChild(ac, Shape("Fan", "Cylinder", {0, 0.6f, 0.52f}, {0.8f, 0.02f, 0.8f}, Flat(Hex("#7b8794")), {90, 0, 0}));
    Add(s, std::move(ac));
  }
  Json tank = Node("WaterTower", {-4.0f, 0, -3.0f});
  for (float lx : {-0.7f, 0.7f}) AddChild(tank, Post("Leg", {lx, 0, 0}, 0.08f, 2.4f, Flat(Hex("#6b4a33"))));
  AddChild(tank, Shape("Tank", "Cylinder", {0, 3.4f, 0}, {2.2f, 1.0f, 2.2f}, Flat(Hex("#b9875c"))));
  AddChild(tank, Shape("Cap", "Sphere", {0, 4.4f, 0}, {2.3f, 0.9f, 2.3f}, Flat(Hex("#8a5f3c"))));
  Add(s, std::move(tank));
  Json antenna = Node("Antenna", {2.5f, 0, -3.3f});
  AddChild(antenna, Post("Mast", {0, 0, 0}, 0.05f, 5.5f, Flat(Hex("#9aa3ad"))));
  AddChild(antenna, Shape("Beacon", "Sphere", {0, 5.6f, 0}, glm::vec3(0.25f), Glow(Hex("#ff4d4d"), 1.2f)));
  Add(s, std::move(antenna));
  Json board = Node("Billboard", {8.0f, 0, -6.0f});
  for (float lx : {-2.5f, 2.5f}) AddChild(board, Post("Leg", {lx, 0, 0}, 0.1f, 3.0f, Flat(Hex("#4b5563"))));
  AddChild(board, Block("Panel", {0, 4.5f, 0}, {6.5f, 3.0f, 0.2f}, p.night ? Glow(Hex("#ffcf5c"), 0.5f) : Flat(Hex("#ffcf5c"))));
  AddChild(board, Block("Mark", {0, 4.5f, 0.12f}, {4.0f, 0.8f, 0.05f}, Flat(Hex("#e0574f"))));
  Add(s, std::move(board));
  // The city around and below.
  for (int i = 0; i < 12; ++i) {
    const float bx = -40.0f + i * 7.5f;
    // Tall enough that a skyline rises behind the roof's edge.
    const float h = 40.0f + 24.0f * Hash(i, 12);
    const float z = -16.0f - 14.0f * Hash(i, 13);
    Add(s, Building("City", {bx, -40.0f, z}, {6.0f, h, 6.0f}, kPastels[(i + 5) % kPastelCount], p, i + 100));
  }
  s.enemyXs = {3.0f, 3.5f, 2.5f, 3.0f};
  AddSky(s, p);
}

/// The light of each hour.
struct HourLight {
  TimeOfDay time;
  const char* sky;
  const char* fog;
  float fogDensity;
  glm::vec3 ambient;
  glm::vec3 sunColor;
  float sunIntensity;
  glm::vec3 sunDirection;  ///< the way the light travels
  glm::vec4 addColor;      ///< the stage's materials are tinted by it unless it is zero
  glm::vec4 emissionColor;
  bool night;              ///< lamps and windows glow
};

const HourLight kHours[] = {
    {TimeOfDay::Day, "#8fd3ff", "#c4e8ff", 0.006f, {0.5f, 0.53f, 0.58f}, {1.0f, 0.97f, 0.9f}, 0.66f,
     {-0.35f, -0.75f, -0.55f}, glm::vec4(0.0f), glm::vec4(0.0f), false},
    {TimeOfDay::Morning, "#ffd6b0", "#ffe4c8", 0.008f, {0.52f, 0.49f, 0.46f}, {1.0f, 0.9f, 0.76f}, 0.7f,
     {0.5f, -0.7f, -0.5f}, {0.03f, 0.01f, -0.02f, 0.0f}, glm::vec4(0.0f), false},
    {TimeOfDay::Sunset, "#ff9c74", "#ffb48c", 0.01f, {0.52f, 0.44f, 0.44f}, {1.0f, 0.8f, 0.62f}, 0.74f,
     {-0.6f, -0.6f, -0.52f}, {0.02f, -0.03f, -0.06f, 0.0f}, glm::vec4(0.0f), false},
    {TimeOfDay::Dusk, "#8a80d8", "#a097de", 0.009f, {0.48f, 0.48f, 0.58f}, {0.94f, 0.9f, 1.0f}, 0.68f,
     {0.45f, -0.7f, -0.55f}, {-0.12f, -0.12f, -0.03f, 0.0f}, glm::vec4(0.0f), true},
    {TimeOfDay::Night, "#27386c", "#33477f", 0.009f, {0.46f, 0.48f, 0.58f}, {0.86f, 0.9f, 1.0f}, 0.66f,
     {-0.3f, -0.75f, -0.58f}, {-0.24f, -0.21f, -0.1f, 0.0f}, {0.01f, 0.01f, 0.03f, 0.0f}, true},
};

}  // namespace

// Light is shared by the stage and the fighters, so it stays near white at
// every hour: a face turned to the sun gets about ambient + 0.75 x sun = 1
// (more washes the colours out to white), a face turned to the camera a
// little less. The hour's mood is in the sky, the fog and the tint of the
// stage's own materials, which darken the scenery at night while the
// fighters keep their colours and stand out.
Palette PaletteFor(TimeOfDay time, bool indoors) {
  const HourLight* found = &kHours[0];
  for (const HourLight& h : kHours)
    if (h.time == time) found = &h;
  const HourLight& hour = *found;
  Palette p;
  p.sky = Hex(hour.sky);
  p.fog = Hex(hour.fog);
  p.fogDensity = hour.fogDensity;
  p.ambient = hour.ambient;
  p.sunColor = hour.sunColor;
  p.sunIntensity = hour.sunIntensity;
  p.sunDirection = hour.sunDirection;
  p.tint = hour.addColor != glm::vec4(0.0f);
  p.addColor = hour.addColor;
  p.emissionColor = hour.emissionColor;
  p.night = hour.night;
  if (indoors) {
    // Indoors the air is clear and warm, the hour only shifts the light a little.
    p.fog = Mix(Hex("#f3e2c4"), p.fog, 0.25f);
    p.fogDensity = 0.004f;
    p.ambient = glm::max(p.ambient, glm::vec3(0.54f, 0.5f, 0.46f));
    p.sunDirection = {-0.3f, -0.8f, -0.52f};
    // The paper walls and lanterns light the room at every hour.
    p.addColor = glm::max(p.addColor, glm::vec4(-0.05f, -0.05f, -0.03f, 0.0f));
  }
  return p;
}

StageBuild BuildStage(StageKind kind, const Palette& palette, int layout) {
  StageBuild s;
  s.node = Node("Stage");
  s.node["children"] = Json::array();
  switch (kind) {
    case StageKind::Street: BuildStreet(s, palette, layout); break;
    case StageKind::Dojo: BuildDojo(s, palette, layout); break;
    case StageKind::Pier: BuildPier(s, palette, layout); break;
    case StageKind::Station: BuildStation(s, palette, layout); break;
    case StageKind::Airfield: BuildAirfield(s, palette, layout); break;
    case StageKind::Rooftop: BuildRooftop(s, palette, layout); break;
  }
  Finish(s, palette);
  return s;
}

}  // namespace levels
