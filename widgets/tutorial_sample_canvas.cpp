#include "widgets/tutorial_sample_canvas.h"

#include "engine/content/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace PellowUtil {

void TutorialSampleCanvas::Start() {
  GuardLayerImage& layer = *tutorialLayerImage;
  layer.SetTargetObject(&button1->GetGameObject());
  // The handlers go through handles: a listener may outlive a control destroyed before it runs.
  engine::Handle<GuardLayerImage> guard = tutorialLayerImage;
  engine::Handle<engine::Button> second = button2, first = button1;
  engine::Handle<engine::GameObject> area = area1;
  button1->OnClick().AddListener([guard, second] {
    engine::Log::Info("Button1 がクリックされた");
    if (guard && second) guard->SetTargetObject(&second->GetGameObject());
  });
  button2->OnClick().AddListener([guard, area] {
    engine::Log::Info("Button2 がクリックされた");
    if (guard) guard->SetTargetObject(area.Get());
  });
  button3->OnClick().AddListener([guard, first] {
    engine::Log::Info("Button3 がクリックされた");
    if (guard && first) guard->SetTargetObject(&first->GetGameObject());
  });
  layer.onClickAction.AddListener([] { engine::Log::Info("ガード領域がクリックされた"); });
}

void TutorialSampleCanvas::Register(engine::TypeRegistry& types) {
  types.Component<TutorialSampleCanvas>("TutorialSampleCanvas")
      .Field("tutorialLayerImage", &TutorialSampleCanvas::tutorialLayerImage)
      .Field("button1", &TutorialSampleCanvas::button1)
      .Field("button2", &TutorialSampleCanvas::button2)
      .Field("button3", &TutorialSampleCanvas::button3)
      .Field("area1", &TutorialSampleCanvas::area1);
}

}  // namespace PellowUtil
