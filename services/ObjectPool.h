#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "services/PoolableObject.h"

// Keeps idle copies of template objects by key, each key's copies under a parent of their own.
// A newer pool replaces the older one, whose whole object is destroyed.
class ObjectPool : public engine::Behaviour {
public:
    std::vector<PoolableObject> poolableObjects;
    std::vector<engine::Ref<engine::SceneObject>> parentList;

    static inline engine::Ref<ObjectPool> Instance;

    // An active copy of the key's template: an idle one if there is one, else a new one.
    // A key no entry has is served by the first entry; with no entries at all, empty.
    engine::Ref<engine::SceneObject> ReturnObjectFromPool(const std::string& objectKey);
    // Takes a copy back as it is: neither deactivated nor moved.
    void ObjectBackToPool(const engine::Ref<engine::SceneObject>& obj,
                          const std::string& objectKey);
    // The key's parent object, to which callers may attach copies; nullptr with no entries.
    engine::Transform* GetParentOfObject(const std::string& objectKey);

protected:
    void OnCreate() override;

private:
    // The last entry with exactly this key, else 0; -1 only when there are no entries.
    int GetListIndex(const std::string& objectKey) const;
    void CreateObjectParent();
    // The entry for a key, or nullptr (with the log line) when the pool has none.
    PoolableObject* EntryFor(const std::string& objectKey, const char* operation);
};
