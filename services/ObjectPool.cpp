/*
 * Hands out copies of template objects by key and takes them back for reuse. OnCreate makes one
 * parent object for each entry, and new copies are created under it, so no copy can be made before
 * OnCreate has run. An entry's list holds its idle copies only: a request takes the last one, or
 * makes one if none is left, and a return adds to the end.
 */
#include "services/ObjectPool.h"

#include "platform/core/Engine.h"
#include "platform/core/Wiring.h"

void ObjectPool::OnCreate() {
    const engine::Wiring wiring(*this);
    for (const PoolableObject& entry : poolableObjects)
        wiring.Needs(static_cast<bool>(entry.templateObject),
                     "template for its \"" + entry.key + "\" entry");
    // The newest pool wins, unlike AudioManager, where the first one created stays.
    if (Instance) GetEngine().Destroy(Instance->GetObject());
    Instance = this;
    CreateObjectParent();
}

void ObjectPool::CreateObjectParent() {
    for (size_t i = 0; i < poolableObjects.size(); ++i) {
        engine::SceneObject& parent =
            GetEngine().CreateObject(poolableObjects[i].key + "'s", &GetObject());
        // Each entry remembers its place in parentList, which grows by one parent per entry in the
        // same order.
        poolableObjects[i].parentIndex = static_cast<int32_t>(i);
        parentList.emplace_back(parent);
    }
}

int ObjectPool::GetListIndex(const std::string& objectKey) const {
    if (poolableObjects.empty()) return -1;
    // The last match wins, and a key without a match gives the first entry. With keys A, B, A,
    // asking for A gives 2 and asking for C gives 0; only an empty pool gives -1.
    int found = 0;
    for (size_t i = 0; i < poolableObjects.size(); ++i)
        if (poolableObjects[i].key == objectKey) found = static_cast<int>(i);
    return found;
}

PoolableObject* ObjectPool::EntryFor(const std::string& objectKey, const char* operation) {
    const int index = GetListIndex(objectKey);
    if (index < 0) {
        Write(std::string("[pool] no entries: ") + operation + " \"" + objectKey +
              "\" does nothing");
        return nullptr;
    }
    return &poolableObjects[static_cast<size_t>(index)];
}

// The result can be empty, so callers must check it before use.
engine::Ref<engine::SceneObject> ObjectPool::ReturnObjectFromPool(const std::string& objectKey) {
    PoolableObject* entry = EntryFor(objectKey, "request for");
    if (!entry) return {};

    // A copy that someone destroyed while it idled cannot be handed out again.
    while (!entry->poolList.empty() && !entry->poolList.back()) entry->poolList.pop_back();

    if (entry->poolList.empty()) {
        engine::SceneObject* parent = nullptr;
        if (entry->parentIndex >= 0 && static_cast<size_t>(entry->parentIndex) < parentList.size())
            parent = parentList[static_cast<size_t>(entry->parentIndex)].Get();
        // The parents are the pool's own children: one destroyed from outside takes no copies.
        if (!parent) {
            Write("[pool] \"" + entry->key + "\" has no parent: no copy made");
            return {};
        }
        // A new copy goes through the idle list too, so the lines below always find one at its
        // end.
        entry->poolList.push_back(GetEngine().Instantiate(entry->templateObject, *parent));
    }

    engine::Ref<engine::SceneObject> copy = entry->poolList.back();
    entry->poolList.pop_back();
    copy->SetActive(true);
    ++entry->countOfActiveObjects;
    return copy;
}

void ObjectPool::ObjectBackToPool(const engine::Ref<engine::SceneObject>& obj,
                                  const std::string& objectKey) {
    PoolableObject* entry = EntryFor(objectKey, "return to");
    if (!entry) return;
    // Only files the reference: the object is neither hidden nor moved here. Return each copy
    // once, under the key it was requested with, or the list and the count no longer match.
    entry->poolList.push_back(obj);
    --entry->countOfActiveObjects;
}

engine::Transform* ObjectPool::GetParentOfObject(const std::string& objectKey) {
    PoolableObject* entry = EntryFor(objectKey, "parent of");
    if (!entry) return nullptr;
    const auto index = static_cast<size_t>(GetListIndex(objectKey));
    // A parent that has been destroyed gives nullptr, just like an empty pool.
    if (index >= parentList.size() || !parentList[index]) return nullptr;
    return &parentList[index]->GetTransform();
}
