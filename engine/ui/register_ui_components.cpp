/*
 * Ties the interface component classes to the type names and field names that templates use. Each
 * Register call names one kind, and the Field calls chained to it pair a key with a pointer to the
 * member it stands for. Keys are plain strings independent of the C++ names, so UiImage goes by
 * "Image", and changing a key breaks templates that use it while renaming a member does not.
 * Members left out of a chain have no key here and are set from code.
 */
#include "engine/ui/ui.h"

namespace host {
namespace {

// A member inherited from a base, as a member of the registered kind.
template <typename S, typename M, typename B>
M S::*Own(M B::*member) {
  // A pointer to an inherited member has the base's type: &UiImage::color is a glm::vec4
  // UiGraphic::*. The return converts it implicitly to the derived class, which the language
  // allows for an accessible, unambiguous, non-virtual base. S is given by the caller, while M and
  // B are deduced. For a member declared in S itself nothing changes.
  return member;
}

}  // namespace

void RegisterUiComponents(ComponentRegistry& registry) {
  // On a root canvas's object these fields do not shape the rectangle, since LocalRect returns the
  // canvas's size there.
  registry.Register<RectTransform>("RectTransform")
      .Field("anchorMin", Own<RectTransform>(&RectTransform::anchorMin))
      .Field("anchorMax", Own<RectTransform>(&RectTransform::anchorMax))
      .Field("pivot", Own<RectTransform>(&RectTransform::pivot))
      .Field("anchoredPosition", Own<RectTransform>(&RectTransform::anchoredPosition))
      .Field("sizeDelta", Own<RectTransform>(&RectTransform::sizeDelta));
  registry.Register<Canvas>("Canvas")
      .Field("sortingOrder", Own<Canvas>(&Canvas::sortingOrder))
      .Field("referenceResolution", Own<Canvas>(&Canvas::referenceResolution))
      .Field("matchWidthOrHeight", Own<Canvas>(&Canvas::matchWidthOrHeight))
      .Field("scaleWithScreen", Own<Canvas>(&Canvas::scaleWithScreen));
  // The tint member has no key because controls set it at run time. imageType and fillMethod are
  // enums with gaps in their values: 0, 1, 3 and 0, 1, 4. The border order is left, bottom, right,
  // top, unlike a layout group's padding, which is left, right, top, bottom.
  registry.Register<UiImage>("Image")
      .Field("color", Own<UiImage>(&UiImage::color))
      .Field("raycastTarget", Own<UiImage>(&UiImage::raycastTarget))
      .Field("sprite", Own<UiImage>(&UiImage::sprite))
      .Field("imageType", Own<UiImage>(&UiImage::imageType))
      .Field("border", Own<UiImage>(&UiImage::border))
      .Field("borderScale", Own<UiImage>(&UiImage::borderScale))
      .Field("fillMethod", Own<UiImage>(&UiImage::fillMethod))
      .Field("fillOrigin", Own<UiImage>(&UiImage::fillOrigin))
      .Field("fillAmount", Own<UiImage>(&UiImage::fillAmount))
      .Field("fillClockwise", Own<UiImage>(&UiImage::fillClockwise))
      .Field("preserveAspect", Own<UiImage>(&UiImage::preserveAspect));
  // The texture member has no key: a template can name a camera, while a texture handle comes from
  // code.
  registry.Register<UiRawImage>("RawImage")
      .Field("color", Own<UiRawImage>(&UiRawImage::color))
      .Field("raycastTarget", Own<UiRawImage>(&UiRawImage::raycastTarget))
      .Field("camera", Own<UiRawImage>(&UiRawImage::camera))
      .Field("uvRect", Own<UiRawImage>(&UiRawImage::uvRect));
  // UiText's constructor turns raycastTarget off, so a text takes the pointer only if its template
  // sets the field to true. An Image starts with it on.
  registry.Register<UiText>("Text")
      .Field("color", Own<UiText>(&UiText::color))
      .Field("raycastTarget", Own<UiText>(&UiText::raycastTarget))
      .Field("text", Own<UiText>(&UiText::text))
      .Field("fontSize", Own<UiText>(&UiText::fontSize))
      .Field("alignment", Own<UiText>(&UiText::alignment))
      .Field("outlineWidth", Own<UiText>(&UiText::outlineWidth))
      .Field("outlineColor", Own<UiText>(&UiText::outlineColor))
      .Field("bestFit", Own<UiText>(&UiText::bestFit))
      .Field("minSize", Own<UiText>(&UiText::minSize))
      .Field("maxSize", Own<UiText>(&UiText::maxSize))
      .Field("lineSpacing", Own<UiText>(&UiText::lineSpacing));
  // These colours are separate from the graphic's own color field, and a control's tint multiplies
  // that color when drawn.
  registry.Register<Button>("Button")
      .Field("interactable", Own<Button>(&Button::interactable))
      .Field("targetGraphic", Own<Button>(&Button::targetGraphic))
      .Field("normalColor", Own<Button>(&Button::normalColor))
      .Field("highlightedColor", Own<Button>(&Button::highlightedColor))
      .Field("pressedColor", Own<Button>(&Button::pressedColor))
      .Field("disabledColor", Own<Button>(&Button::disabledColor));
  // There is no key for the direction, as the constructor fixes it. In a row,
  // childForceExpandWidth spreads spare room only while childControlWidth is off, whereas
  // childForceExpandHeight acts only together with childControlHeight.
  registry.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup")
      .Field("padding", Own<HorizontalLayoutGroup>(&HorizontalLayoutGroup::padding))
      .Field("spacing", Own<HorizontalLayoutGroup>(&HorizontalLayoutGroup::spacing))
      .Field("childAlignment", Own<HorizontalLayoutGroup>(&HorizontalLayoutGroup::childAlignment))
      .Field("childControlWidth", Own<HorizontalLayoutGroup>(&HorizontalLayoutGroup::childControlWidth))
      .Field("childControlHeight", Own<HorizontalLayoutGroup>(&HorizontalLayoutGroup::childControlHeight))
      .Field("childForceExpandWidth", Own<HorizontalLayoutGroup>(&HorizontalLayoutGroup::childForceExpandWidth))
      .Field("childForceExpandHeight", Own<HorizontalLayoutGroup>(&HorizontalLayoutGroup::childForceExpandHeight));
  // The keys match the row's, but the roles swap: height is now the main axis and width the cross
  // axis. A field added to LinearLayoutGroup needs an entry in both chains.
  registry.Register<VerticalLayoutGroup>("VerticalLayoutGroup")
      .Field("padding", Own<VerticalLayoutGroup>(&VerticalLayoutGroup::padding))
      .Field("spacing", Own<VerticalLayoutGroup>(&VerticalLayoutGroup::spacing))
      .Field("childAlignment", Own<VerticalLayoutGroup>(&VerticalLayoutGroup::childAlignment))
      .Field("childControlWidth", Own<VerticalLayoutGroup>(&VerticalLayoutGroup::childControlWidth))
      .Field("childControlHeight", Own<VerticalLayoutGroup>(&VerticalLayoutGroup::childControlHeight))
      .Field("childForceExpandWidth", Own<VerticalLayoutGroup>(&VerticalLayoutGroup::childForceExpandWidth))
      .Field("childForceExpandHeight", Own<VerticalLayoutGroup>(&VerticalLayoutGroup::childForceExpandHeight));
  // Spacing is a pair here, horizontal then vertical, but a single number in rows and columns.
  // There are no control or expand keys because every placed child takes cellSize.
  registry.Register<GridLayoutGroup>("GridLayoutGroup")
      .Field("padding", Own<GridLayoutGroup>(&GridLayoutGroup::padding))
      .Field("childAlignment", Own<GridLayoutGroup>(&GridLayoutGroup::childAlignment))
      .Field("cellSize", Own<GridLayoutGroup>(&GridLayoutGroup::cellSize))
      .Field("spacing", Own<GridLayoutGroup>(&GridLayoutGroup::spacing))
      .Field("constraintCount", Own<GridLayoutGroup>(&GridLayoutGroup::constraintCount));
  // These are integers rather than flags: only 2 resizes an axis, and 1 leaves it as it is. The
  // fitter does nothing without a layout group and a RectTransform on the same object.
  registry.Register<ContentSizeFitter>("ContentSizeFitter")
      .Field("horizontalFit", Own<ContentSizeFitter>(&ContentSizeFitter::horizontalFit))
      .Field("verticalFit", Own<ContentSizeFitter>(&ContentSizeFitter::verticalFit));
  registry.Register<ScrollRect>("ScrollRect")
      .Field("content", Own<ScrollRect>(&ScrollRect::content))
      .Field("viewport", Own<ScrollRect>(&ScrollRect::viewport))
      .Field("horizontal", Own<ScrollRect>(&ScrollRect::horizontal))
      .Field("vertical", Own<ScrollRect>(&ScrollRect::vertical))
      .Field("inertia", Own<ScrollRect>(&ScrollRect::inertia))
      .Field("decelerationRate", Own<ScrollRect>(&ScrollRect::decelerationRate))
      .Field("clamped", Own<ScrollRect>(&ScrollRect::clamped));
  registry.Register<RectMask2D>("RectMask2D");
  // Members are passed here without Own, which suits pointers that already have the registered
  // class's type.
  registry.Register<CanvasGroup>("CanvasGroup")
      .Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  // Has no fields to set; ApplyLayout finds the component by type and fits it before laying out
  // the object's children.
  registry.Register<SafeArea>("SafeArea");
  registry.Register<RoutineRunner>("RoutineRunner").Field("unscaledTime", Own<RoutineRunner>(&RoutineRunner::unscaledTime));
}

}  // namespace host
