#include "flow/TutorialHint.h"

namespace {

bool Shown(const engine::Ref<engine::SceneObject>& object) {
    return object && object->ActiveInHierarchy();
}

}  // namespace

const std::string& TutorialHint::CurrentHint() const {
    if (!Shown(startButton)) return raceHint;
    return Shown(betBoard) ? betsHint : startHint;
}

void TutorialHint::OnFrame() {
    const std::string& hint = CurrentHint();
    for (const engine::Ref<ui::Text>& text : hintTexts)
        if (text && text->GetText() != hint) text->SetText(hint);
}
