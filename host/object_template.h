// A template for scene objects: a name and a function that fills a fresh object with its
// components, children and tuning values. GameObject::Instantiate builds a new copy from it; the
// copy's Awake and OnEnable run once the whole tree is built, so the builder's field values are seen.
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace vexa::host {

class GameObject;

class ObjectTemplate {
 public:
  using Builder = std::function<void(GameObject& root)>;

  ObjectTemplate() = default;
  ObjectTemplate(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}

  const std::string& name() const { return name_; }
  explicit operator bool() const { return static_cast<bool>(build_); }
  void Build(GameObject& root) const {
    if (build_) build_(root);
  }

 private:
  std::string name_;
  Builder build_;
};

}  // namespace vexa::host
