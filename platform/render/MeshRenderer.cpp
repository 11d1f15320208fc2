/*
 * Lists the renderer in its engine's RenderRegistry while it is enabled.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/RenderRegistry.h"

namespace engine {

void MeshRenderer::OnEnable() { RenderRegistry::Of(GetEngine()).Add(*this); }

void MeshRenderer::OnDisable() { RenderRegistry::Of(GetEngine()).Remove(*this); }

}  // namespace engine
