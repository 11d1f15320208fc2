/*
 * Publishes the newest instance and keeps its object through scene loads.
 */
#include "flow/SDKManager.h"

#include "platform/core/Engine.h"

void SDKManager::OnCreate() {
    Instance = engine::Ref<SDKManager>(this);
    GetEngine().KeepAcrossLoads(GetObject());
}
