/*
 * Keeps the links between parents and children and the stored active answer in step. SetActive and
 * SetParent change a flag or a link, refresh the stored answer down the subtree, and only then
 * tell the engine, which gets the old answer along with the new state.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace engine {

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::RefreshActiveInHierarchy() {
    const bool active = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    // An unchanged answer here leaves every answer below unchanged too.
    if (active == activeInHierarchy_) return;
    // Stored before the children are visited, because each child reads its parent's answer.
    activeInHierarchy_ = active;
    for (SceneObject* child : children_) child->RefreshActiveInHierarchy();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool wasActive = ActiveInHierarchy();
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    // Called even when an inactive parent keeps the answer false throughout; wasActive lets the
    // two cases be told apart.
    engine_.OnActiveChanged(*this, wasActive);
}

SceneObject& SceneObject::Root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

void SceneObject::SetParent(SceneObject* parent) {
    if (parent == parent_) return;
    const bool wasActive = ActiveInHierarchy();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    RefreshActiveInHierarchy();
    if (wasActive != ActiveInHierarchy()) engine_.OnActiveChanged(*this, wasActive);
}

void SceneObject::Attach(std::unique_ptr<Behaviour> component) {
    engine_.Attach(*this, std::move(component));
}

}  // namespace engine
