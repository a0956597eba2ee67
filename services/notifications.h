// How game code reaches the current notification service. The manager holds the service the app
// installed; with none installed, reminders are skipped (a headless run has nowhere to show them).
// It survives scene loads so that the installed service stays in force.
#pragma once

#include <memory>
#include <string_view>

#include "host/singleton.h"
#include "services/notification_service.h"

namespace vexa {

class Notifications : public host::Singleton<Notifications> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.Notifications";

  void Awake() override;
  void Update() override;

  void SetService(std::shared_ptr<NotificationService> service) { service_ = std::move(service); }
  // The installed service, or nullptr.
  NotificationService* service() const { return service_.get(); }

 private:
  std::shared_ptr<NotificationService> service_;
};

}  // namespace vexa
