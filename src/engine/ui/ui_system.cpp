/*
 * Routes touches to the live widgets at the start of a frame and draws those widgets as GUI shapes
 * at its end. Both passes gather the canvases afresh and lay them out before reading a rectangle.
 * Touches work on grips, which tie a finger id to the widget it holds from one frame to the next;
 * drawing keeps a snapshot of each element, so that the next drawing can tell what moved and what
 * changed its look. Canvas order decides both: hits search it from the back, drawing runs from the
 * front.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/gui_state.h"
#include "engine/input/input_state.h"
#include "platform/node.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace airtime {
namespace {

// All four edges count as inside, so a point on a border shared by two widgets is in both.
bool inside(Rect r, float x, float y) { return x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height; }

// The walk starts at the node itself, so widgets on the canvas's own node count as under it.
bool isUnder(const Node& node, const Node& top) {
  for (const Node* n = &node; n != nullptr; n = n->parent())
    if (n == &top) return true;
  return false;
}

// The live widgets on the canvas's node and below it, in tree order (one in a canvas inside another belongs
// to both), from the registry of live components instead of a walk over the canvas's tree.
template <class Visit>
void forEachElement(World& world, const Canvas& canvas, const Visit& visit) {
  for (UiElement* element : world.liveComponents<UiElement>())
    if (isUnder(element->node(), canvas.node())) visit(*element);
}

// Degrees counter-clockwise on the screen that the node's rotation turns its right axis about the screen's axis.
float screenTurn(const Node& node) {
  Vector3 right = node.rotation() * Vector3::right();
  // A right axis that points straight along the screen's depth has no direction on the screen, so
  // it counts as unturned. Otherwise a right axis of (0, 1) gives 1.5708 radians, or 90 degrees.
  if (std::fabs(right.x) < 1e-6f && std::fabs(right.y) < 1e-6f) return 0.0f;
  return std::atan2(right.y, right.x) * 57.29578f;
}

const Color kTrack{0.15f, 0.15f, 0.2f, 0.85f};
const Color kFill{0.35f, 0.6f, 0.95f, 0.95f};
const Color kKnob{0.95f, 0.95f, 1.0f, 1.0f};
const Color kPressedShade{0.0f, 0.0f, 0.0f, 0.3f};

}  // namespace

const std::vector<Canvas*>& UiSystem::canvases() {
  // The same vector is refilled on each call and returned by reference, so a caller that needs the
  // list past the next call has to copy it, as both callers here do.
  canvases_.clear();
  for (Canvas* canvas : world_.liveComponents<Canvas>()) {
    // Into place by sortingOrder, after those of the same order (the tree order stays among them).
    auto at = canvases_.end();
    while (at != canvases_.begin() && (*(at - 1))->sortingOrder > canvas->sortingOrder) --at;
    canvases_.insert(at, canvas);
  }
  return canvases_;
}

UiElement* UiSystem::hit(const std::vector<Canvas*>& canvases, float x, float y) {
  // The top canvas first; within one, what is drawn last is on top.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    // Each match replaces the one before, which leaves the last in tree order.
    UiElement* top = nullptr;
    forEachElement(world_, **it, [&top, x, y](UiElement& c) {
      auto* slider = dynamic_cast<Slider*>(&c);
      auto* button = dynamic_cast<Button*>(&c);
      auto* scroll = dynamic_cast<ScrollRect*>(&c);
      UiElement* e = slider ? static_cast<UiElement*>(slider) : button ? static_cast<UiElement*>(button) : scroll;
      // A button or slider that is not interactable is passed over, so the touch goes to what lies
      // beneath it: a scroll view around it, or a lower canvas. Elements that match none of the
      // three casts leave e null and let the touch through too.
      bool takesPointer = button ? button->interactable : slider ? slider->interactable : true;
      if (e && takesPointer && inside(e->rect(), x, y)) top = e;
    });
    if (top) return top;
  }
  return nullptr;
}

void UiSystem::beginFrame() {
  // Copied: a click below may change which canvases are live.
  std::vector<Canvas*>& all = frameCanvases_;
  all = canvases();
  for (Canvas* c : all) rebuildLayout(c->node());
  float screenHeight = static_cast<float>(gui_.screenHeight());
  // Grips are carried over by hand: a finger that does not reach the emplace below is forgotten,
  // and the last loop releases its button.
  std::map<long long, Grip> still;
  // Under an overlay (an ad card) no finger reaches the widgets; those held let go.
  int touches = gui_.covered() ? 0 : input_.touchCount();
  for (int i = 0; i < touches; ++i) {
    Touch t = input_.touch(i);
    // Touch y runs opposite to the widgets' y: on a screen 720 high, a touch at 100 is tested at
    // 620.
    float x = t.position.x, y = screenHeight - t.position.y;
    Grip grip;
    if (auto it = captured_.find(t.fingerId); it != captured_.end()) {
      // A held finger keeps its widget even after moving off it, so a slider goes on following x
      // from outside its rectangle.
      grip = it->second;
    } else if (t.phase == TouchPhase::Began) {
      UiElement* landed = hit(all, x, y);
      // A finger that begins on nothing gets no grip, and sliding onto a widget later does not
      // give it one.
      if (!landed) continue;
      grip = {landed, landed->node().getComponentInParent<ScrollRect>(), x, x};
    }
    UiElement* target = grip.target.get();
    if (!target) continue;
    // A finger that lands on a button in a scroll view and then moves away sideways scrolls the view.
    if (auto* button = dynamic_cast<Button*>(target); button && grip.scroller && std::fabs(x - grip.landedX) > ScrollRect::kDragStart) {
      // Released before the switch, because afterwards the grip names the scroll view and nothing
      // below would reach this button. The switch lasts until the finger leaves, so coming back
      // over the button cannot click it.
      button->setPressed(false);
      grip.target = grip.scroller;
      target = grip.scroller.get();
    }
    // A cancelled touch ends the grip as a lift does, but without a click, a scroll or a new
    // slider value.
    bool lifted = t.phase == TouchPhase::Ended, gone = lifted || t.phase == TouchPhase::Cancelled;
    if (auto* scroll = dynamic_cast<ScrollRect*>(target)) {
      if (t.phase != TouchPhase::Cancelled) scroll->scrollBy(x - grip.lastX);
    } else if (auto* slider = dynamic_cast<Slider*>(target)) {
      if (t.phase != TouchPhase::Cancelled) slider->setValue(slider->valueAt(x));
    } else if (auto* button = dynamic_cast<Button*>(target)) {
      bool over = inside(button->rect(), x, y);
      // Sliding off the button shows it released and sliding back presses it again; only the
      // position at the lift decides the click.
      button->setPressed(over && !gone);
      if (lifted && over) button->click();
    }
    grip.lastX = x;
    if (!gone) still.emplace(t.fingerId, grip);
  }
  // Fingers that went without ending let their buttons go.
  for (auto& [finger, grip] : captured_)
    if (!still.contains(finger))
      if (auto* button = dynamic_cast<Button*>(grip.target.get())) button->setPressed(false);
  captured_ = std::move(still);
}

UiSystem::Drawn UiSystem::look(const UiElement& element) {
  // Each kind fills in just the fields its drawing depends on; the rest keep these blanks and so
  // compare equal from one drawing to the next.
  Drawn d{element.lifeFlag(), element.rect(), {}, {}, nullptr, 0.0f};
  if (auto* image = dynamic_cast<const Image*>(&element)) {
    d.color = image->color;
    d.picture = image->sprite.get();
  } else if (auto* text = dynamic_cast<const Text*>(&element)) {
    d.text = text->text;
    d.color = text->color;
    d.size = text->fontSize * text->layoutScale();
  } else if (auto* slider = dynamic_cast<const Slider*>(&element)) {
    d.size = slider->value();
  } else if (auto* button = dynamic_cast<const Button*>(&element)) {
    d.color = button->color;
    d.size = button->pressed() ? 1.0f : 0.0f;
  }
  return d;
}

void UiSystem::noteRebuilds(const std::vector<Canvas*>& all) {
  UiRebuildQueues queues;
  std::map<const bool*, Drawn> drawn;
  for (Canvas* canvas : all)
    forEachElement(world_, *canvas, [&](UiElement& e) {
      UiElement* element = &e;
      Drawn now = look(*element);
      auto before = lastDrawn_.find(now.alive.get());
      bool isNew = before == lastDrawn_.end();
      const Rect& r = now.rect;
      if (isNew || r.x != before->second.rect.x || r.y != before->second.rect.y || r.width != before->second.rect.width ||
          r.height != before->second.rect.height)
        queues.layout.emplace_back(element);
      // A new element is compared with itself, which keeps the end iterator from being read; isNew
      // alone queues it.
      const Drawn& b = isNew ? now : before->second;
      if (isNew || now.text != b.text || !(now.color == b.color) || now.picture != b.picture || now.size != b.size)
        queues.graphic.emplace_back(element);
      // The key is taken before now is emptied, since std::move is only a cast and the move
      // happens inside emplace.
      drawn.emplace(now.alive.get(), std::move(now));
    });
  // Replaced whole, so an element that was not drawn this time counts as new when it returns.
  lastDrawn_ = std::move(drawn);
  gui_.setRebuildQueues(std::move(queues));
}

void UiSystem::render() {
  std::vector<Canvas*> all = canvases();
  for (Canvas* canvas : all) rebuildLayout(canvas->node());
  noteRebuilds(all);
  for (Canvas* canvas : all) {
    forEachElement(world_, *canvas, [this](UiElement& c) {
      if (auto* image = dynamic_cast<Image*>(&c)) {
        gui_.shape({GuiShape::Kind::Box, image->rect(), image->color, {}, 0, 0, image->sprite.get(),
                    screenTurn(image->node())});
      } else if (auto* button = dynamic_cast<Button*>(&c)) {
        // An Image on the same node is an element of its own and draws the button's face.
        if (!button->node().getComponent<Image>())
          gui_.shape({GuiShape::Kind::Box, button->rect(), button->color, {}, 6, 0});
        if (button->pressed()) gui_.shape({GuiShape::Kind::Box, button->rect(), kPressedShade, {}, 6, 0});
      } else if (auto* slider = dynamic_cast<Slider*>(&c)) {
        Rect r = slider->rect();
        Rect track{r.x, r.y + r.height * 0.35f, r.width, r.height * 0.3f};
        gui_.shape({GuiShape::Kind::Box, track, kTrack, {}, track.height * 0.5f, 0});
        // With r.x 50, width 200, height 40 and a normalized value of 0.25, at is 100: the fill is
        // 50 wide and the knob spans 80 to 120. At either end of the range half the knob hangs
        // over the rectangle.
        float at = r.x + r.width * slider->normalizedValue();
        gui_.shape({GuiShape::Kind::Box, {track.x, track.y, at - r.x, track.height}, kFill, {}, track.height * 0.5f, 0});
        gui_.shape({GuiShape::Kind::Circle, {at - r.height * 0.5f, r.y, r.height, r.height}, kKnob, {}, 0, 0});
      } else if (auto* text = dynamic_cast<Text*>(&c)) {
        gui_.shape({GuiShape::Kind::Text, text->rect(), text->color, text->text, 0, text->fontSize * text->layoutScale()});
      }
    });
  }
}

}  // namespace airtime
