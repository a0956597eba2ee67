// Holds the statistics record being filled during play and puts finished records into the profile's
// queue, where they wait (surviving a closed application or a missing network) until the backend takes
// them oldest first. The manager survives scene loads.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/ref.h"
#include "host/singleton.h"
#include "profile/backend_responses.h"
#include "profile/statistics.h"

namespace vexa {

class StatisticsManager : public host::Singleton<StatisticsManager> {
 public:
  static constexpr std::string_view kTypeName = "VEXA.StatisticsManager";

  // The record being filled: the counting parts add to its fields directly.
  Statistics currentStatistics;

  void Start() override;

  // Appends currentStatistics to the end of the profile's statisticsQueue, saves the profile and starts
  // a new empty record.
  void SaveCurrentStatistics();

  // ---- Sending to the backend --------------------------------------------------------------------
  // One record is in flight at a time, oldest first; a record leaves the queue only once the backend
  // has accepted it, and the profile is saved right then, so a crash cannot post it a second time.

  // Called once the queue has been emptied, with the backend's statistics answer, or with nothing
  // when a send failed.
  using SendStatisticsFinished = std::function<void(const std::optional<ResponseSetStatistics>& response)>;

  // Sends the queue. `ssf` replaces the remembered callback, unless it is absent: a screen already
  // waiting must still hear the end. A callback is called once and then forgotten. With `owner`, the
  // callback is dropped if that object is gone when the sequence ends.
  void SendStatistics(SendStatisticsFinished ssf = {}, host::Ref<host::Component> owner = {});

  void OnResponseSuccees(const BackendResponse& response);
  void OnResponseError(const std::string& error, long errorCode, ResponseType responseType);

 private:
  void SendOldest();
  void Finish(const std::optional<ResponseSetStatistics>& response);

  bool isSaving = false;
  SendStatisticsFinished sendStatisticsFinished;
  host::Ref<host::Component> sendStatisticsOwner;
  std::string sentText;  // the text of the record in flight
  // -------------------------------------------------------------------------------------------------
};

}  // namespace vexa
