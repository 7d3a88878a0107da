#pragma once
// Tween shortcuts for the UI: a graphic's colour, a graphic's alpha (its
// colour's alpha alone) and a canvas group's alpha. They are tweens of the
// component, so Tweens::KillTweensOf(component) ends them, and they end
// quietly when the component is destroyed.
//
//   UiTweens::Fade(titlePanel, 0.9f, 0.25f);
//   UiTweens::Color(text, Color::Clear(), 0.5f).SetEase(Ease::InQuint);
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine {

class UiTweens {
 public:
  static Tween Color(Graphic& graphic, engine::Color to, float duration) {
    return Tweens::To<Graphic, engine::Color>(
        graphic, [](Graphic& g) { return g.GetColor(); }, [](Graphic& g, engine::Color c) { g.SetColor(c); }, to,
        duration);
  }
  static Tween Fade(Graphic& graphic, float alpha, float duration) {
    return Tweens::To<Graphic, float>(
        graphic, [](Graphic& g) { return g.GetColor().a; },
        [](Graphic& g, float a) {
          engine::Color c = g.GetColor();
          c.a = a;
          g.SetColor(c);
        },
        alpha, duration);
  }
  static Tween Fade(CanvasGroup& group, float alpha, float duration) {
    return Tweens::To<CanvasGroup, float>(
        group, [](CanvasGroup& g) { return g.Alpha(); }, [](CanvasGroup& g, float a) { g.SetAlpha(a); }, alpha,
        duration);
  }
};

}  // namespace engine
