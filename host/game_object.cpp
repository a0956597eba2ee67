/*
 * Implements the parts of a scene object that work through its world: active state, component
 * attachment, parent changes, instantiation and lookup. An object changes its own fields first and
 * then tells the world, so the world's refresh works from the new state. Template instantiation
 * builds inside one build scope here, while copying a live object is left to ObjectCopier. The
 * static creation and search functions use the current engine's world, whereas Destroy and
 * DontDestroyOnLoad use the world stored in the object.
 */
#include "host/game_object.h"

#include <stdexcept>

#include "host/engine.h"
#include "host/object_copier.h"
#include "host/world.h"

namespace vexa::host {

GameObject::GameObject(Key, World& world, std::string name, uint64_t id)
    : world_(&world), name_(std::move(name)), id_(id), life_(std::make_shared<LifeToken>()), transform_(*this) {}

// The life token is cleared before the components go, so code run by their destructors already
// sees this object as destroyed.
GameObject::~GameObject() {
  life_->alive = false;
  // Components first: their destructors may still look at the transform.
  components_.clear();
}

bool GameObject::activeInHierarchy() const {
  // The walk starts at the object itself and stops at the first inactive link: an active child
  // under an inactive parent answers false.
  for (const Transform* t = &transform_; t; t = t->parent()) {
    if (!t->gameObject().activeSelf_) return false;
  }
  return true;
}

void GameObject::SetActive(bool active) {
  // Setting the value it already has triggers no refresh. A destroyed object still stores a new
  // flag, but its tree is not refreshed.
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (transform_.widget()) world_->NoteWidgetTreeChange();
  if (!destroyed()) world_->RefreshTree(*this);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, int executionOrder,
                                 Component::Cloner cloner) {
  Component& c = *component;
  c.owner_ = this;
  c.cloner_ = cloner;
  c.executionOrder_ = executionOrder;
  // A component added to an already destroyed object starts with its life token cleared, before
  // the world hears of it.
  if (destroyed()) c.life_->alive = false;
  components_.push_back(std::move(component));
  world_->OnComponentAdded(c);
}

void GameObject::OnParentChanged() {
  // The object's tree takes its new parent's scene before the refresh; without a parent it keeps
  // the scene it had.
  if (Transform* p = transform_.parent()) world_->SetSceneOfTree(*this, p->gameObject().scene());
  if (!destroyed()) world_->RefreshTree(*this);
}

GameObject& GameObject::Create(std::string name) { return Engine::Current().world().Create(std::move(name)); }

namespace {

// Builds a template's object inside one build scope, so that Awake sees the builder's values and
// the placement, whichever overload asked.
GameObject& BuildFromTemplate(const ObjectTemplate& objectTemplate, Transform* parent,
                              const ObjectCopier::Placement* placement) {
  World& world = Engine::Current().world();
  world.BeginBuild();
  // Closes the build scope on every way out, including an exception from Build, so BeginBuild is
  // always matched.
  struct End {
    World& w;
    ~End() { w.EndBuild(); }
  } end{world};
  GameObject& root = world.Create(objectTemplate.name());
  if (parent) root.transform().SetParent(parent, false);
  objectTemplate.Build(root);
  // Applied after parenting and Build, so the requested pose replaces any the builder gave the
  // root.
  if (placement) {
    root.transform().SetPosition(placement->position);
    root.transform().SetRotation(placement->rotation);
  }
  return root;
}

}  // namespace

GameObject& GameObject::Instantiate(const ObjectTemplate& objectTemplate, Transform* parent) {
  return BuildFromTemplate(objectTemplate, parent, nullptr);
}

GameObject& GameObject::Instantiate(const ObjectTemplate& objectTemplate, Vec3 position, Quaternion rotation,
                                    Transform* parent) {
  ObjectCopier::Placement placement{position, rotation};
  return BuildFromTemplate(objectTemplate, parent, &placement);
}

GameObject& GameObject::Instantiate(const GameObject& original, Transform* parent) {
  return ObjectCopier::Copy(original, parent, nullptr);
}

GameObject& GameObject::Instantiate(const GameObject& original, Vec3 position, Quaternion rotation, Transform* parent) {
  ObjectCopier::Placement placement{position, rotation};
  return ObjectCopier::Copy(original, parent, &placement);
}

// Matches by position: if the original is component 2 of its object, the answer is component 2 of
// copyRoot. This needs the copy to keep component order; at() throws if the copy has fewer.
Component& GameObject::CopyOf(const Component& original, GameObject& copyRoot) {
  const auto& mine = original.gameObject().components_;
  for (size_t i = 0; i < mine.size(); ++i) {
    if (mine[i].get() == &original) return *copyRoot.components_.at(i);
  }
  throw std::logic_error("Instantiate: the component is not on its own object");
}

void GameObject::Destroy(GameObject& object) { object.world_->Destroy(object); }

void GameObject::DontDestroyOnLoad(GameObject& object) { object.world_->DontDestroyOnLoad(object); }

GameObject* GameObject::FindWithTag(std::string_view tag) { return Engine::Current().world().FindWithTag(tag); }

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  return Engine::Current().world().FindGameObjectsWithTag(tag);
}

GameObject* GameObject::Find(std::string_view name) { return Engine::Current().world().Find(name); }

const std::vector<std::unique_ptr<GameObject>>& GameObject::AllObjects() { return Engine::Current().world().objects(); }

}  // namespace vexa::host
