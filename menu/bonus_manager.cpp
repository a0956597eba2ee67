/*
 * Deals prizes onto the plates, counts the turns and pays out the claimed prize. InitPlates draws
 * the perks that may appear, builds a shuffled list and gives its entries to the plates in turn. A
 * plate asks TryOpenPlate before it turns, and the confirmation popup reaches PopupDidClose
 * through the handler set in Init. The turn count, the granted flag and the multiplier belong to
 * one deal, so InitPlates resets them together.
 */
#include "menu/bonus_manager.h"

#include <algorithm>
#include <string>

#include "config/base_perk_game_data.h"
#include "config/bonus_game_data.h"
#include "config/game_data.h"
#include "host/engine.h"
#include "host/game_object.h"
#include "host/image.h"
#include "host/log.h"
#include "host/text.h"
#include "menu/bonus_confirmation_popup_manager.h"
#include "menu/bonus_plate.h"
#include "menu/menu_fx_queue.h"
#include "menu/menu_sounds.h"
#include "menu/menu_ui.h"
#include "menu/pre_game_update_manager.h"
#include "menu/prize_info_dto.h"
#include "profile/player_manager.h"
#include "profile/profile.h"
#include "profile/profile_manager.h"
#include "profile/statistics_manager.h"
#include "services/analytics.h"
#include "services/notifications.h"

namespace vexa {

void BonusManager::Awake() {
  // Split from the engine's seeded generator, so a seed replays the same deal.
  host::Random& engine = host::Engine::Current().random();
  // The order of the two forks is part of the replay: swapping them would change the deal that a
  // seed gives. The first serves the list and the prizes, the second the perk draws.
  rng = engine.Fork();
  rnd = engine.Fork();
}

void BonusManager::Init() {
  BonusConfirmationPopupManager::Instance().popupDidClose = [this](BonusInfoDTO& prize) { PopupDidClose(prize); };
}

void BonusManager::Reinit() { InitPlates(); }

std::vector<const BasePerkGameData*> BonusManager::PerkCandidates(const std::vector<const BasePerkGameData*>& available,
                                                                  host::Random& rnd) {
  std::vector<const BasePerkGameData*> out;
  for (const BasePerkGameData* perk : available) {
    const int a = rnd.Range(0, 100);
    // The comparison includes equality: a probability of 30 passes on draws 0 to 30, and one of 99
    // or more passes on every draw.
    if (perk->bonusProbability >= static_cast<float>(a)) out.push_back(perk);
  }
  return out;
}

std::vector<const BonusGameData*> BonusManager::DrawList(const std::vector<const BonusGameData*>& entries,
                                                         std::size_t candidateCount, host::Random& rng) {
  std::vector<const BonusGameData*> perks;
  std::vector<const BonusGameData*> others;
  for (const BonusGameData* entry : entries) (entry->type == BonusType::Perk ? perks : others).push_back(entry);
  std::vector<const BonusGameData*> list = others;
  // With 8 non-perk entries, 10 perk entries and 4 candidates, k is 4, the list reaches 12 and one
  // more non-perk entry fills it to 13. With no candidates k is 0, so a perk entry in the list
  // guarantees that InitPlates has a candidate to pick.
  const std::size_t k = std::min({kMaxPerkEntries, candidateCount, perks.size()});
  list.insert(list.end(), perks.begin(), perks.begin() + static_cast<std::ptrdiff_t>(k));
  // Filling needs something to fill with: without non-perk entries the list stays as it is.
  while (!others.empty() && list.size() < kDrawListSize) {
    list.push_back(others[rng.Below(static_cast<uint32_t>(others.size()))]);
  }
  // The perk entries sit together behind the others until now, and the plates take entries from
  // the front, so without the shuffle their places would be predictable.
  Shuffle(list, rng);
  return list;
}

void BonusManager::InitPlates() {
  openedPlatesLimit = 3;
  openedPlates = 0;
  granted_ = false;
  bonusMultiplier = 1;
  MenuFXQueue& queue = MenuFXQueue::Instance();
  // Clears effects left from the previous deal before the plates queue new ones in Reset.
  queue.RemoveAllTasks();

  const GameData& data = GameData::Instance();
  const std::vector<const BonusGameData*> entries = data.bonuses().GetBonusesGameData();
  const std::vector<const BasePerkGameData*> candidates = PerkCandidates(data.perks().GetAvailablePerks(), rnd);
  const std::vector<const BonusGameData*> list = DrawList(entries, candidates.size(), rng);
  if (list.empty()) {
    host::LogError("Packaging fault: the bonus catalogue has no prize to deal at stage " +
                   std::to_string(ProfileManager::Instance().Profile().playerStage));
  }

  std::size_t j = 0;
  for (std::size_t n = 0; n < bonusPlates.size(); ++n) {
    BonusPlate* plate = bonusPlates[n].get();
    if (!plate) continue;
    menu_ui::Show(&plate->gameObject(), !list.empty());
    if (list.empty()) continue;
    plate->Reset();
    plate->plateId = static_cast<int>(n);
    const BonusGameData& entry = *list[j];
    // Moves on only for plates that exist and wraps at the end: a list of 3 on 5 plates deals
    // entries 0, 1, 2, 0, 1.
    j = (j + 1) % list.size();
    BonusInfoDTO prize = entry.CreateBonusDTO(rng.Fork());
    if (entry.type == BonusType::Perk) {
      // The catalogue entry only says "a perk"; the actual one is picked here and replaces title,
      // key and picture. Candidates are not removed once picked, so two plates can hide the same
      // perk.
      const BasePerkGameData& perk = *candidates[rng.Below(static_cast<uint32_t>(candidates.size()))];
      prize.title = perk.title;
      prize.perkKey = static_cast<int>(perk.perkKey);
      prize.sprite = perk.selectedSpritePath();
    }
    plate->InitPlate(prize);
  }
  UpdateFooterText();
  // Each Reset queued a sign effect for its plate; the shuffle breaks up the grid order before the
  // queue starts.
  queue.ShuffleSerialTasks();
  queue.StartTasks();
}

void BonusManager::UpdateFooterText() {
  // Shows the turns left over the limit: "2/3" after the first of three plates.
  menu_ui::SetText(footerText, std::to_string(openedPlatesLimit - openedPlates) + "/" + std::to_string(openedPlatesLimit));
}

bool BonusManager::TryOpenPlate(BonusPlate& plate) {
  // A refusal changes nothing, so the plate can stop right there without undoing any step.
  if (openedPlates >= openedPlatesLimit || plate.opened) return false;
  if (plate.bonusName) menu_ui::Show(&plate.bonusName->gameObject(), true);
  if (plate.bonusImage) menu_ui::Show(&plate.bonusImage->gameObject(), true);
  // Set before the reveal below, which skips opened plates and so leaves this one in colour.
  plate.opened = true;
  ++openedPlates;
  if (openedPlates >= openedPlatesLimit) {
    // What the player did not pick is shown greyed out.
    for (const host::Ref<BonusPlate>& ref : bonusPlates) {
      BonusPlate* other = ref.get();
      if (!other || other->opened) continue;
      host::Image* face = other->ButtonImage();
      // Reset left the face at half opacity; the reveal shows it in full.
      menu_ui::SetAlpha(face, 1.0f);
      if (face) face->SetMaterial(desaturateMaterial);
      if (other->bonusImage) other->bonusImage->SetMaterial(desaturateMaterial);
      if (other->bonusName) {
        other->bonusName->SetMaterial(desaturateMaterial);
        other->bonusName->SetText("\n" + BonusPlate::NameText(other->bonusInfoDTO));
        menu_ui::Show(&other->bonusName->gameObject(), true);
      }
      menu_ui::Show(other->bonusQuestionSign, false);
      if (other->bonusImage) menu_ui::Show(&other->bonusImage->gameObject(), true);
    }
  }
  MenuSounds::Play(MenuSound::BonusSelection);
  UpdateFooterText();
  return true;
}

void BonusManager::PopupDidClose(BonusInfoDTO& prize) {
  // Stays set until the next InitPlates, so a repeated close cannot pay the same deal again.
  if (granted_) return;
  granted_ = true;
  MenuSounds::Play(MenuSound::ButtonClick);

  PlayerManager& players = PlayerManager::Instance();
  const uint64_t m = static_cast<uint64_t>(bonusMultiplier);
  // The quantity reported to analytics and shown in the prize popup. Tokens, experience and
  // batteries replace it with value times multiplier, so 50 tokens doubled give 100; grenades and
  // perks keep the multiplier itself, which is the number of pieces added.
  uint64_t q = m;
  switch (prize.type) {
    case BonusType::Tokens: q = prize.Value() * m; players.AddTokens(q); break;
    case BonusType::Experience: q = prize.Value() * m; players.AddExperience(q); break;
    case BonusType::Batteries: q = prize.Value() * m; players.AddBatteries(q); break;
    case BonusType::FullCourage: players.RefillCourages(); break;
    case BonusType::EMPGrenade: players.SetEmpGrenadeQuantity(players.EmpGrenadeQuantity() + bonusMultiplier); break;
    case BonusType::ExplosionGrenade:
      players.SetExplosionGrenadeQuantity(players.ExplosionGrenadeQuantity() + bonusMultiplier);
      break;
    case BonusType::Perk: players.AddPerkByKey(static_cast<ProfilePerkKeys>(prize.perkKey), bonusMultiplier); break;
    case BonusType::None: q = 0; break;
  }

  const bool daily = counterType == CounterManager::CounterType::typeDaily;
  StatisticsManager& stats = StatisticsManager::Instance();
  if (daily) {
    ++stats.currentStatistics.generalStats.generalGeneralStats.dailyBonusesAcquired;
  } else {
    ++stats.currentStatistics.generalStats.generalGeneralStats.hourlyBonusesAcquired;
    ++stats.currentStatistics.leaderbordStats.generalLeaderbordStats.hourlyBonusesAcquired;
  }

  CounterManager& counters = CounterManager::Instance();
  // Restarted before the notifications are sent, so that they are given the new daily countdown
  // and not the one that has run out.
  counters.StartCounter(counterType);
  if (daily) {
    if (NotificationService* service = Notifications::Instance().service()) {
      service->SendBonusNotifications(counters.DailyCounter());
    }
  }

  const std::string prefix = daily ? "24h" : "1h";
  Analytics::Send(prefix + "_bonus_claim", {{"bonus_name", prize.title}, {"bonus_quantity", static_cast<int64_t>(q)}});
  if (m == 2) Analytics::Send(prefix + "_bonus_2x_amount", {});
  // Cleared only after the grant and the analytics have used it, so the doubling does not carry
  // over to a later claim.
  bonusMultiplier = 1;

  ClosePanel();
  PreGameUpdateManager& preGame = PreGameUpdateManager::Instance();
  preGame.needUpdateHeaderPanel = false;
  preGame.OpenMenu();
  preGame.ShowBonusPopup(PrizeInfoDTO{prize.sprite, "x " + std::to_string(q), prize.type, q});
}

}  // namespace vexa
