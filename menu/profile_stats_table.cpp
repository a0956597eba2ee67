/*
 * Builds the rows of a scrolling table from templates. The Add methods all go through Place, which
 * copies a template, records the copy in cells and advances filledHeight_, the running height that
 * positions the next row. ClearCells must come before a rebuild, since it destroys the recorded
 * copies and resets that height.
 */
#include "menu/profile_stats_table.h"

#include "host/game_object.h"
#include "host/rect_transform.h"
#include "menu/leaderboard_cell.h"

namespace vexa {

void ProfileStatsTable::ClearCells() {
  for (host::Ref<host::GameObject>& cell : cells) {
    if (cell) host::GameObject::Destroy(*cell);
  }
  cells.clear();
  filledHeight_ = 0.0f;
  if (scrollViewContent) {
    scrollViewContent->SetHeight(0.0f);
    // Scrolls back to the top and keeps the horizontal position.
    scrollViewContent->SetAnchoredPosition({scrollViewContent->anchoredPosition().x, 0.0f});
  }
}

host::GameObject* ProfileStatsTable::Place(const host::GameObject* original) {
  if (!original || !scrollViewContent) return nullptr;
  host::GameObject& copy = host::GameObject::Instantiate(*original, &scrollViewContent->transform());
  copy.SetActive(true);
  cells.emplace_back(copy);
  // Stacked from the content's top edge; the content grows to hold them.
  host::RectTransform& rt = host::RectTransform::Of(copy);
  rt.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  rt.SetPivot({0.5f, 1.0f});
  // Y grows upwards, so rows go down by negative offsets. With rows 60 and 40 high, the first sits
  // at 0, the second at -60, and the content ends up 100 high.
  rt.SetAnchoredPosition({0.0f, -filledHeight_});
  filledHeight_ += rt.height();
  scrollViewContent->SetHeight(filledHeight_);
  return &copy;
}

LeaderboardHeaderCell* ProfileStatsTable::AddHeaderCell() {
  if (!leaderboardsHeaderCellTemplate) return nullptr;
  host::GameObject* cell = Place(&leaderboardsHeaderCellTemplate->gameObject());
  return cell ? cell->GetComponent<LeaderboardHeaderCell>() : nullptr;
}

LeaderboardCell* ProfileStatsTable::AddCell() {
  if (!leaderboardsCellTemplate) return nullptr;
  host::GameObject* cell = Place(&leaderboardsCellTemplate->gameObject());
  return cell ? cell->GetComponent<LeaderboardCell>() : nullptr;
}

void ProfileStatsTable::AddFooterCell() { Place(leaderboardsFooterCellTemplate.get()); }

}  // namespace vexa
