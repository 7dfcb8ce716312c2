/*
 * Turns drags, or the held test keys, into steps that rotate a pivot and change the zoom_fov of
 * the gun in hand together. on_start() makes the pivot at the screen centre and hangs the knob
 * under it. on_drag() compares the latest position with the reference and checks the turn limits;
 * zoom_step() then checks for a pivot, a gun and the narrowest view before it changes anything.
 * Each step taken also schedules FncStoreCurrentPos(), which lets the reference catch up with the
 * finger.
 */
#include "game/player/ScopeZoomHandler.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/media/CameraSystem.h"
#include "shooter/Weapon.h"

namespace fh {

Ref<ScopeZoomHandler> ScopeZoomHandler::Instance;

namespace {

constexpr float fov_step = 0.5f;           // degrees of zoom field of view a step
// With RotateSpeed 90 a step turns the knob by 90 / 60 = 1.5°.
constexpr float step_frame_s = 1.0f / 60;  // a step turns the knob as far as one 60 Hz frame

// A zoom field of view of 0 or below is no zoom at all: the camera falls back to its
// normal view. Such a minimum is refused where it is authored.
void refuse_unzooming_minimum(TypeInfo& info) {
    for (FieldInfo& f : info.fields) {
        if (f.name != "MinZoomFov") continue;
        // The wrapper keeps a copy of the field's own setter and calls it first, so parsing and
        // its errors stay as they were. The old value is saved beforehand to be put back on
        // refusal.
        f.set = [set = f.set](Component& c, const Value& v, const LoadContext& ctx) -> std::string {
            auto& knob = static_cast<ScopeZoomHandler&>(c);
            const float before = knob.MinZoomFov;
            std::string err = set(c, v, ctx);
            // Written as "not above 0" so that a NaN is refused too.
            if (err.empty() && !(knob.MinZoomFov > 0)) {
                knob.MinZoomFov = before;
                err = "must be above 0 degrees, or the zoom is no zoom";
            }
            return err;
        };
    }
}

}  // namespace

const TypeInfo& ScopeZoomHandler::static_type() {
    static const TypeInfo info = [] {
        TypeBuilder<ScopeZoomHandler> t("ScopeZoomHandler");
        t.base<Script>();
        t.static_field("Instance", &ScopeZoomHandler::Instance);
        t.field("DragCurrentPosition", &ScopeZoomHandler::DragCurrentPosition);
        t.field("DragValue", &ScopeZoomHandler::DragValue);
        t.field("scopeCenter", &ScopeZoomHandler::scopeCenter);
        t.field("Img_ZoomRotate", &ScopeZoomHandler::Img_ZoomRotate);
        t.field("RotateSpeed", &ScopeZoomHandler::RotateSpeed);
        t.field("MaxPositive", &ScopeZoomHandler::MaxPositive);
        t.field("MaxNegative", &ScopeZoomHandler::MaxNegative);
        t.field("MinZoomFov", &ScopeZoomHandler::MinZoomFov);
        t.field("IsZoomTest", &ScopeZoomHandler::IsZoomTest);
        t.field("img_parent", &ScopeZoomHandler::img_parent);
        t.op("FncGetComponent", &ScopeZoomHandler::FncGetComponent);
        t.op("FncSetScorp", &ScopeZoomHandler::FncSetScorp);
        t.op("FncStoreCurrentPos", &ScopeZoomHandler::FncStoreCurrentPos);
        TypeInfo i = t.take();
        // Must come after take(), when the field list is complete, because the field is found by
        // its name.
        refuse_unzooming_minimum(i);
        return i;
    }();
    return info;
}

void ScopeZoomHandler::on_create() { Instance = this; }

void ScopeZoomHandler::on_start() {
    FncGetComponent();
    FncSetScorp();
}

void ScopeZoomHandler::on_frame() {
    if (!IsZoomTest) return;
    InputSystem* input = world().find_system<InputSystem>();
    if (!input) return;
    // The limit is tested before the step, so the knob may come to rest up to one step beyond it.
    if (input->key_held(Key::u) && knob_turn() < MaxPositive) {
        log("ZoomedIn");
        zoom_step(+1);
    }
    if (input->key_held(Key::j) && knob_turn() > MaxNegative) {
        log("ZoomedOut");
        zoom_step(-1);
    }
}

void ScopeZoomHandler::on_drag_begin(const DragEvent& e) { DragCurrentPosition = {0, first_touch_y(e), 0}; }

void ScopeZoomHandler::on_drag(const DragEvent& e) {
    DragValue = {0, first_touch_y(e), 0};
    // One drag event gives at most one step, however far the finger moved: with the reference at
    // 300, both 301 and 340 zoom in once. Equal positions do nothing.
    if (DragValue.y > DragCurrentPosition.y && knob_turn() < MaxPositive) zoom_step(+1);
    if (DragValue.y < DragCurrentPosition.y && knob_turn() > MaxNegative) zoom_step(-1);
}

void ScopeZoomHandler::on_drag_end(const DragEvent&) { DragCurrentPosition = DragValue; }

void ScopeZoomHandler::FncGetComponent() { Img_ZoomRotate = &object(); }

// Each call creates another pivot and moves the knob to it.
void ScopeZoomHandler::FncSetScorp() {
    Screen screen;
    if (auto* cameras = world().find_system<CameraSystem>()) screen = cameras->screen();
    SceneObject& pivot = world().create_object("ScopeCenter");
    pivot.transform().set_position(
        {static_cast<float>(screen.width / 2), static_cast<float>(screen.height / 2), 0});
    if (SceneObject* parent = img_parent.get())
        pivot.transform().set_parent(&parent->transform(), true);
    else
        log("ScopeZoomHandler on " + object().path() + ": no img_parent; the pivot stays at the top level");
    // The knob joins last, once the pivot stands at the screen centre, so turning the pivot swings
    // the knob about that point.
    transform().set_parent(&pivot.transform(), true);
    scopeCenter = &pivot;
}

void ScopeZoomHandler::FncStoreCurrentPos() { DragCurrentPosition.y = DragValue.y; }

// A MaxPositive of 0.5 means a roll of 60°, as the sine of 30° is 0.5. At 1.5° a step that takes
// about 40 steps, or 20° of field of view.
float ScopeZoomHandler::knob_turn() const {
    SceneObject* pivot = scopeCenter.get();
    return pivot ? pivot->transform().rotation().z : 0.0f;
}

void ScopeZoomHandler::zoom_step(float direction) {
    SceneObject* pivot = scopeCenter.get();
    Weapon* gun = Weapon::in_hand.get();
    // Knob and field of view move together or not at all.
    if (!pivot) {
        // The flag limits this message to one; a drag would otherwise log it at every event.
        if (!warned_no_pivot_) log("ScopeZoomHandler on " + object().path() + ": no ScopeCenter pivot; no zoom");
        warned_no_pivot_ = true;
        return;
    }
    if (!gun) {
        if (!warned_no_gun_) log("ScopeZoomHandler on " + object().path() + ": no gun in hand; no zoom");
        warned_no_gun_ = true;
        return;
    }
    // With a minimum of 2, a view of 2.5 may still narrow to 2, but 2.25 is refused as it would
    // reach 1.75. Widening is bounded only by the knob's limit.
    if (direction > 0 && gun->zoom_fov - fov_step < MinZoomFov) return;  // as narrow as it goes
    invoke("FncStoreCurrentPos", 0.5f);
    pivot->transform().rotate(Vec3{0, 0, 1}, direction * step_frame_s * RotateSpeed, Space::own);
    gun->zoom_fov -= direction * fov_step;
}

float ScopeZoomHandler::first_touch_y(const DragEvent& e) const {
    // A drag with the mouse has no touch: the pointer's own position stands in.
    if (InputSystem* input = world().find_system<InputSystem>(); input && input->touch_count() > 0)
        return input->touch(0)->position.y;
    return e.position.y;
}

}  // namespace fh
