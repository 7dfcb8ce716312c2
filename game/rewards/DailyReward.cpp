/*
 * Drives the reward panel from two stored records: the stamp of the last offer, and the calendar
 * position in "Week" and "WeekDay". On start it launches TimeCheck, which waits for a fetched time
 * and hands over to UpdateDate; that either keeps the panel shut or opens it and writes a new
 * stamp. Opening selects the reward into MyType and MyCount and raises on_offer_, which a claim
 * must find set before it pays. The stamp moves with the offer but the calendar moves with the
 * claim, so a day left unclaimed comes up again under the same number at the next offer.
 */
#include "game/rewards/DailyReward.h"

#include <cstdint>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/services/TimeService.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Button.h"
#include "game/hunt/Environments.h"

namespace fh {

namespace {
constexpr std::int64_t seconds_per_day = 86400;
// Leaves the claimed mark visible for a moment before the panel closes.
constexpr float hide_after_claim_s = 1;
}  // namespace

const TypeInfo& DailyReward::static_type() {
    return define_type<DailyReward>("DailyReward", [](auto& t) {
        t.template base<Script>();
        t.field("DailyRewardPnl", &DailyReward::DailyRewardPnl);
        t.field("claimButton", &DailyReward::claimButton);
        t.field("cancle", &DailyReward::cancle);
        t.field("WeekDayButtons", &DailyReward::WeekDayButtons);
        t.check(&DailyReward::check_load);
        t.enum_field("MyType", &DailyReward::MyType, ItemType::my_type_names());
        t.field("MyCount", &DailyReward::MyCount);
        t.field("OldMonth", &DailyReward::OldMonth);
        t.field("MonthNow", &DailyReward::MonthNow);
        t.field("OldDay", &DailyReward::OldDay);
        t.field("DayNow", &DailyReward::DayNow);
        t.field("OldYear", &DailyReward::OldYear);
        t.field("YearNow", &DailyReward::YearNow);
        t.field("OldDate", &DailyReward::OldDate);
        t.field("DateNow", &DailyReward::DateNow);
        t.field("OldHour", &DailyReward::OldHour);
        t.field("HourNow", &DailyReward::HourNow);
        t.field("OldMinute", &DailyReward::OldMinute);
        t.field("MinuteNow", &DailyReward::MinuteNow);
        t.field("OldSeconds", &DailyReward::OldSeconds);
        t.field("SecondsNow", &DailyReward::SecondsNow);
        t.op("TimeCheck", &DailyReward::TimeCheck);
        t.op("UpdateDate", &DailyReward::UpdateDate);
        t.op("GetNewTimeandDate", &DailyReward::GetNewTimeandDate);
        t.op("EnableDailyRewardPnl", &DailyReward::EnableDailyRewardPnl);
        t.op("ClaimRewardItemOnOffFnc", &DailyReward::ClaimRewardItemOnOffFnc);
        // ClaimRewardButtonFnc gives this name as a string to invoke, so a rename has to cover
        // both places.
        t.op("DisableDailyRewardPnl", &DailyReward::DisableDailyRewardPnl);
        t.op("RewardNotReady", &DailyReward::RewardNotReady);
        t.op("ClaimRewardButtonFnc", &DailyReward::ClaimRewardButtonFnc);
        t.op("AddGems", &DailyReward::AddGems);
    });
}

void DailyReward::on_start() {
    PrefStore& store = prefs();
    // 1. The calendar's first visit.
    if (!store.has_key("Week")) {
        // The presence of "Week" alone decides, so a calendar already under way is not set back to
        // day 1.
        store.set_int("Week", 1);
        store.set_int("WeekDay", 1);
    }
    // Read before the check is started, because the check may write the first stamp; the decision
    // at the end needs the state from before.
    const std::string stored = store.get_string("Time");
    log("Time" + stored);
    // 2. Without internet time nothing is offered in this visit.
    TimeService* time = time_service();
    // A missing service and a missing connection end the same way, with the panel hidden and no
    // stamp written.
    if (!time || !time->connected()) {
        log("TimeOut" + stored);
        DisableDailyRewardPnl();
        return;
    }
    log("Timein" + stored);
    // 3. Never offered before: offer at once; the check stores the first stamp.
    start_sequence("TimeCheck", TimeCheck());
    // This offer does not wait for the fetch. When the check finds the stamp still empty it only
    // stores one and does not open the panel again.
    if (stored.empty()) EnableDailyRewardPnl();
    // 4. Otherwise the check decides.
}

// Fetches the current time, then compares it with the stored stamp.
Sequence DailyReward::TimeCheck() {
    // The script may be destroyed while the sequence is suspended, so this reference is tested
    // after the wait, before any member is touched.
    Ref<DailyReward> self(this);
    TimeService* time = time_service();
    if (!time) co_return;
    auto fetch = time->fetch();
    WaitUntil fetched = until(fetch);  // named: no temporary lives across the suspension
    co_await fetched;
    if (!self) co_return;
    if (!fetch->succeeded()) {
        // The last results may be old: neither offer nor stamp on them.
        log("DailyReward: the time fetch failed; nothing is offered or stored");
        co_return;
    }
    UpdateDate();
}

// Compares calendar stamps as seconds. TimeCheck calls it only after a successful fetch, because
// current() is read here without a test of its age.
void DailyReward::UpdateDate() {
    PrefStore& store = prefs();
    TimeService* time = time_service();
    if (!time) return;
    // 1. No stamp yet: store the first.
    if (store.get_string("Time").empty()) {
        // No offer is made on this path: on_start has already opened the panel when it found the
        // stamp empty.
        GetNewTimeandDate();
        return;
    }
    // 2. The stored and the current stamp.
    OldYear = store.get_int("Year");
    OldMonth = store.get_int("Month");
    OldDay = store.get_int("Day");
    OldHour = store.get_int("Hour");
    OldMinute = store.get_int("Minute");
    OldSeconds = store.get_int("Seconds");
    log(std::to_string(OldYear) + "OY ");
    log(std::to_string(OldMonth) + "OM ");
    log(std::to_string(OldDay) + "OD ");
    log(std::to_string(OldHour) + "OH ");
    log(std::to_string(OldMinute) + "OM ");
    log(std::to_string(OldSeconds) + "OS ");
    const NetworkTime& now = time->current();
    YearNow = now.year;
    MonthNow = now.month;
    DayNow = now.day;
    HourNow = now.hour;
    MinuteNow = now.minute;
    SecondsNow = now.second;
    log(std::to_string(YearNow) + "NY ");
    log(std::to_string(MonthNow) + "NM ");
    log(std::to_string(DayNow) + "ND ");
    log(std::to_string(HourNow) + "NH ");
    log(std::to_string(MinuteNow) + "NM ");
    log(std::to_string(SecondsNow) + "NS ");
    // The values go in by position, from year down to second, so their order must not change.
    const NetworkTime old_stamp{OldYear, OldMonth, OldDay, OldHour, OldMinute, OldSeconds};
    const auto old_s = old_stamp.to_unix();
    const auto now_s = now.to_unix();
    // Either conversion can come back empty and both are dereferenced below, so this test must
    // stay ahead of the subtraction. The stored stamp is left as it is, and if both are bad the
    // message names the stored one.
    if (!old_s || !now_s) {
        log("DailyReward: the " + std::string(old_s ? "current" : "stored") + " stamp " +
            (old_s ? now : old_stamp).text() + " is no valid date; the check ends");
        return;
    }
    // 3. Whole days, truncated toward zero.
    const std::int64_t elapsed_s = *now_s - *old_s;
    // 86399 s gives 0 days and 90000 s gives 1. A current time behind the stamp gives 0 or a
    // negative number, which the test below also treats as too early.
    const std::int64_t days = elapsed_s / seconds_per_day;
    log("NEWDay : " + std::to_string(days));
    log("NEWHour : " + std::to_string(elapsed_s / 3600));
    // 4. Not a day yet: the calendar would show the claimed days; the stamp stays.
    if (days < 1) {
        if (claimButton) claimButton->interactable = false;
        RewardNotReady();
        DisableDailyRewardPnl();
        return;
    }
    EnableDailyRewardPnl();
    // 5.
    GetNewTimeandDate();
}

// Stores the current stamp: the next offer comes a whole day after this one.
void DailyReward::GetNewTimeandDate() {
    TimeService* time = time_service();
    if (!time) return;
    const NetworkTime& now = time->current();
    PrefStore& store = prefs();
    // on_start and UpdateDate test this text only for being empty, to learn whether a stamp
    // exists; the elapsed time is worked out from the separate numbers below.
    store.set_string("Time", now.text());
    store.set_int("Date", now.date());
    store.set_int("Month", now.month);
    store.set_int("Day", now.day);
    store.set_int("Year", now.year);
    store.set_int("Hour", now.hour);
    store.set_int("Minute", now.minute);
    store.set_int("Seconds", now.second);
    // Saved once, after the last field, so that text and numbers of the same moment go out
    // together.
    store.save();
}

// Locks the close control first and frees it again only if the selection below leaves nothing on
// offer.
void DailyReward::EnableDailyRewardPnl() {
    if (cancle) cancle->interactable = false;  // no closing without a claim
    show(DailyRewardPnl.get(), true);
    ClaimRewardItemOnOffFnc();
    // A day that cannot be claimed must not hold the player on the panel.
    if (!on_offer_ && cancle) cancle->interactable = true;
    log("RewardPnlEnabled");
}

// Marks the days claimed so far and today's, and takes today's reward.
void DailyReward::ClaimRewardItemOnOffFnc() {
    const int d = prefs().get_int("WeekDay", 1);
    // Stops a bad stored day before it becomes a marker index. No reward is selected then, so the
    // caller can free the close control.
    if (d < 1 || d > 7) {
        log("DailyReward: \"WeekDay\" " + std::to_string(d) + " is no day of the week; nothing is marked");
        return;
    }
    // With "WeekDay" 3 the loop marks indexes 0 and 1 as claimed and today's marker is index 2; on
    // day 1 the loop does not run.
    for (int i = 0; i < d - 1; ++i) {
        show(marker(i, 1), true);
        show(marker(i, 0), false);
    }
    SceneObject* today = marker(d - 1, 0);
    show(today, true);
    // A missing marker and a marker without an ItemType take the same exit, so neither puts a
    // reward on offer.
    ItemType* item = today ? today->get_component<ItemType>() : nullptr;
    if (!item) {
        log("DailyReward: day " + std::to_string(d) + " has no reward on its today marker");
        return;
    }
    MyType = item->RewardType;
    MyCount = item->GiveThisCount;
    // Raised last, when kind and amount are both set, so a claim pays what this marker states.
    on_offer_ = true;
}

// Also undoes the lock that EnableDailyRewardPnl put on the close control, whichever path hides
// the panel.
void DailyReward::DisableDailyRewardPnl() {
    show(DailyRewardPnl.get(), false);
    if (cancle) cancle->interactable = true;
}

// Goes over all seven days and shows no today marker: with "WeekDay" 3, days 1 and 2 appear
// claimed and days 3 to 7 carry neither mark. The value is only compared, never used as an index,
// so it needs no range test.
void DailyReward::RewardNotReady() {
    const int d = prefs().get_int("WeekDay", 1);
    for (int i = 0; i < 7; ++i) {
        show(marker(i, 0), false);
        show(marker(i, 1), i < d - 1);
    }
}

void DailyReward::ClaimRewardButtonFnc() {
    // Once per offer: a second press before the panel hides pays nothing.
    if (!on_offer_) {
        log("DailyReward: no reward on offer; the claim pays nothing");
        return;
    }
    on_offer_ = false;
    PrefStore& store = prefs();
    // 1. Pay.
    if (MyType == ItemType::MyType::Gems) {
        AddGems(MyCount);
    } else {
        // Every kind other than Gems is paid into the cash counter.
        const int cash = store.get_int(keys::Cash);
        log("CashAdd" + std::to_string(cash));
        store.set_int(keys::Cash, cash + MyCount);
    }
    // 2. Mark the day and move the calendar on.
    const int d = store.get_int("WeekDay", 1);
    // Payment is already done here, so a day outside 1 to 7 holds back only the calendar.
    if (d >= 1 && d <= 7) {
        show(marker(d - 1, 1), true);
        show(marker(d - 1, 0), false);
        if (d < 7) {
            store.set_int("WeekDay", d + 1);
        } else {
            // Only the step from day 7 touches the week: day 7 of week 2 leads to day 1 of week 3,
            // and day 7 of week 4 to day 1 of week 1.
            store.set_int("WeekDay", 1);
            const int week = store.get_int("Week");
            store.set_int("Week", week == 4 ? 1 : week + 1);
        }
    } else {
        log("DailyReward: \"WeekDay\" " + std::to_string(d) + " is no day of the week; the calendar stays");
    }
    // 3.
    invoke("DisableDailyRewardPnl", hide_after_claim_s);
}

void DailyReward::AddGems(int count) { prefs().set_int("TotalGems", prefs().get_int("TotalGems") + count); }

// Looked up anew on each call and may return null, so callers test the result before using it.
TimeService* DailyReward::time_service() const {
    TimeService* t = world().find_system<TimeService>();
    if (!t) log("DailyReward: there is no time service");
    return t;
}

// A short button list, an empty reference and a missing child all give null, which show() ignores.
// Only the upper bounds are tested, so callers must pass indexes of 0 or more, as the loops and
// the range-checked day do.
SceneObject* DailyReward::marker(int day_index, int which) const {
    SceneObject* day = day_index < static_cast<int>(WeekDayButtons.size()) ? WeekDayButtons[day_index].get() : nullptr;
    if (day && which < static_cast<int>(day->transform().children().size()))
        return &day->transform().children()[which]->object();
    return nullptr;
}

// Stops at the first gap, so one warning is given even if several markers are missing.
void DailyReward::check_load(LoadReport& report) const {
    for (int day = 0; day < 7; ++day)
        for (int which = 0; which < 2; ++which)
            if (!marker(day, which)) {
                // The loop counts from 0 but the message counts days from 1, as "WeekDay" does.
                report.warn("WeekDayButtons", "day " + std::to_string(day + 1) + " has no " +
                                                  (which ? "claimed" : "today") + " marker; it is skipped");
                return;
            }
}

// Accepts null so that marker results can be passed straight in.
void DailyReward::show(SceneObject* o, bool on) {
    if (o) o->set_active(on);
}

}  // namespace fh
