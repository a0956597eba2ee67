/*
 * Keeps one callback from Show until Update finds a preset answer, or Answer or a focus loss
 * releases it.
 */
#include "services/chosen_answer_video_service.h"

#include <utility>

namespace vexa {

bool ChosenAnswerVideoService::IsReady(std::string_view) { return ready; }

void ChosenAnswerVideoService::Show(std::string_view placementId, ResultCallback done) {
  requests_.emplace_back(placementId);
  held_ = std::move(done);
}

void ChosenAnswerVideoService::Update() {
  if (held_ && answer) Answer(*answer);
}

void ChosenAnswerVideoService::OnFocusLost() { Answer(ShowResult::Skipped); }

void ChosenAnswerVideoService::Answer(ShowResult result) {
  if (!held_) return;
  // The member is emptied before the call, so the callback may itself call Show and keep its new
  // request.
  ResultCallback done = std::move(held_);
  held_ = nullptr;
  done(result);
}

}  // namespace vexa
