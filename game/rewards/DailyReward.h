#pragma once
// The seven-day reward calendar of the menu. A day's reward is offered once a whole day
// has passed since the last offer, judged by the internet time service's stamps only;
// a claim pays it, marks the day and moves the calendar on (after day 7 back to day 1,
// and the week counter on, 4 wrapping to 1).

#include <vector>

#include "engine/core/Script.h"
#include "game/rewards/ItemType.h"

namespace fh {

class Button;
class TimeService;

class DailyReward : public Script {
    FH_COMPONENT(DailyReward)
public:
    ObjectRef DailyRewardPnl;               // the calendar panel
    Ref<Button> claimButton;                // calls ClaimRewardButtonFnc
    Ref<Button> cancle;                     // the panel's close control; off while a reward is offered
    std::vector<ObjectRef> WeekDayButtons;  // day 1 first; child 0 the today marker (ItemType), child 1 claimed
    ItemType::MyType MyType = ItemType::MyType::Cash;  // the reward on offer
    int MyCount = 0;
    // The stored and the current stamp (the two date fields stay 0).
    int OldMonth = 0, MonthNow = 0, OldDay = 0, DayNow = 0, OldYear = 0, YearNow = 0, OldDate = 0, DateNow = 0,
        OldHour = 0, HourNow = 0, OldMinute = 0, MinuteNow = 0, OldSeconds = 0, SecondsNow = 0;

    void on_start() override;

    Sequence TimeCheck();
    void UpdateDate();
    void GetNewTimeandDate();
    void EnableDailyRewardPnl();
    void ClaimRewardItemOnOffFnc();
    void DisableDailyRewardPnl();
    void RewardNotReady();
    void ClaimRewardButtonFnc();
    void AddGems(int count);

private:
    TimeService* time_service() const;
    // A day button's marker (0 today, 1 claimed); null when it is not there (said at load).
    SceneObject* marker(int day_index, int which) const;
    void show(SceneObject* o, bool on);
    void check_load(LoadReport& report) const;

    bool on_offer_ = false;  // a reward is selected and not yet paid
};

}  // namespace fh
