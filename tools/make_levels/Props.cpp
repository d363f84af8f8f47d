#include "Props.h"

namespace levels {
namespace {

Json KinematicBody(glm::vec3 colliderCenter, glm::vec3 colliderSize, float mass) {
  Json root = Node("Root");
  AddComponent(root, {{"type", "Rigidbody"}, {"mass", mass}, {"isKinematic", true}, {"useGravity", false}});
  AddComponent(root, {{"type", "BoxCollider"}, {"center", Vec(colliderCenter)}, {"size", Vec(colliderSize)}});
  return root;
}

// A wheel whose axle lies along its parent's x axis; the spoke shows it turn.
Json Wheel(const std::string& name, glm::vec3 position) {
  Json w = Node(name, position);
  Rotate(w, {0, 0, 90});
  AddChild(w, Shape("Tyre", "Cylinder", {0, 0, 0}, {0.8f, 0.14f, 0.8f}, Flat(Hex("#2b2f36"))));
  // A wide light hub: a wheel reads as a light disc in a thin dark tyre, so
  // a fighter's dark trousers never melt into it.
  AddChild(w, Shape("Hub", "Cylinder", {0, 0, 0}, {0.56f, 0.16f, 0.56f}, Flat(Hex("#dfe3ea"))));
  AddChild(w, Block("Spoke", {0, 0, 0}, {0.5f, 0.34f, 0.1f}, Flat(Hex("#8a919c"))));
  return w;
}

// The car's root is turned a quarter about the vertical so that its local z
// runs along world x: the run ends after 30 units of local z, driving to -x.
// Its front is therefore local -z.
Json Car() {
  const glm::vec4 paint = Hex("#ffc93c"), glass = Hex("#3d5a80");
  Json car = Node("Car");
  Rotate(car, {0, 90, 0});
  Json root = KinematicBody({0, 0.85f, 0}, {1.9f, 1.3f, 4.2f}, 1200);
  AddChild(root, Block("Body", {0, 0.75f, 0}, {1.9f, 0.8f, 4.2f}, Flat(paint)));
  AddChild(root, Block("Cabin", {0, 1.45f, 0.2f}, {1.7f, 0.7f, 2.3f}, Flat(paint)));
  AddChild(root, Block("Windows", {0, 1.47f, 0.2f}, {1.76f, 0.48f, 2.0f}, Flat(glass)));
  AddChild(root, Block("Windscreen", {0, 1.47f, 0.2f}, {1.5f, 0.48f, 2.36f}, Flat(glass)));
  AddChild(root, Block("Sign", {0, 1.92f, 0.2f}, {0.6f, 0.22f, 0.3f}, Glow(Hex("#fff4c2"), 0.5f)));
  AddChild(root, Block("Bumper", {0, 0.45f, -2.12f}, {1.9f, 0.22f, 0.1f}, Flat(Hex("#5a6270"))));
  for (float x : {-0.65f, 0.65f}) {
    AddChild(root, Shape("Headlight", "Sphere", {x, 0.85f, -2.1f}, glm::vec3(0.28f), Glow(Hex("#fffbe6"), 1.0f)));
    AddChild(root, Block("TailLight", {x, 0.85f, 2.1f}, {0.35f, 0.18f, 0.06f}, Glow(Hex("#ff4d4d"), 0.8f)));
  }
  const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  const glm::vec3 places[] = {{-0.95f, 0.4f, -1.35f}, {0.95f, 0.4f, -1.35f}, {-0.95f, 0.4f, 1.35f}, {0.95f, 0.4f, 1.35f}};
  Json wheels = Json::array();
  for (int i = 0; i < 4; ++i) {
    AddChild(root, Wheel(names[i], places[i]));
    wheels.push_back(std::string("Root/") + names[i]);
  }
  AddComponent(car, {{"type", "LevelStageCar"}, {"_wheels", wheels}});
  AddChild(car, std::move(root));
  return car;
}

// Two carriages along world z; it runs to -z, so its nose is at -z.
Json Train() {
  const glm::vec4 white = Hex("#f7f8fa"), stripe = Hex("#2f6fd0"), glass = Hex("#36506e");
  Json train = Node("Train");
  AddComponent(train, {{"type", "LevelStageTrain"}});
  Json root = KinematicBody({0, 1.9f, 0}, {3.0f, 3.4f, 26.0f}, 40000);
  for (int c = 0; c < 2; ++c) {
    const float z = -6.4f + c * 12.8f;
    Json car = Node(c == 0 ? "LeadCarriage" : "Carriage", {0, 0, z});
    AddChild(car, Block("Body", {0, 1.95f, 0}, {3.0f, 3.0f, 12.4f}, Flat(white)));
    AddChild(car, Block("Stripe", {0, 1.2f, 0}, {3.04f, 0.35f, 12.4f}, Flat(stripe)));
    AddChild(car, Block("Windows", {0, 2.45f, 0}, {3.04f, 0.8f, 11.0f}, Flat(glass)));
    AddChild(car, Block("Roof", {0, 3.55f, 0}, {2.6f, 0.2f, 12.0f}, Flat(Hex("#c9ced6"))));
    for (float bz : {-4.5f, 4.5f}) AddChild(car, Block("Bogie", {0, 0.3f, bz}, {2.2f, 0.5f, 2.4f}, Flat(Hex("#3a3f47"))));
    AddChild(root, std::move(car));
  }
  AddChild(root, Block("Nose", {0, 2.0f, -12.85f}, {2.8f, 2.6f, 0.5f}, Flat(Hex("#ff6b57"))));
  AddChild(root, Block("CabWindow", {0, 2.7f, -13.12f}, {2.2f, 0.8f, 0.06f}, Flat(glass)));
  for (float x : {-0.9f, 0.9f}) AddChild(root, Shape("Lamp", "Sphere", {x, 1.3f, -13.1f}, glm::vec3(0.3f), Glow(Hex("#fffbe6"), 1.2f)));
  AddChild(train, std::move(root));
  return train;
}

// The sea: a trigger below the surface that sees every falling body part.
Json Water() {
  Json water = Node("Water");
  AddComponent(water, {{"type", "LevelStargeWater"}});
  AddComponent(water, {{"type", "BoxCollider"}, {"isTrigger", true}, {"center", Vec(glm::vec3(0, -1.0f, 0))}, {"size", Vec(glm::vec3(240, 2, 160))}});
  Look sea = Flat(Hex("#4cb5dc", 0.92f));
  sea.transparent = true;
  sea.castShadows = false;
  AddChild(water, Shape("Surface", "Plane", {0, 0, -40}, {40, 1, 24}, sea));
  return water;
}

// A propeller plane on a display stand, high enough to sit in the open sky
// above the fighters rather than behind them. Its local z is its nose,
// turned to +x and a little towards the camera so the spinning propeller
// shows. The windsock beside it stands on the ground; its stripes flow.
Json Plane() {
  // Yellow: neither the player's blue nor the opponents' red.
  const glm::vec4 paint = Hex("#ffc83d"), white = Hex("#fbfbf7"), steel = Hex("#5a6270");
  constexpr float kStandHeight = 3.6f;
  Json plane = Node("Plane");
  Rotate(plane, {0, 60, 0});
  AddComponent(plane, {{"type", "LevelStagePlane"}, {"rotation", "Body/Propeller"}, {"renderer", "Windsock/Sock"}});
  Json stand = Node("Stand");
  AddChild(stand, Block("Plinth", {0, 0.25f, 0}, {2.2f, 0.5f, 2.2f}, Flat(Hex("#d9d4cc"))));
  AddChild(stand, Post("Pylon", {0, 0.5f, 0}, 0.28f, kStandHeight + 0.4f, Flat(steel)));
  AddChild(plane, std::move(stand));
  Json body = Node("Body", {0, kStandHeight, 0});
  AddChild(body, Shape("Fuselage", "Capsule", {0, 1.25f, 0}, {1.2f, 2.4f, 1.2f}, Flat(paint), {90, 0, 0}));
  AddChild(body, Block("Wing", {0, 1.05f, 0.5f}, {7.5f, 0.14f, 1.4f}, Flat(white)));
  AddChild(body, Block("Tailplane", {0, 1.5f, -2.2f}, {2.6f, 0.1f, 0.7f}, Flat(white)));
  AddChild(body, Block("Fin", {0, 2.05f, -2.3f}, {0.1f, 1.1f, 0.9f}, Flat(paint)));
  AddChild(body, Block("Canopy", {0, 1.85f, 0.3f}, {0.8f, 0.45f, 1.2f}, Flat(Hex("#3d5a80"))));
  for (float x : {-1.2f, 1.2f}) {
    AddChild(body, Post("Strut", {x, 0.3f, 0.7f}, 0.05f, 0.8f, Flat(steel)));
    AddChild(body, Shape("Tyre", "Cylinder", {x, 0.3f, 0.7f}, {0.6f, 0.1f, 0.6f}, Flat(Hex("#2b2f36")), {0, 0, 90}));
  }
  Json prop = Node("Propeller", {0, 1.25f, 2.55f});
  AddChild(prop, Shape("Spinner", "Sphere", {0, 0, 0}, {0.5f, 0.5f, 0.6f}, Flat(white)));
  AddChild(prop, Block("Blade", {0, 0, 0.1f}, {0.2f, 2.6f, 0.05f}, Flat(Hex("#2b2f36"))));
  AddChild(prop, Block("Tip", {0, 1.2f, 0.11f}, {0.21f, 0.25f, 0.05f}, Flat(Hex("#ffd23f"))));
  AddChild(body, std::move(prop));
  AddChild(plane, std::move(body));
  Json sock = Node("Windsock", {-5.0f, 0, -2.0f});
  AddChild(sock, Post("Pole", {0, 0, 0}, 0.06f, 3.4f, Flat(Hex("#9aa3ad"))));
  Look stripes = Flat(glm::vec4(1));
  stripes.material = "Materials/Stripes";
  AddChild(sock, Shape("Sock", "Cylinder", {0, 3.3f, 0.8f}, {0.45f, 0.8f, 0.45f}, stripes, {90, 0, 0}));
  AddChild(plane, std::move(sock));
  return plane;
}

// A pane 0.8 wide and 1.1 high, just proud of the wall it sits on.
Json WindowPane(bool lit) {
  const Look look = lit ? Glow(Hex("#ffe9a8"), 0.9f) : Flat(Mix(Hex("#9fc7e8"), Hex("#ffffff"), 0.25f));
  return Block("Window", glm::vec3(0), {0.8f, 1.1f, 0.06f}, look);
}

}  // namespace

const char* WindowPanePath(bool lit) { return lit ? "Props/WindowLit" : "Props/Window"; }

std::vector<Asset> PropAssets() {
  std::vector<Asset> out;
  out.push_back({"Props/Car.json", Car()});
  out.push_back({"Props/Train.json", Train()});
  out.push_back({"Props/Water.json", Water()});
  out.push_back({"Props/Plane.json", Plane()});
  for (bool lit : {false, true}) out.push_back({std::string(WindowPanePath(lit)) + ".json", WindowPane(lit)});
  out.push_back({"Materials/Stripes.json",
                 {{"color", Vec(glm::vec4(1))}, {"texture", "Sprites/Stripes"}, {"textureScale", {1, 3}}, {"lit", true}}});
  return out;
}

std::vector<unsigned char> StripesPicture(int& width, int& height) {
  width = 8;
  height = 64;
  std::vector<unsigned char> rgba;
  for (int y = 0; y < height; ++y) {
    const bool red = (y / 16) % 2 == 0;
    for (int x = 0; x < width; ++x) {
      rgba.insert(rgba.end(), {static_cast<unsigned char>(red ? 242 : 250), static_cast<unsigned char>(red ? 92 : 250),
                               static_cast<unsigned char>(red ? 60 : 245), 255});
    }
  }
  return rgba;
}

}  // namespace levels
