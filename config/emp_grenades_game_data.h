// EMP grenades: freeze time, field spread (widened by the grenade range perk) and stock size.
#pragma once

#include "config/grenades.h"
#include "config/number_conversions.h"

namespace vexa {

class EMPGrenadesGameData : public Grenades {
 public:
  using Grenades::Grenades;

  float StopTime() const { return P(UpgradeParameterKeys::EmpGrenadesStopTimeKey); }
  float EMPFieldSpread() const {
    return P(UpgradeParameterKeys::EmpGrenadesEMPFieldSpreadKey) *
           (1.0f + K(ProfilePerkKeys::GrenadesRangeBoostPerkKey));
  }
  int MaxStock() const { return SaturatingToInt32(P(UpgradeParameterKeys::EmpGrenadesMaxAmmoStockKey)); }
};

}  // namespace vexa
