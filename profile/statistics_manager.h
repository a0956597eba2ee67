// Holds the statistics record being filled during play and puts finished records into the profile's
// queue, where they wait (surviving a closed application or a missing network) until the backend takes
// them oldest first. The manager survives scene loads.
#pragma once

#include <string_view>

#include "host/singleton.h"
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
  // SendStatistics(ssf), its completion callback type SendStatisticsFinished, the success and error
  // handlers and the private state below (isSaving, sendStatisticsFinished) belong to the backend side
  // and are added here. The queue is read from and removed from ProfileManager's current profile.
  // -------------------------------------------------------------------------------------------------
};

}  // namespace vexa
