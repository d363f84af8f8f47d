#pragma once
// Layout groups: they place their active children (each with a RectTransform)
// in a row, a column or a grid, before the interface is drawn or hit.
//
//   {"type": "HorizontalLayoutGroup", "padding": [10, 10, 10, 10], "spacing": 8,
//    "childAlignment": 4, "childControlWidth": false, "childControlHeight": false,
//    "childForceExpandWidth": false, "childForceExpandHeight": false}
//   {"type": "GridLayoutGroup", "padding": [0,0,0,0], "cellSize": [100, 100],
//    "spacing": [8, 8], "constraintCount": 0, "childAlignment": 0}
//
// padding: left, right, top, bottom (canvas units). childAlignment 0..8 as a
// Text's alignment. A row controlling widths shares the room between the
// children; with force-expand, children share the spare room. A grid fills
// rows from the top-left; constraintCount > 0 fixes the columns, 0 fits as many
// as the width allows. "ContentSizeFitter" (fields horizontalFit, verticalFit:
// 0 unconstrained, 2 preferred) sizes its object to its layout group's content.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/scene.h"

namespace host {

class RectTransform;

class LayoutGroup : public Component {
 public:
  glm::vec4 padding{0.0f};  ///< left, right, top, bottom
  int childAlignment = 0;

  /// Places the children now.
  virtual void Arrange() = 0;
  /// The size the content needs (canvas units), padding included.
  virtual glm::vec2 PreferredSize() const = 0;

 protected:
  std::vector<RectTransform*> LaidOutChildren() const;
};

class LinearLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0f;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;

  void Arrange() override;
  glm::vec2 PreferredSize() const override;

 protected:
  explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  bool vertical_;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
 public:
  HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
 public:
  VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
 public:
  glm::vec2 cellSize{100.0f};
  glm::vec2 spacing{0.0f};
  int constraintCount = 0;  ///< fixed column count; 0 = as many as fit

  void Arrange() override;
  glm::vec2 PreferredSize() const override;

 private:
  int Columns() const;
};

class ContentSizeFitter : public Component {
 public:
  int horizontalFit = 0;  ///< 0 unconstrained, 2 preferred size
  int verticalFit = 0;

  void Fit();
};

/// Runs every fitter and layout group under `root` (children first for fitters, then groups top-down).
void ApplyLayout(SceneObject& root);

}  // namespace host
