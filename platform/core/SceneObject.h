#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace engine {

class Engine;

// A named object of a scene: tag, active flag, parent and children, transform and behaviours.
// The engine owns every scene object; code refers to one through Ref<SceneObject>.
class SceneObject final : public Object {
public:
    SceneObject(Engine& engine, std::string name);
    ~SceneObject() override;

    [[nodiscard]] Engine& GetEngine() const { return engine_; }
    [[nodiscard]] const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    [[nodiscard]] bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    [[nodiscard]] bool ActiveSelf() const { return activeSelf_; }
    // Active itself and under active parents only.
    [[nodiscard]] bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Queued for destruction at the end of this frame; it still answers until then.
    [[nodiscard]] bool DestroyQueued() const { return destroyQueued_; }

    [[nodiscard]] Transform& GetTransform() { return transform_; }
    [[nodiscard]] const Transform& GetTransform() const { return transform_; }

    [[nodiscard]] SceneObject* Parent() const { return parent_; }
    [[nodiscard]] const std::vector<SceneObject*>& Children() const { return children_; }
    [[nodiscard]] SceneObject& Root();
    // Makes this object a child of `parent` (nullptr: a root object). Keeps the local placement.
    void SetParent(SceneObject* parent);

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        component->SetWork(Behaviour::kStepsOf<T>, Behaviour::kFramesOf<T>);
        hearsContacts_ = hearsContacts_ || Behaviour::kContactsOf<T>;
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
        return nullptr;
    }
    template <class T>
    [[nodiscard]] T* GetComponentInChildren() const {
        if (auto* own = GetComponent<T>()) return own;
        for (const SceneObject* child : children_)
            if (auto* found = child->GetComponentInChildren<T>()) return found;
        return nullptr;
    }
    [[nodiscard]] const std::vector<std::unique_ptr<Behaviour>>& Components() const {
        return components_;
    }
    // A behaviour of this object hears of trigger entries or collisions (Behaviour::kContactsOf).
    [[nodiscard]] bool HearsContacts() const { return hearsContacts_; }

private:
    friend class Engine;
    void Attach(std::unique_ptr<Behaviour> component);
    // Brings the kept answer of ActiveInHierarchy up to date in this subtree, after this
    // object's own flag or its parent changed.
    void RefreshActiveInHierarchy();

    Engine& engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    // Kept rather than found by walking up the parents: every pass asks it of every behaviour.
    bool activeInHierarchy_ = true;
    bool destroyQueued_ = false;
    bool hearsContacts_ = false;
    // Taken by the end-of-frame flush that deletes it, so that flush takes it only once.
    bool doomed_ = false;
    bool keptAcrossLoads_ = false;
    Transform transform_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Behaviour>> components_;
};

}  // namespace engine
