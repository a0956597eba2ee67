#include "host/object_copier.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "host/clone_context.h"
#include "host/component.h"
#include "host/game_object.h"
#include "host/transform.h"
#include "host/world.h"

namespace vexa::host {

namespace {

std::string TypeNameOf(const Component& component) {
  const char* raw = typeid(component).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(raw);
}

// Parents before children, children in their order: the copies are created (and so awoken) in
// the same order as a builder would have made them.
void CollectTree(const GameObject& object, std::vector<const GameObject*>& out) {
  out.push_back(&object);
  for (const Transform* child : object.transform().children()) {
    // A child destroyed this frame is already gone for everyone else; a copy must not revive it.
    if (!child->gameObject().destroyed()) CollectTree(child->gameObject(), out);
  }
}

}  // namespace

GameObject& ObjectCopier::Copy(const GameObject& original, Transform* parent, const Placement* placement) {
  std::vector<const GameObject*> originals;
  CollectTree(original, originals);
  // Refuse before anything exists, so a failed copy leaves no half-built objects behind.
  for (const GameObject* o : originals) {
    for (const auto& c : o->components_) {
      if (!c->cloner_) {
        throw std::logic_error("Instantiate(\"" + original.name() + "\"): component " + TypeNameOf(*c) + " on \"" +
                               o->name() + "\" cannot be copied (its type is not copy-constructible)");
      }
    }
  }

  World& world = *original.world_;
  world.BeginBuild();
  struct End {
    World& w;
    ~End() { w.EndBuild(); }
  } end{world};

  CloneContext context;
  std::vector<GameObject*> copies;
  copies.reserve(originals.size());
  std::unordered_map<const GameObject*, GameObject*> copyOf;
  try {
    for (const GameObject* o : originals) {
      GameObject& copy = world.Create(o->name_);
      copies.push_back(&copy);
      copyOf[o] = &copy;
      copy.tag_ = o->tag_;
      copy.layer_ = o->layer_;
      copy.activeSelf_ = o->activeSelf_;
      Transform& t = copy.transform();
      t.SetLocalPosition(o->transform().localPosition());
      t.SetLocalRotation(o->transform().localRotation());
      t.SetLocalScale(o->transform().localScale());
      Transform* copyParent = o == &original ? parent : &copyOf.at(&o->transform().parent()->gameObject())->transform();
      if (copyParent) t.SetParent(copyParent, false);
      context.MapPart(o->life_.get(), o, &copy, copy.life_);
    }
    {
      CloneContext::Scope recording(context);
      for (size_t i = 0; i < originals.size(); ++i) {
        for (const auto& c : originals[i]->components_) {
          std::unique_ptr<Component> clone = c->cloner_(*c);
          Component& made = *clone;
          copies[i]->AttachComponent(std::move(clone), c->executionOrder_, c->cloner_);
          // Complete-object addresses: a handle may name the component through any of its bases.
          context.MapPart(c->life_.get(), dynamic_cast<const void*>(c.get()), dynamic_cast<void*>(&made), made.life_);
        }
      }
    }
    context.RedirectAll();
    if (placement) {
      copies.front()->transform().SetPosition(placement->position);
      copies.front()->transform().SetRotation(placement->rotation);
    }
  } catch (...) {
    // A component's own copy constructor threw: the partial copy goes before anyone sees it awake.
    if (!copies.empty()) world.Destroy(*copies.front());
    throw;
  }
  return *copies.front();
}

}  // namespace vexa::host
