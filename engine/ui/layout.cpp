/*
 * Turns padding, spacing, alignment and cell sizes into concrete rectangles for interface objects.
 * ApplyLayout walks a tree depth first; at each active object it fits the safe area, lays out the
 * children, then runs the object's own fitter and finally its group. Results are written straight
 * into the children's RectTransform fields, which later steps read back through Size(), so the
 * order of the walk decides which sizes a group sees. Fitters get their size from the group's
 * PreferredSize.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"

namespace host {
namespace {

// Where a block of `size` sits inside `room` for an alignment 0..8 (upper left .. lower right).
glm::vec2 AlignedOffset(int alignment, glm::vec2 room, glm::vec2 size) {
  // With room 200x100 and size 50x20, alignment 5 gives fx = 1 and fy = 0.5, so the offset is
  // (150, 40). A block larger than the room gets a negative offset and overflows on the side away
  // from its alignment.
  const int a = std::clamp(alignment, 0, 8);
  const float fx = static_cast<float>(a % 3) * 0.5f;          // 0 left, 0.5 centre, 1 right
  const float fy = 1.0f - static_cast<float>(a / 3) * 0.5f;   // 1 top, 0.5 middle, 0 bottom
  return {(room.x - size.x) * fx, (room.y - size.y) * fy};
}

// Puts a child's rectangle at a position of the parent's rectangle (bottom-left origin, canvas units).
void Place(RectTransform& child, glm::vec2 corner, glm::vec2 size) {
  // Both anchors collapse onto the parent's bottom-left corner, so sizeDelta becomes the whole
  // size and the parent's size no longer matters. This overwrites whatever anchors the child had.
  child.anchorMin = child.anchorMax = glm::vec2(0.0f);
  child.sizeDelta = size;
  // LocalRectIn subtracts size * pivot again. Corner (10, 20), size (100, 50) and a centred pivot
  // store (60, 45).
  child.anchoredPosition = corner + size * child.pivot;
}

}  // namespace

// Collects direct children in child order, which is also the order in which they are placed.
// Inactive or destroyed ones take no slot and leave no gap.
std::vector<RectTransform*> LayoutGroup::LaidOutChildren() const {
  std::vector<RectTransform*> out;
  for (size_t i = 0; i < Object().ChildCount(); ++i) {
    SceneObject& child = Object().Child(i);
    if (!child.ActiveSelf() || child.IsDestroyed()) continue;
    if (auto* rect = child.GetComponent<RectTransform>()) out.push_back(rect);
  }
  return out;
}

// Sums the children's current sizes along the main axis and takes the largest across it; the
// control and expand flags play no part. Three 100x30 children in a column with spacing 10 need
// 100x110 plus padding.
glm::vec2 LinearLayoutGroup::PreferredSize() const {
  glm::vec2 content(0.0f);
  const auto children = LaidOutChildren();
  for (RectTransform* c : children) {
    const glm::vec2 s = c->Size();
    if (vertical_) {
      content.y += s.y;
      content.x = std::max(content.x, s.x);
    } else {
      content.x += s.x;
      content.y = std::max(content.y, s.y);
    }
  }
  // The guard also keeps the unsigned size() - 1 from wrapping when there are no children.
  if (children.size() > 1) (vertical_ ? content.y : content.x) += spacing * static_cast<float>(children.size() - 1);
  return content + glm::vec2(padding.x + padding.y, padding.z + padding.w);
}

void LinearLayoutGroup::Arrange() {
  auto* self = Object().GetComponent<RectTransform>();
  const auto children = LaidOutChildren();
  if (self == nullptr || children.empty()) return;
  const glm::vec2 size = self->Size();
  const glm::vec2 room(size.x - padding.x - padding.y, size.y - padding.z - padding.w);
  // From here on the code works on axis (the direction of the run) and cross, so rows and columns
  // share the arithmetic.
  const int axis = vertical_ ? 1 : 0, cross = 1 - axis;
  const bool controlMain = vertical_ ? childControlHeight : childControlWidth;
  const bool controlCross = vertical_ ? childControlWidth : childControlHeight;
  const bool expandMain = vertical_ ? childForceExpandHeight : childForceExpandWidth;
  const bool expandCross = vertical_ ? childForceExpandWidth : childForceExpandHeight;
  const float n = static_cast<float>(children.size());
  const float gaps = spacing * (n - 1.0f);
  std::vector<glm::vec2> sizes;
  float total = 0.0f;
  for (RectTransform* c : children) {
    glm::vec2 s = c->Size();
    // Equal shares of what the gaps leave: room 320, spacing 10 and three children give (320 - 20)
    // / 3 = 100 each.
    if (controlMain) s[axis] = (room[axis] - gaps) / n;
    // Filling the cross axis takes both flags; with only one of them the child keeps its own cross
    // size.
    if (controlCross && expandCross) s[cross] = room[cross];
    sizes.push_back(s);
    total += s[axis];
  }
  float extra = 0.0f;  // spare room handed out between children when force-expanding
  // Room 320, three children of 50 and spacing 10 leave 150, so each slot grows by 50 while the
  // child keeps its size. The clamp stops overfull content from shrinking the slots.
  if (expandMain && !controlMain) extra = std::max(0.0f, room[axis] - gaps - total) / n;
  const float used = total + gaps + extra * n;
  glm::vec2 blockSize;
  blockSize[axis] = used;
  blockSize[cross] = room[cross];
  // Only the main-axis part of this offset is used; cross alignment happens per child inside its
  // slot.
  const glm::vec2 block = AlignedOffset(childAlignment, room, blockSize);
  // Canvas y grows upwards; a column runs from the top down.
  float cursor = vertical_ ? padding.w + block.y + used : padding.x + block.x;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const glm::vec2 s = sizes[i];
    glm::vec2 slot;
    slot[axis] = s[axis] + extra;
    slot[cross] = room[cross];
    const glm::vec2 inSlot = AlignedOffset(childAlignment, slot, s);
    glm::vec2 corner;
    if (vertical_) {
      // The cursor marks a slot's upper edge in a column but corners are bottom-left, so it drops
      // by the slot before placing. A row's cursor is already at the left edge and advances
      // afterwards.
      cursor -= slot.y;
      corner = {padding.x + inSlot.x, cursor + inSlot.y};
      cursor -= spacing;
    } else {
      corner = {cursor + inSlot.x, padding.w + inSlot.y};
      cursor += slot.x + spacing;
    }
    Place(*children[i], corner, s);
  }
}

int GridLayoutGroup::Columns() const {
  if (constraintCount > 0) return constraintCount;
  const auto* self = Object().GetComponent<RectTransform>();
  const float width = self ? self->Size().x - padding.x - padding.y : 0.0f;
  // N columns need N cells but only N - 1 gaps, so one gap is added to the width first. Width 320,
  // cell 100 and gap 8 give 328 / 108, so 3 columns.
  return std::max(1, static_cast<int>(std::floor((width + spacing.x) / (cellSize.x + spacing.x))));
}

glm::vec2 GridLayoutGroup::PreferredSize() const {
  const int count = static_cast<int>(LaidOutChildren().size());
  // Columns are capped at the child count, so two children in a five-column grid measure two cells
  // wide.
  const int columns = std::min(Columns(), std::max(count, 1));
  // Rounds up: 7 children in 3 columns take 3 rows.
  const int rows = count == 0 ? 0 : (count + columns - 1) / columns;
  const glm::vec2 content(columns * cellSize.x + std::max(0, columns - 1) * spacing.x,
                          rows * cellSize.y + std::max(0, rows - 1) * spacing.y);
  return content + glm::vec2(padding.x + padding.y, padding.z + padding.w);
}

void GridLayoutGroup::Arrange() {
  auto* self = Object().GetComponent<RectTransform>();
  const auto children = LaidOutChildren();
  if (self == nullptr || children.empty()) return;
  const glm::vec2 size = self->Size();
  const glm::vec2 room(size.x - padding.x - padding.y, size.y - padding.z - padding.w);
  const int columns = Columns();
  const glm::vec2 content = PreferredSize() - glm::vec2(padding.x + padding.y, padding.z + padding.w);
  const glm::vec2 block = AlignedOffset(childAlignment, room, content);
  // Upper edge of the first row. With cell 100, gap 8 and 3 columns, child 4 is column 1, row 1:
  // 108 right of the block and 208 below this edge.
  const float top = padding.w + block.y + content.y;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
    const glm::vec2 corner(padding.x + block.x + col * (cellSize.x + spacing.x),
                           top - (row + 1) * cellSize.y - row * spacing.y);
    Place(*children[i], corner, cellSize);
  }
}

// Takes the preferred size on axes set to 2 and keeps the current size on the others. SetSize
// compensates for stretched anchors.
void ContentSizeFitter::Fit() {
  auto* self = Object().GetComponent<RectTransform>();
  auto* group = Object().GetComponent<LayoutGroup>();
  if (self == nullptr || group == nullptr) return;
  const glm::vec2 preferred = group->PreferredSize();
  glm::vec2 size = self->Size();
  if (horizontalFit == 2) size.x = preferred.x;
  if (verticalFit == 2) size.y = preferred.y;
  self->SetSize(size);
}

namespace {

// Searches the scene's components of a type rather than the tree. Disabled ones count too; LayOut
// checks Enabled itself.
template <typename T>
bool AnyUnder(const SceneObject& root) {
  for (const T* c : root.GetScene().ComponentsOfType<T>())
    if (&c->Object() == &root || c->Object().IsDescendantOf(&root)) return true;
  return false;
}

// The walk below only places what safe areas, fitters and groups ask for; a
// tree without any (the game's interface has none) has nothing to lay out.
bool HasLayout(const SceneObject& root) {
  return AnyUnder<SafeArea>(root) || AnyUnder<ContentSizeFitter>(root) || AnyUnder<LayoutGroup>(root);
}

void LayOut(SceneObject& root) {
  if (!root.ActiveSelf()) return;
  // The safe area first: it sizes the rectangle the children are laid out in.
  if (auto* safe = root.GetComponent<SafeArea>(); safe && safe->Enabled()) safe->Fit();
  // Children first: a fitted child has its size before its parent's group places it.
  for (size_t i = 0; i < root.ChildCount(); ++i) LayOut(root.Child(i));
  // The fitter runs before the group because Arrange aligns children inside the object's size at
  // that moment.
  if (auto* fitter = root.GetComponent<ContentSizeFitter>(); fitter && fitter->Enabled()) fitter->Fit();
  if (auto* group = root.GetComponent<LayoutGroup>(); group && group->Enabled()) group->Arrange();
}

}  // namespace

void ApplyLayout(SceneObject& root) {
  if (!root.ActiveSelf() || !HasLayout(root)) return;
  LayOut(root);
}

}  // namespace host
