// The scrolling table under one tab of the profile screen: rows, section headings and a closing
// row made from templates under the scroll view's content, stacked from the top, the content as
// tall as they are. Rebuilding destroys every row made before.
#pragma once

#include <string>
#include <vector>

#include "host/behaviour.h"
#include "host/ref.h"

namespace vexa::host {
class GameObject;
class RectTransform;
}  // namespace vexa::host

namespace vexa {

class LeaderboardCell;
class LeaderboardHeaderCell;

class ProfileStatsTable : public host::Behaviour {
 public:
  // A statistic key and the title it is shown with.
  struct Title {
    const char* key;
    const char* title;
  };

  host::Ref<host::RectTransform> scrollViewContent;
  host::Ref<LeaderboardCell> leaderboardsCellTemplate;
  host::Ref<LeaderboardHeaderCell> leaderboardsHeaderCellTemplate;
  host::Ref<host::GameObject> leaderboardsFooterCellTemplate;  // optional
  std::vector<host::Ref<host::GameObject>> cells;

 protected:
  void ClearCells();
  LeaderboardHeaderCell* AddHeaderCell();
  LeaderboardCell* AddCell();
  void AddFooterCell();

 private:
  // A copy of `original` under the content, activated, below the rows made so far.
  host::GameObject* Place(const host::GameObject* original);
  float filledHeight_ = 0.0f;
};

}  // namespace vexa
