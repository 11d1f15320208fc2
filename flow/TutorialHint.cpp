/*
 * Picks one of four texts from the start button, the bet board and the camera, and writes it each
 * frame only to labels that differ; with no camera manager it falls to raceHint.
 */
#include "flow/TutorialHint.h"

#include "standings/CameraManager.h"

namespace {

bool Shown(const engine::Ref<engine::SceneObject>& object) {
    return object && object->ActiveInHierarchy();
}

}  // namespace

const std::string& TutorialHint::CurrentHint() const {
    if (Shown(startButton)) return Shown(betBoard) ? betsHint : startHint;
    const CameraManager* camera = CameraManager::Instance.Get();
    return camera && camera->FocusChangeBlocked() ? waitHint : raceHint;
}

void TutorialHint::OnFrame() {
    const std::string& hint = CurrentHint();
    for (const engine::Ref<ui::Text>& text : hintTexts)
        if (text && text->GetText() != hint) text->SetText(hint);
}
