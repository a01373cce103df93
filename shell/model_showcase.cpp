/*
 * Builds a display copy of a template once, on awake, and then turns its own object each frame so
 * the copy turns with it. The copy is made by walking the template's tree recursively and hangs
 * under this object.
 */
#include "shell/model_showcase.h"

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"

namespace game {

ENG_REGISTER(ModelShowcase);

namespace {

// Copies `from` (a template) under `parent` as plain objects with their MeshRenderers.
void copyLook(const eng::GameObject& from, eng::Transform& parent) {
  eng::GameObject& to = parent.gameObject().world().create(from.name, &parent);
  const eng::Transform& t = from.transform();
  // Local values keep each part in the same place relative to its parent.
  to.transform().setLocalPosition(t.localPosition());
  to.transform().setLocalRotation(t.localRotation());
  to.transform().setLocalScale(t.localScale());
  const eng::TypeInfo* type = eng::Registry::find("MeshRenderer");
  for (eng::MeshRenderer* r : from.getAll<eng::MeshRenderer>()) {
    // A disabled renderer is left out, but its object is still created to carry the children.
    if (!r->enabled()) continue;
    eng::Component* c = to.addComponent(*type);
    eng::copyFields(*type, type->fromComponent(c), type->fromComponent(r), eng::CopyContext{});
  }
  // An inactive child is skipped with all that is under it.
  for (eng::Transform* child : t.children())
    if (child->gameObject().activeSelf()) copyLook(child->gameObject(), to.transform());
}

}  // namespace

void ModelShowcase::awake() {
  if (eng::GameObject* m = model.get()) copyLook(*m, transform());
}

void ModelShowcase::update() {
  // Multiplying on the right turns about the object's own up axis. At 12 degrees per second and 60
  // frames, each frame adds 0.2 degrees.
  transform().setLocalRotation(transform().localRotation() *
                               eng::euler(eng::Vec3(0, turnSpeed * world().time().deltaTime, 0)));
}

void ModelShowcase::describe(eng::Describe<ModelShowcase>& d) {
  d.field("model", &ModelShowcase::model).field("turnSpeed", &ModelShowcase::turnSpeed);
}

}  // namespace game
