/*
 * Gives each component, copies included, its own life token.
 */
#include "host/component.h"

#include "host/game_object.h"

namespace vexa::host {

Component::Component() : life_(std::make_shared<LifeToken>()) {}

Component::Component(const Component&) : life_(std::make_shared<LifeToken>()) {}

Component::~Component() { life_->alive = false; }

// The owner is still null during construction, so constructors must not call this.
Transform& Component::transform() const { return owner_->transform(); }

}  // namespace vexa::host
