// A scene object: name, tag, layer, its own active flag (effective through its parents), a
// transform with ordered children, and ordered components. Objects are owned by the engine's world;
// game code holds references or Ref<GameObject>. Destroy stops every callback at once and removes
// the object at the end of the frame; handles to it read absent from the Destroy call on.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "host/component.h"
#include "host/life_token.h"
#include "host/object_template.h"
#include "host/quaternion.h"
#include "host/transform.h"
#include "host/vec3.h"

namespace vexa::host {

class ObjectCopier;
class World;

class GameObject {
 public:
  class Key {
    friend class World;
    Key() = default;
  };
  GameObject(Key, World& world, std::string name, uint64_t id);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return name_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  void SetActive(bool active);
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  uint64_t id() const { return id_; }
  // The world that owns the object.
  World& world() const { return *world_; }
  // Handle of the scene that owns the object (World::kPersistentScene once it survives loads).
  int scene() const { return scene_; }
  bool destroyed() const { return !life_->alive; }
  const LifePtr& lifeToken() const { return life_; }

  template <class T, class... A>
  T& AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from host::Component");
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    T& result = *component;
    int order = 0;
    if constexpr (requires { T::kExecutionOrder; }) order = T::kExecutionOrder;
    Component::Cloner cloner = nullptr;
    // Remembered per component so that Instantiate can copy a live tree of mixed types; a type that
    // cannot be copied makes such an Instantiate fail, naming it.
    if constexpr (std::is_copy_constructible_v<T>) {
      cloner = [](const Component& original) -> std::unique_ptr<Component> {
        return std::make_unique<T>(static_cast<const T&>(original));
      };
    }
    AttachComponent(std::move(component), order, cloner);
    return result;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }

  // First match on this object or its descendants, depth first in child order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children()) {
      if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }

  // Every match on this object and its descendants, in hierarchy order.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }

  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Creates an empty active object in the scene being built, or else in the active scene.
  static GameObject& Create(std::string name);
  static GameObject& Instantiate(const ObjectTemplate& objectTemplate, Transform* parent = nullptr);
  static GameObject& Instantiate(const ObjectTemplate& objectTemplate, Vec3 position, Quaternion rotation,
                                 Transform* parent = nullptr);
  // Copies a live object tree: every object (name, tag, layer, active flag, local transform, child
  // order) and every component with its field values. Ref handles inside the copy whose target lies
  // in the original tree are redirected to the copy; plain pointers and references are copied as
  // they are. The copy's Awake/OnEnable run once it is complete, its Start next frame. Throws
  // std::logic_error, creating nothing, when a component type of the tree cannot be copied.
  static GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
  // The same, placed at a world position and rotation (its local scale stays the original's).
  static GameObject& Instantiate(const GameObject& original, Vec3 position, Quaternion rotation,
                                 Transform* parent = nullptr);
  // Copies the component's whole object tree and answers the matching component of the copy.
  template <class T>
    requires std::is_base_of_v<Component, T>
  static T& Instantiate(const T& original, Transform* parent = nullptr) {
    return static_cast<T&>(CopyOf(original, Instantiate(original.gameObject(), parent)));
  }
  template <class T>
    requires std::is_base_of_v<Component, T>
  static T& Instantiate(const T& original, Vec3 position, Quaternion rotation, Transform* parent = nullptr) {
    return static_cast<T&>(CopyOf(original, Instantiate(original.gameObject(), position, rotation, parent)));
  }
  static void Destroy(GameObject& object);
  static void Destroy(GameObject* object) {
    if (object) Destroy(*object);
  }
  // Moves the object's whole tree out of its scene so that no scene load removes it. A child is
  // detached first (keeping its world pose), because only whole trees can outlive their scene.
  static void DontDestroyOnLoad(GameObject& object);
  // Active objects only; the first in creation order wins.
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
  static GameObject* Find(std::string_view name);

  // First component of type T on an active object, in object creation order.
  template <class T>
  static T* FindObjectOfType() {
    for (const auto& o : AllObjects()) {
      if (o->destroyed() || !o->activeInHierarchy()) continue;
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }

  template <class T>
  static std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    for (const auto& o : AllObjects()) {
      if (o->destroyed() || !o->activeInHierarchy()) continue;
      for (T* t : o->GetComponents<T>()) out.push_back(t);
    }
    return out;
  }

  // Every live object of the current engine, in creation order.
  static const std::vector<std::unique_ptr<GameObject>>& AllObjects();

 private:
  friend class ObjectCopier;
  friend class World;
  friend class Transform;

  // The component of `copyRoot`'s tree at the place `original` has in its own tree.
  static Component& CopyOf(const Component& original, GameObject& copyRoot);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (Transform* child : transform_.children()) child->gameObject().CollectInChildren<T>(out, includeInactive);
  }

  void AttachComponent(std::unique_ptr<Component> component, int executionOrder, Component::Cloner cloner);
  void OnParentChanged();

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  int scene_ = 0;
  uint64_t id_;
  LifePtr life_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace vexa::host
