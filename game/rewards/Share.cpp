/*
 * Passes the two authored texts to the share service and, only when they were copied, runs a timed
 * notice that hides itself.
 */
#include "game/rewards/Share.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/services/ShareService.h"

namespace fh {

const TypeInfo& Share::static_type() {
    return define_type<Share>("Share", [](auto& t) {
        t.template base<Script>();
        t.field("subject", &Share::subject);
        t.field("body", &Share::body);
        t.field("CopiedNotice", &Share::CopiedNotice);
        t.field("notice_seconds", &Share::notice_seconds);
        t.op("shareText", &Share::shareText);
    });
}

void Share::shareText() {
    ShareService* service = world().find_system<ShareService>();
    if (!service) {
        log("Share: there is no share service");
        return;
    }
    // CopiedNotice is tested here because the sequence uses it unchecked in its first step.
    if (service->share(subject, body) == ShareService::Result::copied && CopiedNotice) {
        // Without this, a second press would have its notice hidden early by the end of the first
        // run.
        stop_sequence("ShowCopiedNotice");
        start_sequence("ShowCopiedNotice", ShowCopiedNotice());
    }
}

Sequence Share::ShowCopiedNotice() {
    Ref<Share> self(this);
    CopiedNotice->set_active(true);
    // Unscaled time lets the notice expire even while game time is slowed or stopped.
    const double until_s = clock().unscaled_now() + notice_seconds;
    // A named wait: GCC releases a handle captured by a lambda temporary inside a co_await
    // expression once too often.
    WaitUntil shown = until([self, until_s] { return !self || self->clock().unscaled_now() >= until_s; });
    co_await shown;
    if (self && self->CopiedNotice) self->CopiedNotice->set_active(false);
}

}  // namespace fh
